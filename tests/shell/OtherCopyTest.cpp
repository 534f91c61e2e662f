// Whether another copy of the program runs for this user: a lock in the user's own runtime
// folder tells, and nothing that lies in the shared temporary folder can stand in for it.

#include "shell/FolderLock.h"
#include "shell/QtPlatform.h"
#include "support/PipeWatchdog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <optional>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TEST(OtherCopy, OnlyTheUsersOwnLockTellsOfAnotherCopy)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    // Locks held in the temporary folder under the names a copy might look for there, as
    // someone else's running program would hold them. The folder is this test program's own (its
    // main makes it), so no other test running alongside holds or meets these locks.
    const QString shared = QDir::tempPath();
    std::vector<std::unique_ptr<QLockFile>> planted;
    for (const QString& name : {QStringLiteral("tolva-%1.lock").arg(QString::fromLocal8Bit(qgetenv("USER"))),
                                QStringLiteral("tolva-%1.lock").arg(getuid())}) {
        auto lock = std::make_unique<QLockFile>(QDir(shared).filePath(name));
        if (lock->tryLock(0))
            planted.push_back(std::move(lock));
    }
    ASSERT_FALSE(planted.empty());

    {
        QtPlatform first;
        EXPECT_FALSE(first.previousInstance());
        EXPECT_TRUE(QFile::exists(runtime.filePath(QStringLiteral("tolva-%1.lock").arg(getuid()))));
        QtPlatform second;
        EXPECT_TRUE(second.previousInstance());
    }
    QtPlatform afterwards; // the first copy has ended and its lock with it
    EXPECT_FALSE(afterwards.previousInstance());

    planted.clear();
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

// A session without a runtime folder: the locks and the hand-over's socket go into a folder of the
// user's own that the program makes in the temporary folder. Names straight in the shared
// temporary folder could be taken by anyone first: a pipe there held the program at its start and
// a command for good, and a lock of another machine's kept every command out. A folder of that
// name that is not the user's alone is not used; the commands then say why.
TEST(OtherCopy, WithoutARuntimeFolderTheLocksLieInAFolderOfTheUsersOwn)
{
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(data.path()).constData(), &folder), 0);
    const QString shared = QDir::tempPath();
    const QString own = QDir(shared).filePath(QStringLiteral("tolva-%1").arg(getuid()));
    const QString sharedKey =
        QDir(shared).filePath(QStringLiteral("tolva-%1-folder-%2-%3").arg(getuid()).arg(folder.st_dev).arg(folder.st_ino));
    ASSERT_EQ(::mkfifo(QFile::encodeName(sharedKey + QStringLiteral("-command.lock")).constData(), 0600), 0);
    {
        QFile elsewhere(sharedKey + QStringLiteral(".lock"));
        ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
        elsewhere.write("1\ntolva\nanother-machine\n");
    }
    std::optional<PipeWatchdog> watchdog(std::in_place, sharedKey + QStringLiteral("-command.lock"));
    QElapsedTimer took;
    took.start();
    {
        cFolderLock command(data.path());
        EXPECT_EQ(command.TakeForCommand(), cFolderLock::Take::Taken);
        EXPECT_LT(took.elapsed(), 5000);
        EXPECT_TRUE(FolderKey(data.path()).startsWith(own + QLatin1Char('/')));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        QtPlatform platform;
        EXPECT_FALSE(platform.previousInstance());
        EXPECT_TRUE(QFile::exists(QDir(own).filePath(QStringLiteral("tolva-%1.lock").arg(getuid()))));
    }
    watchdog.reset();

    // A folder under that name that others can enter, or another user's, holds no lock of ours.
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
    {
        cFolderLock command(data.path());
        EXPECT_EQ(command.TakeForCommand(), cFolderLock::Take::NoLockPlace);
        EXPECT_TRUE(QDir(own).isEmpty());
    }
    ASSERT_TRUE(QDir(own).removeRecursively());
    ::unlink(QFile::encodeName(sharedKey + QStringLiteral("-command.lock")).constData());
    QFile::remove(sharedKey + QStringLiteral(".lock"));
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}
