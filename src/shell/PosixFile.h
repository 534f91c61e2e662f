#pragma once
// The thin layer of POSIX calls the record files are built on, and the one seam where the tests
// make those calls fail (FileFaults). A failure carries the system's error number.

#include "Result.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

// Where the file operations can be made to fail, for the tests of what a failed save leaves.
// Writeback is the hint that starts writing bytes to the disk ahead of the sync that waits for them.
enum class FileOp { Open, Write, Sync, Rename, Remove, Read, Writeback };

// Makes file operations fail while it lives: the one way to inject a fault. Guards nest; each
// puts back the faults that were in force before it.
class FileFaults {
public:
    struct Plan {
        // Returns true to make the operation on the path fail.
        std::function<bool(FileOp, const QString& path)> fail;
        // How many bytes a write to the path puts before the disk is full; negative: all of them.
        std::function<qint64(const QString& path)> writeLimit;
    };
    explicit FileFaults(Plan plan);
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

private:
    Plan previous_;
};

namespace posix {
// The failure an injected fault of the operation stands for, when one is injected.
Result<void> Injected(FileOp op, const QString& path);
// The failure of the call that just set errno.
inline Failure LastError() { return Failure::FromErrno(errno); }
QByteArray PathBytes(const QString& name);

// Writes all bytes at the offset, as far as the disk (or an injected full disk) lets it.
Result<void> WriteAll(int fd, const char* data, qint64 size, off_t offset, const QString& path);
// Reads up to `size` bytes at `offset` into `into`, counting in *done how many it got before the
// end of the file (no failure) or an error.
Result<void> ReadAt(int fd, char* into, qint64 size, off_t offset, qint64* done);
// The first `size` bytes of the file open as `fd` under `path`, fewer when it ends first.
Result<QByteArray> ReadAll(int fd, qint64 size, const QString& path);
Result<void> SyncFile(int fd, const QString& path);
// Starts writing the range's bytes to the disk without waiting for them, so that the SyncFile that
// ends a long write finds little left to do. Only a hint: a failure of the writeback itself is
// still reported by that SyncFile (this call does not consume it), so a caller may ignore this
// result.
Result<void> StartWriteback(int fd, off_t offset, qint64 size, const QString& path);
// Makes the folder holding the path durable, and with it the names in it.
Result<void> SyncFolderOf(const QString& path);
// Removes the name; one that is not there is no failure.
Result<void> Unlink(const QString& path);
// A scratch file is outside input until we made it: whatever stands under its name (a file or a
// link someone placed there) is removed, and the name is created anew for us alone, open for
// reading and writing. Should something take the name again in between, the creation fails
// rather than use it.
Result<int> CreateScratch(const QString& path);

bool IsOwnRegularFile(const struct stat& st);
// Why what stands under a name cannot be used as a file, in words for the user ("it is a pipe, not
// an ordinary file"), for a mode that is not an ordinary file's.
QString NotOrdinary(mode_t mode);
// The bytes of the ordinary file under the name (through links), read as outside input: a pipe is
// refused rather than waited on, a device rather than read without end, and a file of more than
// `most` bytes rather than held in memory.
Result<QByteArray> ReadOrdinaryFile(const QString& path, qint64 most);
// The failure of a file, or a stream, longer than the `most` bytes a reader takes.
Failure TooLarge(qint64 most);
// Where a link leads, read as the system reads it: a relative target from the link's own folder.
Result<QString> LinkTarget(const QString& link);
} // namespace posix
