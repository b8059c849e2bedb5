#include "app/startup.h"

#include <QApplication>
#include <QFont>

#include "platform/application.h"

int RunProgram(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    // "MS Sans Serif" does not exist here; Liberation Sans has the metrics the layouts were made for.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    TApplication &application = TApplication::Instance();
    application.Title = QStringLiteral("Колебательные состояния двухатомной молекулы");
    application.HelpFile = QStringLiteral("morsevib.hlp");
    qtApplication.setApplicationDisplayName(QString());
    return 0;
}
