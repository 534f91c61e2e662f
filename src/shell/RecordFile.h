#pragma once
// Fixed-record data files: record n (from 1) lies at byte (n - 1) x L, each record a fixed run of
// blank-padded single-byte text fields. No header, no separators.

#include "PosixFile.h"
#include "RecordEncoding.h"
#include "RecordJournal.h"
#include "Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <map>
#include <optional>

class cRecordFile {
public:
    // Journaled: a record written in place survives a crash or power cut whole, old or new,
    // through a rollback journal beside the file. Scratch: a file that is built afresh and then put
    // in place whole (Records.Tmp), which needs no journal.
    enum class Durability { Journaled, Scratch };

    cRecordFile() = default;
    ~cRecordFile();
    cRecordFile(const cRecordFile&) = delete;
    cRecordFile& operator=(const cRecordFile&) = delete;

    // Opens the file in the working folder for reading and writing, creating it empty when nothing
    // stands under its name (never through a link); the file is its owner's alone (an older one
    // readable by others is made so). It may be a link the user made to a file elsewhere; a file
    // or a link of another user's, or anything but an ordinary file, is refused. A journal left by
    // an interrupted write to this very file is played back first; one that does not fit it is set
    // aside (journalSetAside). A scratch file is always created afresh: whatever stands under its
    // name is removed first, and a link is never followed. The failure says why it cannot be used.
    Result<void> open(const QString& name, int recordLength, Durability durability = Durability::Journaled);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString& name() const { return name_; }
    int recordLength() const { return length_; }
    // The name under which the last open set aside a journal that did not fit the file; empty when
    // it set none aside.
    const QString& journalSetAside() const { return setAside_; }

    // Record n, or `count` records from n on in one read; bytes beyond the end of the file read
    // as zero bytes. A read error fails the read, and the records it touched count as not read
    // (wasRead) until a later read gets them whole.
    Result<QByteArray> read(qint64 n, qint64 count = 1) const;
    // The same into `records`, whose memory serves again when it is big enough: a walk over the
    // whole file can read every block into one buffer. What a read error kept from being read
    // reads as zero bytes there, so that a walk can go on past it.
    Result<void> read(qint64 n, qint64 count, QByteArray& records) const;
    // Whether the last read of record n, and of each of `count` records from n on, got it whole;
    // the failure of the read that did not, otherwise.
    Result<void> wasRead(qint64 n, qint64 count = 1) const;
    // Writes record n, or as many records from n on as the bytes hold whole (extending the file; a
    // gap is filled with zero bytes). The bytes have reached the operating system when this
    // succeeds (and the disk, when journaled); on failure the file holds the old records. A
    // record whose last read failed is not written over: what was shown for it was not what the
    // file holds. Nor is a journaled file whose name no longer leads to it (another file or a
    // link put in its place, or none): what is written would reach no name.
    Result<void> write(qint64 n, const QByteArray& records);
    // One write of more records than are worth holding in memory at once: begun at record n for no
    // more than `mostRecords` records, handed its records a block at a time (whole records, each
    // block after the one before) and made durable by endWrite(). Until endWrite() succeeds a
    // kill leaves the old records, as the journal is made for the most the write may take; a
    // failure, or a close() before the end, puts them back at once. write() is one such write of a
    // single block.
    Result<void> beginWrite(qint64 n, qint64 mostRecords);
    Result<void> writeMore(QByteArrayView records);
    // Makes the records handed so far durable while the write goes on, so that endWrite has less
    // left to wait for; a failure ends the write as a failed writeMore does.
    Result<void> syncWritten();
    Result<void> endWrite();
    // Puts the records in place of the whole file without a journal, for a file whose old bytes
    // must not be kept anywhere: they are built in the scratch file beside it (scratchName), which
    // then replaces it (replace); the old copy is overwritten with zero bytes before it is let go.
    // On failure the file is as it was.
    Result<void> replaceWhole(const QByteArray& records);
    // Makes what was written durable on the disk.
    Result<void> sync();
    qint64 sizeInBytes() const;
    // When the file was last changed, as the open found it (before a journal was played back);
    // invalid when the open created it.
    const QDateTime& modifiedWhenOpened() const { return modifiedWhenOpened_; }
    // Marks the file as changed at `when` without writing a byte, so that the next open finds
    // that time. On failure it keeps the time it had.
    Result<void> touch(const QDateTime& when);

    static qint64 length(const QString& name);
    static bool exists(const QString& name);
    static Result<void> remove(const QString& name);
    // Puts `from` (a scratch file of this program) in place of `to` in one atomic step after making
    // it durable; at every instant one complete `to` exists. A journal `to` still has is played
    // back onto it first. When `to` is a link, the file it leads to is replaced (`from` must lie
    // beside that file: see placeOf).
    static Result<void> replace(const QString& from, const QString& to);
    // Where the file under `name` lies, through the user's own links: the place a new file takes.
    // It fails when no new file can take its place whole: a link of another user's, or a file of
    // more names than one (hard links), which a new file would split.
    static Result<QString> placeOf(const QString& name);
    // Where the file open lies, through the user's own links, as placeOf finds it: it fails also
    // when the name no longer leads to the file open (something was put in its place meanwhile).
    Result<QString> place() const;
    // Where the file under `name` lies, through the user's own links, for a reader that takes only
    // what the program itself would open: it fails at a link, or a file, of another user's. What
    // it leads to need not exist.
    static Result<QString> ownPlace(const QString& name);
    // The name `scratch` in the folder of the file at `place`.
    static QString beside(const QString& place, const QString& scratch);

    // The scratch file beside a data file that replaces it whole: Records.Tmp beside Records.Dat.
    static QString scratchName(const QString& name);
    // The journal beside a data file.
    static QString journalName(const QString& name) { return journal::NameFor(name); }

private:
    // Whether the name leads, through the user's own links, to the file open still; the failure
    // says it no longer does. isAt: whether `place` is the file open.
    Result<void> stillUnderName() const;
    Result<void> isAt(const QString& place) const;

    // A write begun and not ended yet: what undoes it, and where its next block goes.
    struct Pending {
        journal::Rollback undo;
        qint64 at;
        qint64 end;
    };

    // Ends a write begun and not ended, putting the old records back; its result is `why`.
    Result<void> abandonWrite(Failure why);
    Result<void> openData();
    void overlayRollback(QByteArray& records, qint64 offset) const;

    // The records whose last read failed, each with the failure of that read.
    mutable std::map<qint64, Failure> unread_;
    // A failed write whose undoing failed too (the disk stayed full): what its journal holds.
    std::optional<journal::Rollback> rollback_;
    std::optional<Pending> pending_;

    int fd_ = -1;
    Durability durability_ = Durability::Journaled;
    int length_ = 0;
    QString name_;
    QString setAside_;
    QDateTime modifiedWhenOpened_;
};
