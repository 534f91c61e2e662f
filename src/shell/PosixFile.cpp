#include "PosixFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {
FileFaults::Plan& Faults()
{
    static FileFaults::Plan plan;
    return plan;
}
} // namespace

FileFaults::FileFaults(Plan plan) : previous_(std::exchange(Faults(), std::move(plan))) {}

FileFaults::~FileFaults() { Faults() = std::move(previous_); }

namespace posix {
int Injected(FileOp op, const QString& path)
{
    const auto& fail = Faults().fail;
    if (!fail || !fail(op, path))
        return 0;
    switch (op) {
    case FileOp::Write:
        return ENOSPC;
    case FileOp::Sync:
    case FileOp::Read:
        return EIO;
    default:
        return EACCES;
    }
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray PathBytes(const QString& name) { return QFile::encodeName(name); }

int WriteAll(int fd, const char* data, qint64 size, off_t offset, const QString& path)
{
    qint64 allowed = size;
    if (const auto& writeLimit = Faults().writeLimit) {
        const qint64 limit = writeLimit(path);
        if (limit >= 0)
            allowed = std::min(size, limit);
    }
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t put = ::pwrite(fd, data + done, size_t(allowed - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        if (put == 0)
            return ENOSPC;
        done += put;
    }
    return done < size ? ENOSPC : 0;
}

qint64 ReadAt(int fd, char* into, qint64 size, off_t offset, int* error)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, into + done, size_t(size - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && error)
            *error = errno;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

QByteArray ReadAll(int fd, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    bytes.truncate(ReadAt(fd, bytes.data(), size, 0));
    return bytes;
}

int SyncFile(int fd, const QString& path)
{
    if (const int injected = Injected(FileOp::Sync, path))
        return injected;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SyncFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (const int injected = Injected(FileOp::Sync, folder))
        return injected;
    const int dir = ::open(PathBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return error;
}

int Unlink(const QString& path)
{
    if (const int injected = Injected(FileOp::Remove, path))
        return injected;
    return ::unlink(PathBytes(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

int CreateScratch(const QString& path, int* fd)
{
    if (const int error = Unlink(path))
        return error;
    if (const int injected = Injected(FileOp::Open, path))
        return injected;
    *fd = ::open(PathBytes(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return *fd < 0 ? errno : 0;
}

bool IsOwnRegularFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

QString LinkTarget(const QString& link, int* error)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(PathBytes(link).constData(), target.data(), size_t(target.size()));
    if (size < 0 || size >= target.size()) {
        *error = size < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    const QString to = QFile::decodeName(target.left(size));
    const qsizetype slash = link.lastIndexOf(QLatin1Char('/'));
    return to.startsWith(QLatin1Char('/')) || slash < 0 ? to : link.left(slash + 1) + to;
}
} // namespace posix
