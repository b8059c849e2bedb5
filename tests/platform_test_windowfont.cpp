// The window font is the one the layouts were made for, also where Windows' bitmap font of the
// old design name is installed: its Cyrillic cells are taller and labels lose their lower half.
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include "platform/gui/programfonts.h"
#include "platform/gui/windowfont.h"

namespace {

const QString kBitmapFamily = QStringLiteral("MS Sans Serif");

TEST(WindowFont, IsLiberationSansEvenWhereWindowsBitmapSansSerifIsInstalled)
{
    int added = -1;
    if (!QFontDatabase::families().contains(kBitmapFamily)) {
        // Debian's fonts-wine carries Wine's copy of it, the Cyrillic one as on a Russian Windows.
        for (const QString &file : {QStringLiteral("/usr/share/wine/fonts/sserifer.fon"),
                                    QStringLiteral("/usr/share/wine/fonts/sserife.fon")}) {
            if (QFileInfo::exists(file) && (added = QFontDatabase::addApplicationFont(file)) >= 0)
                break;
        }
    }
    const auto removed = qScopeGuard([added] {
        if (added >= 0)
            QFontDatabase::removeApplicationFont(added);
    });
    if (!QFontDatabase::families().contains(kBitmapFamily))
        GTEST_SKIP() << "no font named MS Sans Serif here (Debian's fonts-wine has one)";

    for (const bool bold : {false, true}) {
        const QFont font = WindowFont(kWindowFontPixels, bold);
        EXPECT_EQ(QFontInfo(font).family().toStdString(), "Liberation Sans");
        EXPECT_EQ(QFontInfo(font).pixelSize(), kWindowFontPixels);
        // The labels' line fits the 13-pixel rows the layouts give them.
        EXPECT_LE(QFontMetrics(font).height(), 13);
    }
}

// Qt's own texts (message boxes, the help window, tooltips) are in a sans-serif face, also on
// Windows, where FreeType does not resolve the system's dialog font and would fall back to a serif.
TEST(WindowFont, QtsOwnTextsAreSansSerif)
{
    AddFontsBesideProgram();
    const QString family = QFontInfo(QGuiApplication::font()).family();
    EXPECT_TRUE(family.contains(QStringLiteral("Sans")) || !family.contains(QStringLiteral("Serif")))
        << family.toStdString();
}

} // namespace
