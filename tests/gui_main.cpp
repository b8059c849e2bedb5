// Test entry: one QApplication for the whole run, then every GoogleTest case.
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include "platform/gui/windowfont.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    SubstituteWindowFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
