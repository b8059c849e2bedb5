#include "platform/gui/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <cerrno>
#include <optional>
#ifndef _WIN32
#include <climits>
#include <unistd.h>
#endif

#include "platform/core/errors.h"

namespace {
// Whether a name in the path is longer than a folder can hold, or the whole path longer than
// the system takes. The system's own code for it is gone by the time Qt reports the failure.
bool NameTooLong(const QFileInfo &target)
{
#ifdef _WIN32
    const long nameMax = 255; // UTF-16 units, on every Windows file system that matters
    const auto length = [](const QString &name) { return name.size(); };
    const bool pathTooLong = false; // the path's own length is left to the system to judge
#else
    long nameMax = ::pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
    if (nameMax <= 0) // the folder is missing, or its own name is too long
        nameMax = NAME_MAX;
    const auto length = [](const QString &name) { return QFile::encodeName(name).size(); };
    const bool pathTooLong = QFile::encodeName(target.absoluteFilePath()).size() >= PATH_MAX;
#endif
    if (pathTooLong)
        return true;
    const QStringList names = target.absoluteFilePath().split(u'/', Qt::SkipEmptyParts);
    return std::any_of(names.begin(), names.end(), [&](const QString &name) { return length(name) > nameMax; });
}

// The system's refusals of a write that have a reason of their own; any other is a write error.
std::optional<QString> NamedRefusal(int systemError)
{
#ifdef EDQUOT
    if (systemError == EDQUOT) // the user's disk quota, full for this user
        return QStringLiteral("диск переполнен");
#endif
    if (systemError == ENOSPC)
        return QStringLiteral("диск переполнен");
    if (systemError == EFBIG)
        return QStringLiteral("файл превысил допустимый размер");
    return std::nullopt;
}

// Qt reports a full disk as such only where it writes itself, and a user's disk quota or a file
// size limit never as other than a write error; its text for the failure, the system's own,
// still tells them apart.
std::optional<QString> NamedRefusal(const QString &systemText)
{
    for (const int systemError : {
#ifdef EDQUOT
             EDQUOT,
#endif
             ENOSPC, EFBIG}) {
        if (systemText == qt_error_string(systemError))
            return NamedRefusal(systemError);
    }
    return std::nullopt;
}

// Qt's own reasons are English; the student reads these. `error` and `systemText` are what Qt
// reported when the open, the write or the commit failed, taken before anything else could
// overwrite them.
QString Reason(const QString &path, QFileDevice::FileError error, const QString &systemText)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("на этом месте находится папка");
    if (NameTooLong(target))
        return QStringLiteral("слишком длинное имя файла");
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return QStringLiteral("нет такой папки");
    if (error == QFileDevice::ResourceError)
        return *NamedRefusal(ENOSPC);
    if (const std::optional<QString> refusal = NamedRefusal(systemText))
        return *refusal;
    // Before the write errors: Qt reports a read-only file that it refuses to replace as a
    // write error.
    if (!folder.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("нет прав на запись");
    if (error == QFileDevice::WriteError || error == QFileDevice::ResizeError)
        return WriteErrorReason(0); // a refusal without a reason of its own
    return QStringLiteral("файл не удаётся создать");
}

[[noreturn]] void Fail(const QString &path, QFileDevice::FileError error, const QString &systemText)
{
    throw Exception(QStringLiteral("Не удалось записать файл '%1': %2")
                        .arg(QDir::toNativeSeparators(path), Reason(path, error, systemText))
                        .toStdString());
}

// Writes the whole of `contents` into a file opened unbuffered. The system takes what fits before
// it refuses (a full disk, a file size limit) and reports no error for that write; only the
// next one fails and says why, so the rest is offered until it is all written or refused.
// Returns the error, NoError when all was written.
QFileDevice::FileError WriteAll(QFileDevice &file, const QByteArray &contents)
{
    for (qint64 written = 0; written < contents.size();) {
        const qint64 part = file.write(contents.constData() + written, contents.size() - written);
        if (part <= 0)
            return file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error();
        written += part;
    }
    return QFileDevice::NoError;
}

// A device or a pipe is written as it is: a temporary file renamed onto it would put a plain file
// in its place.
bool IsDevice(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

void WriteDevice(const QString &path, const QByteArray &contents)
{
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(path, device.error(), device.errorString());
    if (const QFileDevice::FileError error = WriteAll(device, contents); error != QFileDevice::NoError)
        Fail(path, error, device.errorString());
}

// The contents written into a temporary file beside `path`, which takes its name at commit(). A
// QSaveFile destroyed before that removes its temporary file.
std::unique_ptr<QSaveFile> WriteBeside(const QString &path, const QByteArray &contents)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(path, file->error(), file->errorString());
    // The reason is taken first: cancelling sets an error of its own.
    if (const QFileDevice::FileError error = WriteAll(*file, contents); error != QFileDevice::NoError) {
        const QString systemText = file->errorString();
        file->cancelWriting();
        Fail(path, error, systemText);
    }
    return file;
}
} // namespace

void SaveWholeFile(const QString &path, const QByteArray &contents) { SaveWholeFiles({{path, contents}}); }

void SaveWholeFiles(const std::vector<FileToSave> &files)
{
    struct Written {
        std::unique_ptr<QSaveFile> file;
        QString path;
        bool isNew; // no file of that name before: taking it back restores what was there
    };
    std::vector<Written> written;
    for (const FileToSave &file : files)
        if (!IsDevice(file.Path))
            written.push_back({WriteBeside(file.Path, file.Contents), file.Path, !QFileInfo::exists(file.Path)});
    for (const FileToSave &file : files)
        if (IsDevice(file.Path))
            WriteDevice(file.Path, file.Contents);
    // A rename refused after others were made (a file in a sticky folder that only its owner may
    // replace) takes back the files it made new; one it replaced keeps its new, whole contents.
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i].file->commit())
            continue;
        const QFileDevice::FileError error = written[i].file->error();
        const QString systemText = written[i].file->errorString();
        for (std::size_t k = 0; k < i; ++k)
            if (written[k].isNew)
                QFile::remove(written[k].path);
        Fail(written[i].path, error, systemText);
    }
}

QString WriteErrorReason(int systemError)
{
    return NamedRefusal(systemError).value_or(QStringLiteral("ошибка записи"));
}
