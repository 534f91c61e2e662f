#include "FolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The user's runtime folder, where no one else can place a file; the temporary folder without one.
QString RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
}

std::unique_ptr<QLockFile> LockOf(const QString& base, const char* role)
{
    auto lock = std::make_unique<QLockFile>(base + QLatin1String(role));
    lock->setStaleLockTime(0); // never taken over while its holder lives; a dead holder's is freed
    return lock;
}
} // namespace

QString FolderKey(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return QDir(RuntimeFolder())
        .filePath(QStringLiteral("tolva-%1-folder-%2-%3").arg(::getuid()).arg(quint64(st.st_dev)).arg(quint64(st.st_ino)));
}

cFolderLock::cFolderLock(const QString& folder)
{
    const QString base = FolderKey(folder);
    if (base.isEmpty())
        return;
    windows_ = LockOf(base, ".lock");
    command_ = LockOf(base, "-command.lock");
}

cFolderLock::~cFolderLock() = default;

cFolderLock::Take cFolderLock::TakeForCommand()
{
    if (!windows_)
        return Take::NoFolder;
    if (!command_->tryLock(0))
        return Take::CommandRunning;
    if (!windows_->tryLock(0)) {
        command_->unlock();
        return Take::WindowsRunning;
    }
    return Take::Taken;
}

bool cFolderLock::HoldForWindows()
{
    if (!windows_)
        return true; // no folder to share with anyone: the program's own open tells what is wrong
    // A command that took the folder before us ends within moments, its files whole; while we hold
    // its lock no other starts, and the folder's lock is free unless another copy of ours has it.
    const bool waited = command_->tryLock(-1);
    const bool held = windows_->tryLock(0);
    if (waited)
        command_->unlock();
    return held;
}
