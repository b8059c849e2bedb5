// Test entry: one QApplication for the whole run, then every GoogleTest case.
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include "platform/core/precision.h"

int main(int argc, char **argv)
{
    EnsureExtendedPrecision(); // as both programs do at start-up
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
