#pragma once
// The thin layer of POSIX calls the record files are built on, and the one seam where the tests
// make those calls fail (FileFaults). Each call returns the error it met (an errno value), 0 on
// success.

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

// Where the file operations can be made to fail, for the tests of what a failed save leaves.
enum class FileOp { Open, Write, Sync, Rename, Remove, Read };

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
// The error an injected fault of the operation stands for; 0 when none is injected.
int Injected(FileOp op, const QString& path);
// The system's words for the error.
QString Reason(int error);
QByteArray PathBytes(const QString& name);

// Writes all bytes at the offset, as far as the disk (or an injected full disk) lets it.
int WriteAll(int fd, const char* data, qint64 size, off_t offset, const QString& path);
// Reads up to `size` bytes at `offset` into `into`; how many it got before the end of the file or
// an error, which goes in *error (0 when the end was met or all was read).
qint64 ReadAt(int fd, char* into, qint64 size, off_t offset, int* error = nullptr);
// The first `size` bytes of the file, fewer when it ends or a read fails first.
QByteArray ReadAll(int fd, qint64 size);
int SyncFile(int fd, const QString& path);
// Makes the folder holding the path durable, and with it the names in it.
int SyncFolderOf(const QString& path);
// Removes the name; one that is not there is no error.
int Unlink(const QString& path);
// A scratch file is outside input until we made it: whatever stands under its name (a file or a
// link someone placed there) is removed, and the name is created anew for us alone. Should
// something take the name again in between, the creation fails rather than use it.
int CreateScratch(const QString& path, int* fd);

bool IsOwnRegularFile(const struct stat& st);
// Where a link leads, read as the system reads it: a relative target from the link's own folder.
QString LinkTarget(const QString& link, int* error);
} // namespace posix
