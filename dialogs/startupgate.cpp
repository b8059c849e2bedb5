#include "dialogs/startupgate.h"

#include "dialogs/aboutdlg.h"
#include "dialogs/questdlg.h"
#include "platform/widgets/modalresult.h"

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
