// SaveWholeFile's failures: each names the file and the reason the system gave, in Russian, and
// leaves neither a partial file nor its temporary file, nor spoils the file it was to replace;
// files saved together with SaveWholeFiles are all written or none.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#endif

#include "platform/core/errors.h"
#include "platform/gui/savefile.h"
#include "tests/filesizelimit.h"
#include "tests/smallfilesystem.h"

namespace {
QStringList EntriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

// The message of the failure, or nothing when the file was written.
std::optional<QString> SaveFailure(const QString &path, const QByteArray &contents)
{
    try {
        SaveWholeFile(path, contents);
        return std::nullopt;
    } catch (const Exception &e) {
        return QString::fromStdString(e.what());
    }
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifndef _WIN32
// The administrator acting as an ordinary user (nobody) for the scope, real and effective ids
// both, since permissions are asked with access(); the saved id lets it become itself again.
class OrdinaryUserScope {
public:
    OrdinaryUserScope()
    {
        if (::geteuid() == 0)
            switched = ::setresgid(65534, 65534, 0) == 0 && ::setresuid(65534, 65534, 0) == 0;
    }
    ~OrdinaryUserScope()
    {
        if (switched) {
            (void)::setresuid(0, 0, 0);
            (void)::setresgid(0, 0, 0);
        }
    }
    OrdinaryUserScope(const OrdinaryUserScope &) = delete;
    OrdinaryUserScope &operator=(const OrdinaryUserScope &) = delete;
    // Whether the permissions of files apply to the code in the scope.
    bool Ordinary() const { return ::geteuid() != 0; }

private:
    bool switched = false;
};
#endif

struct FailureCase {
    const char *name;
    QString path;
    QString reason;
};

void ExpectFailure(const FailureCase &c, const QByteArray &contents)
{
    SCOPED_TRACE(c.name);
    const std::optional<QString> failure = SaveFailure(c.path, contents);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->toStdString(),
              QStringLiteral("Не удалось записать файл '%1': %2").arg(QDir::toNativeSeparators(c.path), c.reason).toStdString());
}
} // namespace

// Names too long for the folder, for the system, or for the temporary file written beside them.
// Files saved together are all written or none: whichever fails, in whatever place among them,
// no file is left new, no old one changed, and no temporary file stays.
TEST(SaveWholeFiles, OneFailureLeavesNoneOfThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString old = folder.filePath("data.csv"), missing = folder.filePath("missing/picture.png");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old data");
    }
    const std::vector<std::vector<FileToSave>> failing = {
        {{old, "new data"}, {missing, "picture"}, {folder.filePath("figure.pdf"), "figure"}},
        {{missing, "picture"}, {old, "new data"}},
        {{folder.filePath("figure.pdf"), "figure"}, {old, "new data"}, {folder.path(), "a folder"}},
    };
    for (const std::vector<FileToSave> &files : failing) {
        try {
            SaveWholeFiles(files);
            ADD_FAILURE() << "saved";
        } catch (const Exception &e) {
            const QString message = QString::fromStdString(e.Message());
            // The path as the system writes it: with backslashes on Windows.
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(missing)) || message.contains(QStringLiteral("на этом месте находится папка")))
                << message.toStdString();
        }
        EXPECT_EQ(EntriesIn(folder.path()), QStringList{"data.csv"});
        EXPECT_EQ(ReadAll(old), "old data");
    }
    SaveWholeFiles({{old, "new data"}, {folder.filePath("figure.pdf"), "figure"}});
    EXPECT_EQ(EntriesIn(folder.path()), (QStringList{"data.csv", "figure.pdf"}));
    EXPECT_EQ(ReadAll(old), "new data");
    EXPECT_EQ(ReadAll(folder.filePath("figure.pdf")), "figure");
}

TEST(SaveWholeFile, NamesTooLongAreSaidToBeSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const FailureCase cases[] = {
        {"300 characters", folder.filePath(QString(296, u'a') + ".csv"), QStringLiteral("слишком длинное имя файла")},
        {"300 Cyrillic letters", folder.filePath(QString(296, u'ж') + ".csv"), QStringLiteral("слишком длинное имя файла")},
        {"a folder's name of 300 characters", folder.filePath(QString(300, u'a') + "/levels.csv"),
         QStringLiteral("слишком длинное имя файла")},
#ifndef _WIN32
        {"a path longer than the system takes", folder.filePath(QStringList(20, QString(240, u'a')).join(u'/')),
         QStringLiteral("слишком длинное имя файла")},
#endif
    };
    for (const FailureCase &c : cases) {
        ExpectFailure(c, "levels");
        EXPECT_TRUE(EntriesIn(folder.path()).isEmpty());
    }
    // A long name within the limits is written.
    const QString fits = folder.filePath(QString(200, u'a') + ".csv");
    EXPECT_FALSE(SaveFailure(fits, "levels").has_value());
    EXPECT_EQ(ReadAll(fits), "levels");
}

#ifndef _WIN32
// A read-only file is not replaced by an ordinary user, and stays as it was. Nor is a file that
// anyone may write but, in a folder with the sticky bit, only its owner may replace: the
// temporary file is written, and the renaming onto the file fails when the save is committed.
TEST(SaveWholeFile, AFileThatMayNotBeReplacedStaysAsItWas)
{
    QTemporaryDir folder, sticky;
    ASSERT_TRUE(folder.isValid() && sticky.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
    const QString path = folder.filePath("levels.csv"), shared = sticky.filePath("levels.csv");
    for (const QString &old : {path, shared}) {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old levels");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0666), 0);

    const OrdinaryUserScope user;
    if (!user.Ordinary())
        GTEST_SKIP() << "the administrator could not act as an ordinary user";
    ExpectFailure({"a read-only file", path, QStringLiteral("нет прав на запись")}, "new levels");
    EXPECT_EQ(EntriesIn(folder.path()), QStringList{"levels.csv"});
    EXPECT_EQ(ReadAll(path), "old levels");

    if (::getuid() == 0 || QFileInfo(shared).ownerId() == ::getuid())
        GTEST_SKIP() << "the file in the sticky folder is the user's own: made by the administrator only";
    const std::optional<QString> failure = SaveFailure(shared, "new levels");
    ASSERT_TRUE(failure.has_value()) << "a failed commit was taken for success";
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Не удалось записать файл '%1': ").arg(shared))) << failure->toStdString();
    EXPECT_EQ(EntriesIn(sticky.path()), QStringList{"levels.csv"});
    EXPECT_EQ(ReadAll(shared), "old levels");

    // Saved with a new file, renamed first, the failed commit takes the new file back.
    EXPECT_ANY_THROW(SaveWholeFiles({{sticky.filePath("figure.pdf"), "new figure"}, {shared, "new levels"}}));
    EXPECT_EQ(EntriesIn(sticky.path()), QStringList{"levels.csv"});
    EXPECT_EQ(ReadAll(shared), "old levels");
}
#endif

#ifndef _WIN32
// Past a file size limit the save fails and says so, as morsevib-levels says it of its output;
// the program is not ended by the limit's signal.
TEST(SaveWholeFile, PastAFileSizeLimitSaysSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::optional<QString> failure;
    {
        const FileSizeLimitScope limit(4096);
        ASSERT_TRUE(limit.Active());
        failure = SaveFailure(folder.filePath("levels.png"), QByteArray(16384, 'x'));
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->toStdString(), QStringLiteral("Не удалось записать файл '%1': файл превысил допустимый размер")
                                          .arg(folder.filePath("levels.png"))
                                          .toStdString());
    EXPECT_TRUE(EntriesIn(folder.path()).isEmpty());
}
#endif

#ifdef __linux__
// A full file system and a read-only one, on small file systems mounted for the test: the
// administrator's only (elsewhere the test is skipped), since a real disk cannot be filled.
TEST(SaveWholeFile, FullAndReadOnlyFileSystems)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "skipped: a full and a read-only file system are mounted for this test, which needs the "
                        "administrator (root); run it as root to cover them";
    QTemporaryDir full, readOnly;
    ASSERT_TRUE(full.isValid() && readOnly.isValid());
    // The old file is written before the file system is made read-only.
    {
        const SmallFileSystem small(full.path(), "size=64k");
        if (!small.Mounted())
            GTEST_SKIP() << "no file system can be mounted here";
        const QString old = full.filePath("old.csv");
        ASSERT_FALSE(SaveFailure(old, QByteArray(16 * 1024, 'o')).has_value());

        const QByteArray tooMuch(256 * 1024, 'x');
        const FailureCase cases[] = {
            {"a new file on a full file system", full.filePath("levels.csv"), QStringLiteral("диск переполнен")},
            {"an old file on a full file system", old, QStringLiteral("диск переполнен")},
        };
        for (const FailureCase &c : cases) {
            ExpectFailure(c, tooMuch);
            EXPECT_EQ(EntriesIn(full.path()), QStringList{"old.csv"});
            EXPECT_EQ(ReadAll(old), QByteArray(16 * 1024, 'o'));
        }
        // What fits is written on the same file system.
        EXPECT_FALSE(SaveFailure(full.filePath("levels.csv"), "levels").has_value());
    }
    {
        const SmallFileSystem small(readOnly.path(), "size=64k", MS_RDONLY);
        ASSERT_TRUE(small.Mounted());
        ExpectFailure({"a read-only file system", readOnly.filePath("levels.csv"), QStringLiteral("нет прав на запись")},
                      "levels");
        EXPECT_TRUE(EntriesIn(readOnly.path()).isEmpty());
    }
}
#endif

#ifdef __linux__
// A read-only file system without the administrator: an ordinary user (the administrator acts as
// one) mounts it in a user and mount namespace of its own, where the system allows them, in a
// child process that sends back what the save said and what it left in the folder.
TEST(SaveWholeFile, AReadOnlyFileSystemOfAnOrdinaryUser)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString path = folder.filePath("levels.csv");
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        std::string answer = "skipped: the system lets an ordinary user mount nothing in a namespace of its own";
        if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
            answer = "skipped: the administrator could not act as an ordinary user";
        else if (::prctl(PR_SET_DUMPABLE, 1) != 0) // lost with the change of user; it owns /proc/self again
            answer = "skipped: the process could not own its /proc/self";
        else if (const uid_t user = ::getuid(); ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // The user is the administrator of its own namespaces, and may mount in them.
            QFile map(QStringLiteral("/proc/self/uid_map"));
            const bool mapped = map.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                                map.write("0 " + QByteArray::number(user) + " 1\n") > 0;
            map.close();
            const SmallFileSystem small(folder.path(), "size=64k", MS_RDONLY);
            if (mapped && small.Mounted())
                answer = SaveFailure(path, "levels").value_or(QStringLiteral("written")).toStdString() + "\n" +
                         EntriesIn(folder.path()).join(u' ').toStdString();
        }
        (void)!::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(got));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (answer.starts_with("skipped: "))
        GTEST_SKIP() << answer;
    EXPECT_EQ(answer, QStringLiteral("Не удалось записать файл '%1': нет прав на запись\n").arg(path).toStdString());
}
#endif
