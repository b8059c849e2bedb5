#pragma once
// A small tmpfs mounted over a folder for one test, and unmounted when the scope ends: the one
// way to make a file system full, or read-only, without touching a real disk. Only the
// administrator may mount; elsewhere Mounted() is false and the test says it skipped.
#include <QByteArray>
#include <QFile>
#include <QString>
#ifdef __linux__
#include <sys/mount.h>

class SmallFileSystem {
public:
    SmallFileSystem(const QString &folder, const char *options, unsigned long flags = 0)
        : folder(QFile::encodeName(folder))
    {
        mounted = ::mount("tmpfs", this->folder.constData(), "tmpfs", flags, options) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted)
            ::umount2(folder.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool Mounted() const { return mounted; }

private:
    QByteArray folder;
    bool mounted = false;
};
#endif
