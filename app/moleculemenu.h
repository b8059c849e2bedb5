#pragma once
// The «Молекула» menu: the exercise's H₂ first, then real diatomics from physics/molecules.h.
// Choosing one hands its entry to the window, which fills the fields and accepts them.
#include <QString>
#include <functional>

#include "physics/molecules.h"

class QMenu;
class QWidget;

// "HCl — хлороводород": the formula with subscript digits and the Russian name.
QString MoleculeTitle(const Molecule &molecule);

// The menu, titled "&Молекула", one item a molecule, owned by `parent`.
QMenu *CreateMoleculeMenu(QWidget *parent, const std::function<void(const Molecule &)> &chosen);
