#include "dialogs/startupgate.h"

#include "dialogs/aboutdlg.h"
#include "dialogs/questdlg.h"
#include "platform/widgets/modalresult.h"

QStringList CommandLineParameters(int argc, const char *const *argv)
{
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters << QString::fromLocal8Bit(argv[i]);
    return parameters;
}

bool IsNoquest(const QStringList &arguments)
{
    return !arguments.isEmpty() && arguments.first() == QStringLiteral("noquest");
}

int RunQuestGate(TQuestDlg &dialog, const QStringList &arguments)
{
    if (IsNoquest(arguments))
        return mrOk;
    return dialog.exec();
}

void ShowTitleScreen(TAboutDlg &dialog)
{
    dialog.exec();
    dialog.ShowCaption();
}
