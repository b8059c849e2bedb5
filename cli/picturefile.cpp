#include "cli/picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString Failure(const QString &file, const QString &reason)
{
    return "Не удалось записать файл '" + file + "': " + reason;
}

// The whole file written and flushed, or the reason why not.
bool WriteAll(QFileDevice &out, const QByteArray &bytes, QString &reason)
{
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        reason = out.errorString();
        return false;
    }
    return true;
}
} // namespace

bool WritePngFile(const QImage &image, const QString &file, QString &error)
{
    // Encoded in memory first: the encoder then meets no failing device, and the file gets
    // the bytes in one checked write.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        error = Failure(file, QStringLiteral("the picture could not be encoded"));
        return false;
    }

    QString reason;
    const QFileInfo target(file);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or a pipe (/dev/stdout, /dev/full) cannot be replaced by a renamed file: it
        // is written directly.
        QFile out(file);
        if (out.open(QIODevice::WriteOnly) && WriteAll(out, bytes, reason))
            return true;
        error = Failure(file, reason.isEmpty() ? out.errorString() : reason);
        return false;
    }

    // A regular file is written beside itself and takes the name only when all of it is on disk.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        error = Failure(file, out.errorString());
        return false;
    }
    if (!WriteAll(out, bytes, reason)) {
        out.cancelWriting();
        error = Failure(file, reason);
        return false;
    }
    if (!out.commit()) {
        error = Failure(file, out.errorString());
        return false;
    }
    return true;
}
