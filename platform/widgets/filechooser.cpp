#include "platform/widgets/filechooser.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariantMap>

namespace {
SaveFileChooser chooser;
QString lastFolder;

QString FirstFolder()
{
    for (auto location : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

// Qt's file dialog keeps its history and last folder in the user's settings, in the group
// "FileDialog" of "QtProject" (a file in ~/.config, a registry key on Windows), when it closes,
// and nothing turns that off. This program keeps no state between runs: the group is put back
// as it was before the dialog, and settings that did not exist before are removed again, the
// file or the registry keys.
class UserSettingsKept {
public:
    UserSettingsKept()
    {
#ifdef Q_OS_WIN
        // Asked first: opening the organization's settings makes its registry key.
        organizationKeyExisted = QSettings(kUserSoftware, QSettings::NativeFormat).childGroups().contains(kOrganization);
#endif
        QSettings settings(QSettings::UserScope, kOrganization);
        existed = !settings.allKeys().isEmpty();
        for (const QString &key : settings.allKeys())
            before.insert(key, settings.value(key));
    }
    ~UserSettingsKept()
    {
        {
            QSettings settings(QSettings::UserScope, kOrganization);
            settings.clear();
            for (auto entry = before.cbegin(); entry != before.cend(); ++entry)
                settings.setValue(entry.key(), entry.value());
            settings.sync();
            // A settings file (not the registry) that the dialog made is removed whole.
            if (!existed && QFileInfo(settings.fileName()).isFile())
                QFile::remove(settings.fileName());
        }
#ifdef Q_OS_WIN
        // Cleared registry keys stay as empty keys: those the dialog made go too.
        if (!existed) {
            QSettings software(kUserSoftware, QSettings::NativeFormat);
            software.remove(QStringLiteral("QtProject/OrganizationDefaults"));
            software.beginGroup(kOrganization);
            const bool empty = software.childGroups().isEmpty() && software.childKeys().isEmpty();
            software.endGroup();
            if (empty && !organizationKeyExisted)
                software.remove(kOrganization);
        }
#endif
    }
    UserSettingsKept(const UserSettingsKept &) = delete;
    UserSettingsKept &operator=(const UserSettingsKept &) = delete;

private:
    static constexpr QLatin1StringView kOrganization{"QtProject"};
    bool existed = false;
    QVariantMap before;
#ifdef Q_OS_WIN
    static constexpr QLatin1StringView kUserSoftware{"HKEY_CURRENT_USER\\Software"};
    bool organizationKeyExisted = false;
#endif
};

QString ShowRealDialog(const SaveFileRequest &request)
{
    const UserSettingsKept kept; // declared first: it puts the settings back after the dialog is gone
    QFileDialog dialog(request.parent, request.caption, request.suggestedPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.suffix);
    // Above the statistics window, which stays on top of the program's other windows.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The system's own dialog speaks the system's language; Qt's own one gets Russian labels.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файла:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

SaveFileChooser SetSaveFileChooser(SaveFileChooser replacement)
{
    SaveFileChooser previous = chooser;
    chooser = std::move(replacement);
    return previous;
}

QString ChooseSaveFile(const SaveFileRequest &request)
{
    const QString path = chooser ? chooser(request) : ShowRealDialog(request);
    if (!path.isEmpty())
        lastFolder = QFileInfo(path).absolutePath();
    return path;
}

QString SuggestedSavePath(const QString &suffix)
{
    const QString folder = lastFolder.isEmpty() ? FirstFolder() : lastFolder;
    const QString name = QStringLiteral("morsevib-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm")) + u'.' + suffix;
    return QDir(folder).filePath(name);
}
