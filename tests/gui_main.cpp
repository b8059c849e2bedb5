// Test entry: one QApplication for the whole run, then every GoogleTest case.
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/core/precision.h"


int main(int argc, char **argv)
{
    EnsureExtendedPrecision(); // as both programs do at start-up
#ifdef _WIN32
    // CTest reads the list of test cases line by line: "\n" endings, not text mode's "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
