#include "app/moleculemenu.h"

#include <QAction>
#include <QMenu>
#include <map>
#include <string_view>

#include "platform/widgets/application.h"

namespace {
// The Russian names, by the table's Latin ones.
const std::map<std::string_view, const char16_t *> kRussianNames = {
    {"H2", u"водород (по умолчанию)"},
    {"D2", u"дейтерий"},
    {"HF", u"фтороводород"},
    {"HCl", u"хлороводород"},
    {"OH", u"гидроксил"},
    {"LiH", u"гидрид лития"},
    {"CO", u"монооксид углерода"},
    {"N2", u"азот"},
    {"O2", u"кислород"},
    {"NO", u"монооксид азота"},
    {"Cl2", u"хлор"},
    {"I2", u"иод"},
};
} // namespace

QString MoleculeTitle(const Molecule &molecule)
{
    QString formula = QString::fromLatin1(molecule.Name.data(), qsizetype(molecule.Name.size()));
    for (QChar &c : formula)
        if (c.isDigit())
            c = QChar(char16_t(0x2080 + (c.unicode() - u'0')));
    const auto name = kRussianNames.find(molecule.Name);
    return name == kRussianNames.end() ? formula : formula + QStringLiteral(" — ") + QString::fromUtf16(name->second);
}

QMenu *CreateMoleculeMenu(QWidget *parent, const std::function<void(const Molecule &)> &chosen)
{
    auto *menu = new QMenu(QStringLiteral("&Молекула"), parent);
    menu->setObjectName(QStringLiteral("Molecule1"));
    bool first = true;
    for (const Molecule &molecule : Molecules()) {
        QAction *item = menu->addAction(MoleculeTitle(molecule));
        item->setObjectName(QStringLiteral("Molecule_") + QString::fromLatin1(molecule.Name.data(), qsizetype(molecule.Name.size())));
        QObject::connect(item, &QAction::triggered, parent, Guarded([&molecule, chosen] { chosen(molecule); }));
        // The exercise's own molecule stands apart from the others.
        if (first)
            menu->addSeparator();
        first = false;
    }
    return menu;
}
