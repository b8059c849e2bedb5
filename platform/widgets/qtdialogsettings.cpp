#include "platform/widgets/qtdialogsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
constexpr QLatin1StringView kOrganization{"QtProject"};
#ifdef Q_OS_WIN
constexpr QLatin1StringView kUserSoftware{"HKEY_CURRENT_USER\\Software"};
#endif
} // namespace

QtDialogSettingsKept::QtDialogSettingsKept()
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

QtDialogSettingsKept::~QtDialogSettingsKept()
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
