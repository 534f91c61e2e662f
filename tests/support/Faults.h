#pragma once
// Faults of the disk, for the tests of what a failed open, write or sync leaves behind.

#include "shell/RecordFile.h"

#include <QString>
#include <functional>
#include <utility>

// Makes one kind of operation on one data file fail while it lives.
class FailingFile {
public:
    FailingFile(FileOp failing, const QString& file)
        : faults_({.fail = [failing, file](FileOp op, const QString& path) { return op == failing && path == file; }})
    {
    }

private:
    FileFaults faults_;
};

// For FileFaults::Plan::writeLimit: the disk fills after `bytes` more bytes written to `file` and
// stays full, so even putting the old record back fails, as when the power goes in the middle of a
// write.
inline std::function<qint64(const QString&)> DiskFullAfter(const QString& file, qint64 bytes)
{
    return [file, left = bytes](const QString& path) mutable -> qint64 {
        return path == file ? std::exchange(left, 0) : -1;
    };
}

// For FileFaults::Plan::writeLimit: the next write to `file` stops after `bytes`; the writes after
// it have room again.
inline std::function<qint64(const QString&)> NextWriteCutAfter(const QString& file, qint64 bytes)
{
    return [file, bytes, cut = true](const QString& path) mutable -> qint64 {
        return path == file && std::exchange(cut, false) ? bytes : -1;
    };
}
