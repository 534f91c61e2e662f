#pragma once
// Fixed-record data files: record n (from 1) lies at byte (n - 1) x L, each record a fixed run of
// blank-padded single-byte text fields. No header, no separators.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

// The widths of a record's fields, in order; they add up to the record length.
using FieldWidths = std::span<const int>;

// The record's bytes: each field cut to its width or padded with blanks, in the code page.
QByteArray EncodeRecord(const QStringList& fields, FieldWidths widths);
// The record's fields as stored (zero bytes dropped, blanks kept); a short buffer reads as if
// padded with zero bytes.
QStringList DecodeRecord(const QByteArray& bytes, FieldWidths widths);
int RecordLength(FieldWidths widths);

// Where the file operations can be made to fail, for the tests of what a failed save leaves.
enum class FileOp { Open, Write, Sync, Rename, Remove };
struct FileFaults {
    // Returns true to make the operation on the path fail.
    static inline std::function<bool(FileOp, const QString& path)> hook;
    // How many bytes a write to the path puts before the disk is full; negative: all of them.
    static inline std::function<qint64(const QString& path)> writeLimit;
};

class cRecordFile {
public:
    enum class Access { Shared, OwnerOnly };
    // Journaled: a record written in place survives a crash or power cut whole, old or new,
    // through a rollback journal beside the file. Scratch: a file that is built and then put in
    // place whole (Records.Tmp), which needs no journal.
    enum class Durability { Journaled, Scratch };

    cRecordFile() = default;
    ~cRecordFile();
    cRecordFile(const cRecordFile&) = delete;
    cRecordFile& operator=(const cRecordFile&) = delete;

    // Opens the file in the working folder for reading and writing, creating it empty when absent.
    // A file created OwnerOnly is readable and writable by its owner alone.
    // A journal left by an interrupted write is played back first.
    bool open(const QString& name, int recordLength, Access access = Access::Shared,
              Durability durability = Durability::Journaled);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString& name() const { return name_; }
    int recordLength() const { return length_; }
    // Why the last operation failed, in words for the user.
    const QString& errorString() const { return error_; }

    // Record n, or `count` records from n on in one read; bytes beyond the end of the file read
    // as zero bytes.
    QByteArray read(qint64 n, qint64 count = 1) const;
    // Writes record n, or as many records from n on as the bytes hold whole (extending the file; a
    // gap is filled with zero bytes). The bytes have reached the operating system when this
    // returns true (and the disk, when journaled); on false the file holds the old records.
    bool write(qint64 n, const QByteArray& records);
    // Makes what was written durable on the disk.
    bool sync();
    qint64 sizeInBytes() const;

    static qint64 length(const QString& name);
    static bool exists(const QString& name);
    static bool remove(const QString& name);
    // Puts `from` in place of `to` in one atomic step after making `from` durable, then makes the
    // folder durable; at every instant one complete `to` exists. A journal `to` still has is played
    // back onto it first.
    static bool replace(const QString& from, const QString& to, QString* error);

    // The journal beside a data file.
    static QString journalName(const QString& name) { return name + QStringLiteral("-journal"); }

private:
    bool writeJournal(qint64 offset, const QByteArray& old, qint64 oldSize);
    bool playBackJournal();
    bool restore(qint64 offset, const QByteArray& old, qint64 oldSize);
    void overlayRollback(QByteArray& records, qint64 offset) const;

    // A failed write whose undoing failed too (the disk stayed full): what its journal holds.
    struct Rollback {
        qint64 offset;
        QByteArray old;
        qint64 size;
    };
    std::optional<Rollback> rollback_;

    int fd_ = -1;
    Access access_ = Access::Shared;
    Durability durability_ = Durability::Journaled;
    int length_ = 0;
    QString name_;
    mutable QString error_;
};
