#pragma once
// Places where a file of the given suffix cannot be written, each with the reason the program
// gives: a folder standing in its place (made here, in `folder`), a missing folder, and on Linux
// a full device.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

struct UnwritablePlace {
    QString path;
    QString reason;
};

// Fills `places`; call it through ASSERT_NO_FATAL_FAILURE.
inline void UnwritablePlaces(const QString &folder, const QString &suffix, std::vector<UnwritablePlace> &places)
{
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("taken") + suffix));
    places = {
        {QDir(folder).filePath(QStringLiteral("taken") + suffix), QStringLiteral("на этом месте находится папка")},
        {QDir(folder).filePath(QStringLiteral("missing/report") + suffix), QStringLiteral("нет такой папки")},
    };
#ifdef Q_OS_LINUX
    places.push_back({QStringLiteral("/dev/full"), QStringLiteral("диск переполнен")});
#endif
    // A plain file in place of the device would spoil the machine's /dev/full for everyone.
    ASSERT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
}
