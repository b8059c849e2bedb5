#pragma once
// Qt's file dialog keeps its history and last folder in the user's settings, in the group
// "FileDialog" of "QtProject" (a file in ~/.config, a registry key on Windows), when it closes,
// and nothing turns that off. This program keeps no state between runs: while a
// QtDialogSettingsKept lives, Qt's dialogs may write there; when it ends, the settings are put
// back as they were, and settings that did not exist before are removed again, the file or the
// registry keys. Make it before the dialog, so that it ends after the dialog is gone.
#include <QString>
#include <QVariantMap>

class QtDialogSettingsKept {
public:
    QtDialogSettingsKept();
    ~QtDialogSettingsKept();
    QtDialogSettingsKept(const QtDialogSettingsKept &) = delete;
    QtDialogSettingsKept &operator=(const QtDialogSettingsKept &) = delete;

private:
    bool existed = false;
    QVariantMap before;
    bool organizationKeyExisted = false; // Windows: the registry key HKEY_CURRENT_USER\Software\QtProject
};
