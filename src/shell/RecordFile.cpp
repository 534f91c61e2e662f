#include "RecordFile.h"

#include "Codepage.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Injected(FileOp op, const QString& path)
{
    return FileFaults::hook && FileFaults::hook(op, path);
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray PathBytes(const QString& name) { return QFile::encodeName(name); }

// Writes all bytes at the offset, as far as the disk (or an injected full disk) lets it.
bool WriteAll(int fd, const char* data, qint64 size, off_t offset, const QString& path, int* error)
{
    qint64 allowed = size;
    if (FileFaults::writeLimit) {
        const qint64 limit = FileFaults::writeLimit(path);
        if (limit >= 0)
            allowed = std::min(size, limit);
    }
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t put = ::pwrite(fd, data + done, size_t(allowed - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            *error = put < 0 ? errno : ENOSPC;
            return false;
        }
        done += put;
    }
    if (done < size) {
        *error = ENOSPC;
        return false;
    }
    return true;
}

bool SyncFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int dir = ::open(PathBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

// The journal: a marker, the record's place, the file's old size, the old bytes, a checksum.
constexpr char kJournalMarker[8] = {'T', 'O', 'L', 'V', 'A', 'J', 'N', '1'};

quint64 Checksum(QByteArrayView bytes)
{
    quint64 h = 1469598103934665603ull; // FNV-1a
    for (char b : bytes) {
        h ^= static_cast<unsigned char>(b);
        h *= 1099511628211ull;
    }
    return h;
}

void AppendNumber(QByteArray& out, quint64 value)
{
    for (int i = 0; i < 8; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

quint64 NumberAt(const QByteArray& in, qsizetype at)
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value |= quint64(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}
} // namespace

QByteArray EncodeRecord(const QStringList& fields, FieldWidths widths)
{
    QByteArray out;
    out.reserve(RecordLength(widths));
    for (size_t i = 0; i < widths.size(); ++i) {
        QByteArray field = ToCp1252(qsizetype(i) < fields.size() ? fields[qsizetype(i)] : QString());
        field.truncate(widths[i]);
        field.append(QByteArray(widths[i] - field.size(), ' '));
        out.append(field);
    }
    return out;
}

QStringList DecodeRecord(const QByteArray& bytes, FieldWidths widths)
{
    QStringList fields;
    fields.reserve(qsizetype(widths.size()));
    qsizetype at = 0;
    for (int width : widths) {
        QByteArray field = bytes.mid(at, width);
        field.replace('\0', QByteArray());
        fields.append(FromCp1252(field));
        at += width;
    }
    return fields;
}

int RecordLength(FieldWidths widths)
{
    int total = 0;
    for (int w : widths)
        total += w;
    return total;
}

cRecordFile::~cRecordFile() { close(); }

bool cRecordFile::open(const QString& name, int recordLength, Access access, Durability durability)
{
    close();
    name_ = name;
    length_ = recordLength;
    access_ = access;
    durability_ = durability;
    if (Injected(FileOp::Open, name)) {
        error_ = Reason(EACCES);
        return false;
    }
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    fd_ = ::open(PathBytes(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    if (fd_ < 0) {
        error_ = Reason(errno);
        return false;
    }
    error_.clear();
    if (!playBackJournal()) {
        close();
        return false;
    }
    return true;
}

bool cRecordFile::writeJournal(qint64 offset, const QByteArray& old, qint64 oldSize)
{
    QByteArray journal(kJournalMarker, sizeof kJournalMarker);
    AppendNumber(journal, quint64(offset));
    AppendNumber(journal, quint64(oldSize));
    AppendNumber(journal, quint64(old.size()));
    journal.append(old);
    AppendNumber(journal, Checksum(journal));

    const QString path = journalName(name_);
    const mode_t mode = access_ == Access::OwnerOnly ? 0600 : 0666;
    const int fd = ::open(PathBytes(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        error_ = Reason(errno);
        return false;
    }
    int error = 0;
    bool ok = WriteAll(fd, journal.constData(), journal.size(), 0, path, &error);
    if (ok && (Injected(FileOp::Sync, path) || ::fsync(fd) != 0)) {
        error = errno ? errno : EIO;
        ok = false;
    }
    ::close(fd);
    // The journal counts only once its name is on the disk too.
    if (ok)
        SyncFolderOf(path);
    if (!ok) {
        error_ = Reason(error);
        ::unlink(PathBytes(path).constData());
    }
    return ok;
}

bool cRecordFile::restore(qint64 offset, const QByteArray& old, qint64 oldSize)
{
    int error = 0;
    if (!WriteAll(fd_, old.constData(), old.size(), off_t(offset), name_, &error) ||
        ::ftruncate(fd_, off_t(oldSize)) != 0 || ::fsync(fd_) != 0)
        return false;
    return true;
}

bool cRecordFile::playBackJournal()
{
    const QString path = journalName(name_);
    QFile journal(path);
    if (!journal.exists())
        return true;
    if (!journal.open(QIODevice::ReadOnly)) {
        error_ = journal.errorString();
        return false;
    }
    const QByteArray bytes = journal.readAll();
    journal.close();
    constexpr qsizetype head = sizeof kJournalMarker + 24;
    const bool whole = bytes.size() >= head + 8 && bytes.startsWith(QByteArray(kJournalMarker, sizeof kJournalMarker)) &&
                       qsizetype(NumberAt(bytes, 24)) == bytes.size() - head - 8 &&
                       NumberAt(bytes, bytes.size() - 8) == Checksum(QByteArrayView(bytes).first(bytes.size() - 8));
    // A journal that is not whole was cut short before the data file was touched.
    if (whole && !restore(qint64(NumberAt(bytes, 8)), bytes.mid(head, bytes.size() - head - 8),
                          qint64(NumberAt(bytes, 16)))) {
        error_ = Reason(errno ? errno : EIO);
        return false;
    }
    ::unlink(PathBytes(path).constData());
    return true;
}

void cRecordFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    rollback_.reset();
}

QByteArray cRecordFile::read(qint64 n, qint64 count) const
{
    const qint64 size = qint64(length_) * std::max<qint64>(count, 0);
    QByteArray records(size, Qt::Uninitialized);
    qint64 done = 0;
    if (fd_ >= 0 && n >= 1) {
        const off_t offset = off_t(n - 1) * length_;
        while (done < size) {
            const ssize_t got = ::pread(fd_, records.data() + done, size_t(size - done), offset + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
    }
    std::memset(records.data() + done, 0, size_t(size - done)); // past the end: zero bytes
    if (rollback_)
        overlayRollback(records, off_t(n - 1) * length_);
    return records;
}

void cRecordFile::overlayRollback(QByteArray& records, qint64 offset) const
{
    // What the file holds where a failed write could not be undone yet is not the record: show
    // the old bytes, and nothing past the old end.
    for (qint64 i = 0; i < records.size(); ++i) {
        const qint64 at = offset + i;
        if (at >= rollback_->size)
            records[i] = '\0';
        else if (at >= rollback_->offset && at < rollback_->offset + rollback_->old.size())
            records[i] = rollback_->old[at - rollback_->offset];
    }
}

bool cRecordFile::write(qint64 n, const QByteArray& records)
{
    if (fd_ < 0) {
        error_ = QStringLiteral("the file is not open");
        return false;
    }
    if (n < 1 || length_ <= 0 || records.isEmpty() || records.size() % length_ != 0) {
        error_ = QStringLiteral("bad record");
        return false;
    }
    if (Injected(FileOp::Write, name_)) {
        error_ = Reason(ENOSPC);
        return false;
    }
    // A write that could not be undone is undone first; until then the journal must stay as it is.
    if (rollback_) {
        if (!restore(rollback_->offset, rollback_->old, rollback_->size)) {
            error_ = Reason(errno ? errno : ENOSPC);
            return false;
        }
        rollback_.reset();
        ::unlink(PathBytes(journalName(name_)).constData());
    }
    const off_t offset = off_t(n - 1) * length_;
    const qint64 size = records.size();
    const qint64 oldSize = sizeInBytes();
    const bool journaled = durability_ == Durability::Journaled;
    QByteArray old;
    if (journaled) {
        old = read(n, size / length_).left(std::max<qint64>(0, std::min<qint64>(size, oldSize - offset)));
        if (!writeJournal(offset, old, oldSize))
            return false;
    }
    int error = 0;
    bool ok = WriteAll(fd_, records.constData(), size, offset, name_, &error);
    if (ok && journaled && (Injected(FileOp::Sync, name_) || ::fsync(fd_) != 0)) {
        error = errno ? errno : EIO;
        ok = false;
    }
    if (!ok) {
        error_ = Reason(error);
        // Put the old record back now; should that fail too, the next write tries again, reads show
        // the old bytes meanwhile, and the journal does it at the next open.
        if (journaled) {
            if (restore(offset, old, oldSize))
                ::unlink(PathBytes(journalName(name_)).constData());
            else
                rollback_ = Rollback{offset, old, oldSize};
        }
        return false;
    }
    if (journaled)
        ::unlink(PathBytes(journalName(name_)).constData());
    return true;
}

bool cRecordFile::sync()
{
    if (fd_ < 0)
        return false;
    if (Injected(FileOp::Sync, name_) || ::fsync(fd_) != 0) {
        error_ = Reason(errno ? errno : EIO);
        return false;
    }
    return true;
}

qint64 cRecordFile::sizeInBytes() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

qint64 cRecordFile::length(const QString& name) { return QFileInfo(name).size(); }

bool cRecordFile::exists(const QString& name) { return QFileInfo::exists(name); }

bool cRecordFile::remove(const QString& name)
{
    if (Injected(FileOp::Remove, name))
        return false;
    return ::unlink(PathBytes(name).constData()) == 0;
}

bool cRecordFile::replace(const QString& from, const QString& to, QString* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = Reason(code);
        return false;
    };
    const int fd = ::open(PathBytes(from).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    const bool synced = !Injected(FileOp::Sync, from) && ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        return fail(syncError ? syncError : EIO);
    // A journal beside `to` (a write whose undoing failed) belongs to the file about to go: it is
    // played back onto that file now, never onto the one that takes its place.
    if (exists(journalName(to))) {
        cRecordFile old;
        if (!old.open(to, 1)) {
            if (error)
                *error = old.errorString();
            return false;
        }
    }
    if (Injected(FileOp::Rename, to))
        return fail(EACCES);
    if (::rename(PathBytes(from).constData(), PathBytes(to).constData()) != 0)
        return fail(errno);
    // The rename itself is durable only once the folder is.
    SyncFolderOf(to);
    return true;
}
