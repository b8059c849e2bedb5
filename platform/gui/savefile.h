#pragma once
// Writing a file the student asked for: whole or not at all.
#include <QByteArray>
#include <QString>
#include <vector>

// Writes `contents` to `path` through a temporary file beside it that takes the file's name only
// when everything was written, so a failure never leaves a half-written file nor spoils an old
// one. A failure raises an error naming the file and saying why, in Russian.
void SaveWholeFile(const QString &path, const QByteArray &contents);

struct FileToSave {
    QString Path;
    QByteArray Contents;
};

// Writes several files as one: each goes into a temporary file beside it, and they take their
// names only once every one was written, so a failure of any leaves none of them and no old file
// spoilt. A device or a pipe named among them cannot wait in a temporary file; it is written once
// all the others were, and its failure still leaves none of the others. The first failure (the
// plain files in the order given, then the devices) is raised as SaveWholeFile raises it.
void SaveWholeFiles(const std::vector<FileToSave> &files);

// Why the system refused a write, from its error code (errno), in Russian: a full disk or disk
// quota, a file size limit, or else a write error.
QString WriteErrorReason(int systemError);
