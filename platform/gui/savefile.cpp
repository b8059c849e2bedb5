#include "platform/gui/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/core/errors.h"

namespace {
// Qt's own reasons are English; the student reads these.
QString Reason(const QString &path, const QFileDevice &file)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("на этом месте находится папка");
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return QStringLiteral("нет такой папки");
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("диск переполнен");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("ошибка записи");
    default:
        break;
    }
    if (!folder.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("нет прав на запись");
    return QStringLiteral("файл не удаётся создать");
}

[[noreturn]] void Fail(const QString &path, const QFileDevice &file, const QString &reason = {})
{
    throw Exception(QStringLiteral("Не удалось записать файл '%1': %2")
                        .arg(QDir::toNativeSeparators(path), reason.isEmpty() ? Reason(path, file) : reason)
                        .toStdString());
}
} // namespace

void SaveWholeFile(const QString &path, const QByteArray &contents)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or a pipe is written as it is: a temporary file renamed onto it would put a
        // plain file in its place.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(contents) != contents.size() || !device.flush())
            Fail(path, device);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(path, file);
    // A write cut short (a file size limit: the system takes what fits and reports no error)
    // fails like a write that fails; the temporary file is removed either way.
    if (file.write(contents) != contents.size() || !file.flush()) {
        const QString reason = file.error() == QFileDevice::NoError ? QStringLiteral("ошибка записи") : QString();
        file.cancelWriting();
        Fail(path, file, reason);
    }
    if (!file.commit())
        Fail(path, file);
}
