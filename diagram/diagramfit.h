#pragma once
// Which ranges the diagram shows. The fixed mapping (r from 0 to 3.5 A, energies from 0 up to the
// potential at 0.36 A) shows the H2 well and its kin; it squeezes a deep or heavy molecule's well
// into a few pixels (HCl into a tenth of the height, I2 into less than a pixel) or cuts a wide
// one off. It is kept wherever it shows the well: D spans at least a quarter of the height and
// the outer turning point at 0.9 D lies inside 3.5 A. Elsewhere the ranges follow the well: from
// a little below 0 to a little above D, and from just inside the inner wall at the top to beyond
// the outer turning point of the highest level that the picture can tell apart from its
// neighbour. The grid then stands at round steps, and the wave functions are scaled for the
// picture (diagram/trace.h, diagram/fittedlevels.h).
//
// The fit depends on the molecule and the size of the unmagnified picture alone: every drawing at
// every magnification makes it afresh (diagram/diagram.h) and gets the same.
#include <QString>

#include "physics/morsemodel.h"
#include "search/runkind.h"

struct DiagramFit {
    // What the fit was made for.
    MorseModel Model;
    int Width = 0, Height = 0; // the unmagnified picture, pixels

    // The fixed mapping of the H2 exercise.
    bool FixedMapping = true;
    // psi drawn as the H2 exercise draws it: 0.2/M eV per unit (0.5/M for psi^2) and the search's
    // normalised values at that scale. Kept where the mapping is the fixed one and the molecule takes
    // the original runs; elsewhere the trace is scaled for the picture.
    bool FixedTraces = true;

    // The ranges of the fitted mapping, A and eV (unused by the fixed one).
    Extended RLow = 0, RHigh = 0, ELow = 0, EHigh = 0;
    // The grid's steps, A and eV.
    Extended GridR = 0.1L, GridE = 0.1L;
    // Where the trace is scaled for the picture: the height of psi = 1 (psi^2 = 1) of a manual
    // check above its energy line, eV.
    Extended CheckHeight = 0;
};

// Grid dots stand at least this far apart in the unmagnified picture, pixels.
constexpr int kLeastGridSpacing = 8;
// A level is drawn only this far or farther from the level drawn before it, pixels: closer ones
// could not be told apart.
constexpr int kLeastLevelGap = 5;

// Never fails: a flat potential (D = 0 or B = 0), or a wall that overflows at 0.36 A, keeps the
// fixed mapping, and fails there as it always has.
DiagramFit FitDiagram(const AcceptedMolecule &molecule, int width, int height);

// The smallest of 1, 2 or 5 times a power of ten that is at least `least`.
Extended RoundStepAtLeast(Extended least);

// The view's hint: the grid's steps, "Масштаб по оси X 0.5 Ангстрем. Масштаб по оси Y 0.2 эВ.".
QString DiagramScaleHint(const DiagramFit &fit);
