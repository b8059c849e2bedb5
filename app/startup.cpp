#include "app/startup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <csignal>

#include "app/formmain.h"
#include "app/formstatist.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/questdlg.h"
#include "dialogs/startupgate.h"
#include "platform/core/precision.h"
#include "platform/gui/programfonts.h"
#include "platform/widgets/application.h"
#include "platform/widgets/classfonts.h"
#include "platform/widgets/helpviewer.h"
#include "platform/widgets/modalresult.h"
#include "platform/widgets/qttranslations.h"
#include "ui_formmain.h"

int RunProgram(int argc, char **argv)
{
    EnsureExtendedPrecision();
#ifdef SIGXFSZ
    // A save past a file size limit is to fail and say so, not to end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The parameters as typed: Qt takes its own options (-style, -reverse, ...) out of argv.
    const QStringList parameters = CommandLineParameters(argc, argv);
    UseFreeTypeFonts();
    QApplication qtApplication(argc, argv);
    InstallRussianQtTranslations(); // without them Qt's own texts stay English, and the program goes on
    AddFontsBesideProgram();
    UseApplicationFontForEveryWidgetClass();

    TApplication &application = TApplication::Instance();
    application.Title = QStringLiteral("Колебательные состояния двухатомной молекулы");
    application.HelpFile = QStringLiteral("morsevib.hlp");
    qtApplication.setWindowIcon(QIcon(QStringLiteral(":/icons/morsevib.xpm")));
    qtApplication.setDesktopFileName(QStringLiteral("morsevib"));

    TAboutDlg aboutDlg;
    ShowTitleScreen(aboutDlg);

    TQuestDlg questDlg;
    if (RunQuestGate(questDlg, parameters) != mrOk)
        return 0; // no main window: the program ends here

    TformMain formMain(IsNoquest(parameters));
    TformStatist formStatist(&formMain, formMain.Form().Stat1);
    formMain.SetStatist(&formStatist);
    formMain.ShowDescription = [&aboutDlg] { aboutDlg.exec(); };
    formMain.show();
    // The help window the student kept open from the test stays above the maximised main window.
    HelpViewer::Instance().KeepAbove(&formMain);
    return qtApplication.exec();
}
