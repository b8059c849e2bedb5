#pragma once
// The main window's three pictures of the diagram (plain and magnified), offscreen, for a check
// to draw into as it draws in the window.
#include "app/magnifiedpictures.h"
#include "controls/dragimage.h"
#include "diagram/diagram.h"
#include "search/runkind.h"

class WindowPictures {
public:
    WindowPictures()
    {
        view.resize(kWidth, kHeight);
        view.show();
        pictures.Resize();
    }

    // The diagram of the molecule in every picture, as the window draws it before a check.
    MagnifiedPictures &DrawnFor(const AcceptedMolecule &molecule)
    {
        for (int index = 0; index < MagnifiedPictures::Count; ++index) {
            const int factor = pictures.Factor(index);
            DrawDiagram(molecule, pictures.Geometry(index), pictures.Picture(index), kWidth * factor,
                        kHeight * factor);
        }
        return pictures;
    }

private:
    static constexpr int kWidth = 463;
    static constexpr int kHeight = 445;
    TDragImage view;
    PlotGeometry plot;
    MagnifiedPictures pictures{view, plot};
};
