#pragma once
// Writing a file the student asked for: whole or not at all.
#include <QByteArray>
#include <QString>

// Writes `contents` to `path` through a temporary file beside it that takes the file's name only
// when everything was written, so a failure never leaves a half-written file nor spoils an old
// one. A failure raises an error naming the file and saying why, in Russian.
void SaveWholeFile(const QString &path, const QByteArray &contents);

// Why the system refused a write, from its error code (errno), in Russian: a full disk or disk
// quota, a file size limit, or else a write error.
QString WriteErrorReason(int systemError);
