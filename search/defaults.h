#pragma once
// The values the program starts with: the H2 molecule, and the trial energy, the interval and the
// steps of the two searches. The main window writes them into its fields; the command-line
// companion takes them when no option says otherwise.
#include "physics/morsemodel.h"

namespace Defaults {
constexpr Extended R0 = 0.7415L; // A
constexpr Extended B = 1.944L;   // 1/A
constexpr Extended D = 4.7471L;  // eV
constexpr Extended M = 0.504L;   // amu
constexpr Extended Energy = 0;                 // edE, eV
constexpr Extended ManualRadialStep = 0.0001L; // edStepManual, A
constexpr Extended E1 = 0;                     // edE1, eV
constexpr Extended E2 = 4.7471L;               // edE2, eV
constexpr Extended CoarseStep = 0.005L;        // edStepAuto, eV
constexpr Extended RadialStep = 0.0001L;       // edStepAuto2, A

// The model of the default molecule, or of the default potential with another reduced mass.
inline MorseModel Molecule(Extended mass = M) { return MorseModelOf(R0, B, D, mass); }
} // namespace Defaults
