#pragma once
// Faults of the disk, for the tests of what a failed open, write or sync leaves behind.

#include "shell/RecordFile.h"

#include <QFile>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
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

// The type and permissions of a file, or 0 where there is none; a link is not followed.
inline mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

inline bool IsLink(const QString& path) { return S_ISLNK(ModeOf(path)); }

// A link under the name `link` to `target`, in place of whatever was there: what someone who means
// harm plants where the program writes.
inline void Plant(const QString& target, const QString& link)
{
    ::unlink(QFile::encodeName(link).constData());
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// Test.Dat of two records, and the journal a write to record 1 leaves when the power goes in the
// middle of it (the disk stays full, so even its undoing fails).
inline void LeaveACrashJournal(const QString& name)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(name, 10));
    ASSERT_TRUE(file.write(1, QByteArray("oldoldold1oldoldold2")));
    FileFaults full({.writeLimit = DiskFullAfter(name, 4)});
    ASSERT_FALSE(file.write(1, QByteArray("newnewnew1")));
    ASSERT_TRUE(QFile::exists(cRecordFile::journalName(name)));
}
