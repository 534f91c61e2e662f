#include "FolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

Result<QString> RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("tolva-%1").arg(::getuid()));
    const QByteArray path = QFile::encodeName(own);
    ::mkdir(path.constData(), 0700); // one made earlier stays: it is checked below like any other
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return Failure{QStringLiteral("XDG_RUNTIME_DIR is not set, and %1, where the program then keeps its locks, is "
                                      "not a folder of yours alone")
                           .arg(own)};
    return own;
}

namespace {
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
    const Result<QString> runtime = RuntimeFolder();
    if (!runtime || ::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return QDir(*runtime)
        .filePath(QStringLiteral("tolva-%1-folder-%2-%3").arg(::getuid()).arg(quint64(st.st_dev)).arg(quint64(st.st_ino)));
}

cFolderLock::cFolderLock(const QString& folder)
{
    const QString base = FolderKey(folder);
    if (base.isEmpty()) {
        if (const Result<QString> runtime = RuntimeFolder(); !runtime)
            noPlace_ = runtime.failure();
        return;
    }
    windows_ = LockOf(base, ".lock");
    command_ = LockOf(base, "-command.lock");
}

cFolderLock::~cFolderLock() = default;

cFolderLock::Take cFolderLock::TakeForCommand()
{
    if (!windows_)
        return noPlace_ ? Take::NoLockPlace : Take::NoFolder;
    if (!command_->tryLock(0))
        return Take::CommandRunning;
    if (!windows_->tryLock(0)) {
        command_->unlock();
        return Take::WindowsRunning;
    }
    return Take::Taken;
}

bool cFolderLock::HoldForWindows(const std::function<bool()>& keepWaiting)
{
    if (!windows_)
        return true; // no folder to share with anyone: the program's own open tells what is wrong
    // A command that took the folder before us ends, its files whole, once its work is done (an
    // export into a pipe waits on its reader as long as that takes); while we hold its lock no
    // other starts, and the folder's lock is free unless another copy of ours has it.
    constexpr int kTryMs = 50;
    bool waited = command_->tryLock(kTryMs);
    while (!waited && command_->error() == QLockFile::LockFailedError) {
        if (keepWaiting && !keepWaiting())
            return false;
        waited = command_->tryLock(kTryMs);
    }
    const bool held = windows_->tryLock(0);
    if (waited)
        command_->unlock();
    return held;
}
