// Whether another copy of the program runs for this user: a lock in the user's own runtime
// folder tells, and nothing that lies in the shared temporary folder can stand in for it.

#include "shell/QtPlatform.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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
