#pragma once
// The start-up steps of the two dialogs, for the program's entry.
#include <QStringList>

class TAboutDlg;
class TQuestDlg;

// The parameters after the program's name, as the user typed them. Read before the application
// object exists, which removes the options it takes for itself.
QStringList CommandLineParameters(int argc, const char *const *argv);

// Whether the command line (without the program's name) skips the test: its first parameter is
// exactly "noquest"; later parameters are not looked at.
bool IsNoquest(const QStringList &arguments);

// The test's verdict: OK without showing it when it is skipped, else what its modal showing
// returns (OK only when every answer was right).
int RunQuestGate(TQuestDlg &dialog, const QStringList &arguments);

// The title screen: shown modally without its title bar, which it gets back afterwards for the
// later showings as the description box.
void ShowTitleScreen(TAboutDlg &dialog);
