/*
 * These are POSIX calls that report failure as a Result carrying errno. Before doing anything,
 * most of them ask Injected, which consults the one process-wide Plan set by the innermost live
 * FileFaults guard. WriteAll also obeys the plan's writeLimit to act out a disk that fills part
 * way through a write. ReadOrdinaryFile joins open, fstat and ReadAll into one guarded read.
 * CreateScratch joins Unlink with an exclusive open.
 */
#include "PosixFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {
FileFaults::Plan& Faults()
{
    // The default plan is empty, so no fault is injected until a guard sets one.
    static FileFaults::Plan plan;
    return plan;
}
} // namespace

// The plan it replaces is kept and put back when the guard ends, so guards must end in the reverse
// order of their creation.
FileFaults::FileFaults(Plan plan) : previous_(std::exchange(Faults(), std::move(plan))) {}

FileFaults::~FileFaults() { Faults() = std::move(previous_); }

namespace posix {
Result<void> Injected(FileOp op, const QString& path)
{
    const auto& fail = Faults().fail;
    if (!fail || !fail(op, path))
        return {};
    // Each operation fails with a typical error. Write fails with ENOSPC, a full disk, and Sync,
    // Writeback and Read fail with EIO. Open, Rename and Remove fail with EACCES.
    switch (op) {
    case FileOp::Write:
        return Failure::FromErrno(ENOSPC);
    case FileOp::Sync:
    case FileOp::Writeback:
    case FileOp::Read:
        return Failure::FromErrno(EIO);
    default:
        return Failure::FromErrno(EACCES);
    }
}

QByteArray PathBytes(const QString& name) { return QFile::encodeName(name); }

Result<void> WriteAll(int fd, const char* data, qint64 size, off_t offset, const QString& path)
{
    // With size 100 and a limit of 40, 40 bytes are written and the check after the loop then
    // returns ENOSPC. A negative limit leaves all 100 allowed.
    qint64 allowed = size;
    if (const auto& writeLimit = Faults().writeLimit) {
        const qint64 limit = writeLimit(path);
        if (limit >= 0)
            allowed = std::min(size, limit);
    }
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t put = ::pwrite(fd, data + done, size_t(allowed - done), offset + done);
        // A write cut short by a signal is retried.
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return LastError();
        // A write that puts nothing is taken as a full disk, so the loop cannot spin without end.
        if (put == 0)
            return Failure::FromErrno(ENOSPC);
        done += put;
    }
    if (done < size)
        return Failure::FromErrno(ENOSPC);
    return {};
}

Result<void> ReadAt(int fd, char* into, qint64 size, off_t offset, qint64* done)
{
    *done = 0;
    while (*done < size) {
        // Short reads go on from where they stopped; a read of 0 bytes is the end of the file and
        // no failure.
        const ssize_t got = ::pread(fd, into + *done, size_t(size - *done), offset + *done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LastError();
        if (got == 0)
            break;
        *done += got;
    }
    return {};
}

Result<QByteArray> ReadAll(int fd, qint64 size, const QString& path)
{
    if (Result<void> injected = Injected(FileOp::Read, path); !injected)
        return injected.failure();
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    if (Result<void> read = ReadAt(fd, bytes.data(), size, 0, &done); !read)
        return read.failure();
    // If the file ended before `size` bytes, the buffer shrinks to the bytes actually read.
    bytes.truncate(done);
    return bytes;
}

Result<void> SyncFile(int fd, const QString& path)
{
    if (Result<void> injected = Injected(FileOp::Sync, path); !injected)
        return injected;
    if (::fsync(fd) != 0)
        return LastError();
    return {};
}

Result<void> StartWriteback(int fd, off_t offset, qint64 size, const QString& path)
{
    if (Result<void> injected = Injected(FileOp::Writeback, path); !injected)
        return injected;
#ifdef __linux__
    // Without SYNC_FILE_RANGE_WAIT_AFTER the call neither waits for the disk nor takes a writeback
    // error away from the fsync that follows.
    if (::sync_file_range(fd, offset, off_t(size), SYNC_FILE_RANGE_WRITE) != 0)
        return LastError();
#else
    // Elsewhere the hint is skipped and success is returned, leaving the sync to do all the work.
    static_cast<void>(fd);
    static_cast<void>(offset);
    static_cast<void>(size);
#endif
    return {};
}

Result<void> SyncFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The fault is asked for by the folder's path, not by the file's.
    if (Result<void> injected = Injected(FileOp::Sync, folder); !injected)
        return injected;
    const int dir = ::open(PathBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return LastError();
    // The descriptor is closed even when fsync fails, and that failure is still returned.
    Result<void> synced;
    if (::fsync(dir) != 0)
        synced = LastError();
    ::close(dir);
    return synced;
}

Result<void> Unlink(const QString& path)
{
    if (Result<void> injected = Injected(FileOp::Remove, path); !injected)
        return injected;
    // A name already gone counts as removed, so removing twice is no failure.
    if (::unlink(PathBytes(path).constData()) != 0 && errno != ENOENT)
        return LastError();
    return {};
}

Result<int> CreateScratch(const QString& path)
{
    if (Result<void> removed = Unlink(path); !removed)
        return removed.failure();
    if (Result<void> injected = Injected(FileOp::Open, path); !injected)
        return injected.failure();
    // O_EXCL fails if the name was taken again after the unlink, O_NOFOLLOW refuses a link placed
    // there, and 0600 opens the file to its owner alone.
    const int fd = ::open(PathBytes(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return LastError();
    return fd;
}

// True only for an ordinary file owned by the effective user.
bool IsOwnRegularFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

QString NotOrdinary(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not an ordinary file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not an ordinary file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not an ordinary file");
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not an ordinary file");
    return QStringLiteral("it is not an ordinary file");
}

Failure TooLarge(qint64 most)
{
    // The limit is shown in whole MiB: 16 × 1024 × 1024 shows as 16.
    return {QStringLiteral("it is larger than %1 MiB, more than the program reads of a file").arg(most >> 20), EFBIG};
}

Result<QByteArray> ReadOrdinaryFile(const QString& path, qint64 most)
{
    // O_NONBLOCK: opening a pipe with no writer would wait for one; O_NOCTTY: a terminal under the
    // name must not become the program's.
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    struct stat st {};
    // Set to a result on every branch, so that a single close covers them all.
    Result<QByteArray> bytes = QByteArray();
    if (::fstat(fd, &st) != 0)
        bytes = LastError();
    else if (!S_ISREG(st.st_mode))
        bytes = Failure{NotOrdinary(st.st_mode)};
    else if (st.st_size > most)
        bytes = TooLarge(most);
    else
        bytes = ReadAll(fd, st.st_size, path);
    ::close(fd);
    return bytes;
}

Result<QString> LinkTarget(const QString& link)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(PathBytes(link).constData(), target.data(), size_t(target.size()));
    if (size < 0)
        return LastError();
    // readlink does not end the text with a zero byte, and a result that fills the buffer may be
    // cut short, so it is refused.
    if (size >= target.size())
        return Failure::FromErrno(ENAMETOOLONG);
    const QString to = QFile::decodeName(target.left(size));
    const qsizetype slash = link.lastIndexOf(QLatin1Char('/'));
    // A link "/a/b/l" to "x" gives "/a/b/x"; an absolute target, or a link name with no slash, is
    // returned as it stands.
    return to.startsWith(QLatin1Char('/')) || slash < 0 ? to : link.left(slash + 1) + to;
}
} // namespace posix
