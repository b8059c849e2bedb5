#include "platform/gui/programfonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

void AddFontsBesideProgram()
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString &file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(file));
#ifdef Q_OS_WIN
    // FreeType's list of Windows' fonts knows the system's dialog font only by its substitute
    // name ("MS Shell Dlg 2"), which it does not resolve: Qt's own texts (message boxes, the help
    // window, tooltips) would fall back to a serif face. They take the bundled sans-serif at the
    // system's size.
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Liberation Sans")});
    QGuiApplication::setFont(font);
#endif
}

void UseFreeTypeFonts()
{
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
}
