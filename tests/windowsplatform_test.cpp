// The program under Windows' own platform (not the offscreen one the other tests take): the
// Windows theme fills Qt's table of fonts by widget class from the system's dialog font, so what
// the offscreen tests cannot see shows here.
#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "platform/core/precision.h"
#include "platform/gui/programfonts.h"
#include "platform/gui/windowfont.h"
#include "platform/widgets/classfonts.h"

namespace {

TEST(WindowsPlatform, EveryWidgetClassTakesTheProgramsFont)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"));
    // As the program starts.
    AddFontsBesideProgram();
    UseApplicationFontForEveryWidgetClass();
    const char *const classes[] = {"QMessageBox", "QMenu",       "QMenuBar",   "QStatusBar", "QTipLabel",
                                   "QAbstractItemView", "QListView", "QHeaderView", "QLabel", "QPushButton",
                                   "QDialog",     "QTextBrowser", "QLineEdit"};
    for (const char *name : classes)
        EXPECT_EQ(QFontInfo(QApplication::font(name)).family().toStdString(), kWindowFontFamily) << name;
}

} // namespace

int main(int argc, char **argv)
{
    EnsureExtendedPrecision();
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
