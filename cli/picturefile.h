#pragma once
// Writes the picture as a PNG file so that a failed write is never taken for success: a
// regular file is written beside itself and put in place only when every byte is written, so
// a disk that is full, a file size limit or a missing folder leave no partial file behind.
#include <QImage>
#include <QString>

// On failure returns false and sets `error` to a one-line reason naming the file.
bool WritePngFile(const QImage &image, const QString &file, QString &error);
