#include "platform/widgets/filechooser.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/widgets/qtdialogsettings.h"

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

QString ShowRealDialog(const SaveFileRequest &request)
{
    const QtDialogSettingsKept kept; // declared first: it puts the settings back after the dialog is gone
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
