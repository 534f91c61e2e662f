#pragma once
// The rollback journal of a data file: before a write in place touches the file, the bytes it
// covers go into a journal beside it ("<file>-journal"), made durable first and removed once the
// write is; a journal found at the next open is played back, so that a crash or a power cut leaves
// each record whole, old or new.

#include "Result.h"

#include <QByteArray>
#include <QString>

namespace journal {
// A write in place: what its journal keeps to undo it.
struct Rollback {
    qint64 offset;
    QByteArray old;
    qint64 size; // the file's size before the write
};

// The journal beside a data file.
inline QString NameFor(const QString& file) { return file + QStringLiteral("-journal"); }

// Makes the journal of a write of at most `newLength` bytes at undo.offset into the data file open
// as `fd` under the name `file`, durable on the disk before it returns.
Result<void> Write(int fd, const QString& file, const Rollback& undo, qint64 newLength);
// Puts the old bytes back and the file's old size, durably.
Result<void> Restore(int fd, const QString& file, const Rollback& undo);
// Removes the journal, durably: a journal that came back would undo later writes.
Result<void> Remove(const QString& file);
// Plays back a journal left beside the data file open as `fd` by an interrupted write. One that
// does not fit the file as it is now is set aside under a name of its own, which the result
// gives; nothing is then changed in the file. The result is empty when none was set aside.
Result<QString> PlayBack(int fd, const QString& file);
} // namespace journal
