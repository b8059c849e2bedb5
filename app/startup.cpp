#include "app/startup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

#include "app/formmain.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/questdlg.h"
#include "dialogs/startupgate.h"
#include "platform/widgets/application.h"
#include "platform/widgets/modalresult.h"
#include "app/formstatist.h"
#include "ui_formmain.h"

int RunProgram(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    // "MS Sans Serif" does not exist here; Liberation Sans has the metrics the layouts were made for.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    TApplication &application = TApplication::Instance();
    application.Title = QStringLiteral("Колебательные состояния двухатомной молекулы");
    application.HelpFile = QStringLiteral("morsevib.hlp");
    qtApplication.setWindowIcon(QIcon(QStringLiteral(":/icons/morsevib.xpm")));
    qtApplication.setDesktopFileName(QStringLiteral("morsevib"));

    TAboutDlg aboutDlg;
    ShowTitleScreen(aboutDlg);

    const QStringList parameters = qtApplication.arguments().mid(1);
    TQuestDlg questDlg;
    if (RunQuestGate(questDlg, parameters) != mrOk)
        return 0; // no main window: the program ends here

    TformMain formMain(IsNoquest(parameters));
    TformStatist formStatist(&formMain, formMain.Form().Stat1);
    formMain.SetStatist(&formStatist);
    formMain.ShowDescription = [&aboutDlg] { aboutDlg.exec(); };
    formMain.show();
    return qtApplication.exec();
}
