#include "RecordFile.h"

#include "Codepage.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
FileFaults::Plan& Faults()
{
    static FileFaults::Plan plan;
    return plan;
}

// The error an injected fault of the operation stands for; 0 when none is injected.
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

// Each helper returns the error it met (an errno value), 0 on success.

// Writes all bytes at the offset, as far as the disk (or an injected full disk) lets it.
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

// Removes the name; one that is not there is no error.
int Unlink(const QString& path)
{
    if (const int injected = Injected(FileOp::Remove, path))
        return injected;
    return ::unlink(PathBytes(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

// A scratch file is outside input until we made it: whatever stands under its name (a file or a
// link someone placed there) is removed, and the name is created anew for us alone. Should
// something take the name again in between, the creation fails rather than use it.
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

// What stands under a data file's name when it is not an ordinary file, in words for the user.
QString KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not an ordinary file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not an ordinary file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not an ordinary file");
    return QStringLiteral("it is not an ordinary file");
}

QString OwnedByAnother(const QString& what, uid_t owner)
{
    return QStringLiteral("%1 belongs to another user (number %2); the program keeps your data only in files "
                          "and links of your own")
        .arg(what)
        .arg(owner);
}

// Where a link leads, read as the system reads it: a relative target from the link's own folder.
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

// The file a data file's name leads to, through the links the user made on purpose (a book kept
// elsewhere and linked in); the name itself when it is no link. A link someone else made is not
// followed: in a folder others can write to, it could lead the user's data anywhere. Empty, with
// the reason in *why, when the way is refused or cannot be read.
QString FollowOwnLinks(const QString& name, QString* why)
{
    QString path = name;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(PathBytes(path).constData(), &st) != 0) {
            if (errno == ENOENT)
                return path; // nothing there yet: the open says what that means
            *why = Reason(errno);
            return {};
        }
        if (!S_ISLNK(st.st_mode))
            return path;
        if (st.st_uid != ::geteuid()) {
            *why = OwnedByAnother(QStringLiteral("the link %1").arg(path), st.st_uid);
            return {};
        }
        int error = 0;
        path = LinkTarget(path, &error);
        if (error) {
            *why = Reason(error);
            return {};
        }
    }
    *why = Reason(ELOOP);
    return {};
}

// The journal: a marker; the data file it was made for (device and inode); the write's place, the
// file's size before it and the write's length; the old bytes; a checksum of all that.
constexpr char kJournalMarker[8] = {'T', 'O', 'L', 'V', 'A', 'J', 'N', '2'};
constexpr qsizetype kJournalHead = sizeof kJournalMarker + 6 * 8;
constexpr qsizetype kChecksumBytes = 8;
// A journal holds the bytes a write covers in the file as it was: far above any the program
// overwrites (a few records; an import only appends), so a bigger file is no journal of ours.
constexpr qint64 kJournalMost = qint64(64) << 20;
// The longest write a journal can undo: an import appends a whole book of 32767 records at once.
constexpr qint64 kWriteMost = kJournalMost * 1024;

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

struct Journal {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 offset = 0;
    qint64 oldSize = 0;
    qint64 newLength = 0;
    QByteArray old;
};

enum class JournalForm {
    Whole,
    // Ours, cut short while it was written: the write it was for never touched the data file.
    CutShort,
    // Not a journal of this program's current form.
    Foreign,
};

JournalForm ParseJournal(const QByteArray& bytes, Journal& j)
{
    const QByteArray marker(kJournalMarker, sizeof kJournalMarker);
    if (!bytes.startsWith(marker))
        return marker.startsWith(bytes) ? JournalForm::CutShort : JournalForm::Foreign;
    if (bytes.size() < kJournalHead + kChecksumBytes)
        return JournalForm::CutShort;
    const qsizetype oldLength = qsizetype(std::min<quint64>(NumberAt(bytes, 48), quint64(kJournalMost)));
    if (bytes.size() != kJournalHead + oldLength + kChecksumBytes ||
        NumberAt(bytes, bytes.size() - kChecksumBytes) != Checksum(QByteArrayView(bytes).first(bytes.size() - kChecksumBytes)))
        return JournalForm::CutShort;
    j.device = NumberAt(bytes, 8);
    j.inode = NumberAt(bytes, 16);
    j.offset = qint64(NumberAt(bytes, 24));
    j.oldSize = qint64(NumberAt(bytes, 32));
    j.newLength = qint64(NumberAt(bytes, 40));
    j.old = bytes.mid(kJournalHead, oldLength);
    return JournalForm::Whole;
}

// Whether the journal was made for this file and the file is in a state that the write it undoes
// can have left: the same device and inode, and a size between the old one and the one the write
// makes. Anything else (a journal of another file, a file put back from a backup, a forged
// journal) is not played back.
bool Fits(const Journal& j, const struct stat& file)
{
    const bool sane = j.offset >= 0 && j.oldSize >= 0 && j.newLength > 0 && j.offset <= kWriteMost &&
                      j.oldSize <= kWriteMost && j.newLength <= kWriteMost &&
                      j.old.size() == std::clamp<qint64>(j.oldSize - j.offset, 0, j.newLength);
    return sane && j.device == quint64(file.st_dev) && j.inode == quint64(file.st_ino) && file.st_size >= j.oldSize &&
           file.st_size <= std::max(j.oldSize, j.offset + j.newLength);
}

// Reads up to `size` bytes at `offset` into `into`; how many it got before the end of the file or
// an error, which goes in *error (0 when the end was met or all was read).
qint64 ReadAt(int fd, char* into, qint64 size, off_t offset, int* error = nullptr)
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
} // namespace

FileFaults::FileFaults(Plan plan) : previous_(std::exchange(Faults(), std::move(plan))) {}

FileFaults::~FileFaults() { Faults() = std::move(previous_); }

QByteArray EncodeRecord(const QStringList& fields, FieldWidths widths)
{
    // Blanks throughout, each field's text over the start of its place.
    QByteArray out(RecordLength(widths), ' ');
    qsizetype at = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (qsizetype(i) < fields.size())
            ToCp1252(QStringView(fields[qsizetype(i)]).left(widths[i]), out.data() + at);
        at += widths[i];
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

bool cRecordFile::fail(int error)
{
    error_ = Reason(error);
    return false;
}

bool cRecordFile::open(const QString& name, int recordLength, Durability durability)
{
    close();
    name_ = name;
    length_ = recordLength;
    durability_ = durability;
    setAside_.clear();
    modifiedWhenOpened_ = QDateTime();
    error_.clear();
    if (durability == Durability::Scratch) {
        if (const int error = CreateScratch(name, &fd_))
            return fail(error);
        return true;
    }
    if (const int injected = Injected(FileOp::Open, name))
        return fail(injected);
    if (!openData()) {
        close();
        return false;
    }
    if (!playBackJournal()) {
        close();
        return false;
    }
    return true;
}

bool cRecordFile::openData()
{
    const QString place = FollowOwnLinks(name_, &error_);
    if (place.isEmpty())
        return false;
    // A new file is made only where nothing at all stands under the name, so never through a link,
    // not even one that leads nowhere. O_NONBLOCK keeps a pipe placed under the name from stopping
    // the program, O_NOCTTY a terminal from becoming the program's; either is refused below.
    const QByteArray path = PathBytes(name_);
    constexpr int flags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(path.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    const bool created = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST)
        fd_ = ::open(path.constData(), flags);
    if (fd_ < 0) {
        if (errno == ENOENT && place != name_)
            error_ = QStringLiteral("it is a link to %1, where no file is, and the program makes no file through a "
                                    "link")
                         .arg(place);
        else
            fail(errno);
        return false;
    }
    struct stat st {};
    struct stat atPlace {};
    if (::fstat(fd_, &st) != 0 || ::stat(PathBytes(place).constData(), &atPlace) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode)) {
        error_ = KindOf(st.st_mode);
        return false;
    }
    // Someone who put a file of theirs here could read and change everything written into it.
    if (st.st_uid != ::geteuid()) {
        error_ = OwnedByAnother(place == name_ ? QStringLiteral("the file") : QStringLiteral("the file %1").arg(place),
                                st.st_uid);
        return false;
    }
    // The links looked at are the ones opened: nothing was swapped in between.
    if (st.st_dev != atPlace.st_dev || st.st_ino != atPlace.st_ino) {
        error_ = QStringLiteral("it changed while it was opened");
        return false;
    }
    // What the program keeps is its owner's alone, also in a file an older version left readable
    // by others.
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd_, 0600);
    if (!created)
        modifiedWhenOpened_ = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    return true;
}

int cRecordFile::writeJournal(const Rollback& undo, qint64 newLength)
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return errno;
    QByteArray journal(kJournalMarker, sizeof kJournalMarker);
    for (quint64 number : {quint64(st.st_dev), quint64(st.st_ino), quint64(undo.offset), quint64(undo.size),
                           quint64(newLength), quint64(undo.old.size())})
        AppendNumber(journal, number);
    journal.append(undo.old);
    AppendNumber(journal, Checksum(journal));

    const QString path = journalName(name_);
    int fd = -1;
    int error = CreateScratch(path, &fd);
    if (error)
        return error;
    error = WriteAll(fd, journal.constData(), journal.size(), 0, path);
    if (!error)
        error = SyncFile(fd, path);
    ::close(fd);
    // The journal counts only once its name is on the disk too. A file system that cannot make a
    // folder durable at all (EINVAL) offers nothing better; the journal is used as it is.
    if (!error) {
        error = SyncFolderOf(path);
        if (error == EINVAL)
            error = 0;
    }
    if (error)
        ::unlink(PathBytes(path).constData());
    return error;
}

int cRecordFile::restore(const Rollback& undo)
{
    if (const int error = WriteAll(fd_, undo.old.constData(), undo.old.size(), off_t(undo.offset), name_))
        return error;
    if (::ftruncate(fd_, off_t(undo.size)) != 0)
        return errno;
    return SyncFile(fd_, name_);
}

int cRecordFile::removeJournal()
{
    const QString path = journalName(name_);
    if (const int error = Unlink(path))
        return error;
    // A removal that is not on the disk yet can be undone by a power cut, and the journal that comes
    // back would be played back at the next open over what was written since: the journal is gone
    // only once the folder is on the disk. (EINVAL: a file system that cannot make a folder durable.)
    const int error = SyncFolderOf(path);
    return error == EINVAL ? 0 : error;
}

bool cRecordFile::playBackJournal()
{
    const QString path = journalName(name_);
    // A journal is outside input until it proves to be ours: never followed through a link, and
    // never waited on (a pipe).
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return true;
    struct stat st {};
    const bool ours = fd >= 0 && ::fstat(fd, &st) == 0 && IsOwnRegularFile(st) && st.st_size <= kJournalMost;
    const QByteArray bytes = ours ? ReadAll(fd, st.st_size) : QByteArray();
    if (fd >= 0)
        ::close(fd);
    Journal journal;
    const JournalForm form = ours ? ParseJournal(bytes, journal) : JournalForm::Foreign;
    if (form == JournalForm::CutShort) {
        // The journal is made durable before the data file is touched: nothing to undo.
        if (const int error = removeJournal())
            return fail(error);
        return true;
    }
    struct stat file {};
    if (::fstat(fd_, &file) != 0)
        return fail(errno);
    if (form == JournalForm::Foreign || !Fits(journal, file))
        return setJournalAside(path);
    if (const int error = restore({journal.offset, journal.old, journal.oldSize}))
        return fail(error);
    if (const int error = removeJournal())
        return fail(error);
    return true;
}

bool cRecordFile::setJournalAside(const QString& journal)
{
    // Never over an earlier one: each is kept for the user to look at.
    for (int n = 1; n <= 100; ++n) {
        const QString target = journal + QStringLiteral(".set-aside") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (::renameat2(AT_FDCWD, PathBytes(journal).constData(), AT_FDCWD, PathBytes(target).constData(),
                        RENAME_NOREPLACE) == 0) {
            setAside_ = target;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

void cRecordFile::close()
{
    if (pending_)
        abandonWrite(ECANCELED);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    rollback_.reset();
    unread_.clear();
}

QByteArray cRecordFile::read(qint64 n, qint64 count) const
{
    QByteArray records;
    read(n, count, records);
    return records;
}

void cRecordFile::read(qint64 n, qint64 count, QByteArray& records) const
{
    count = std::max<qint64>(count, 0);
    const qint64 size = qint64(length_) * count;
    records.resize(size);
    qint64 done = 0;
    int error = 0;
    if (fd_ >= 0 && n >= 1) {
        error = Injected(FileOp::Read, name_);
        if (!error)
            done = ReadAt(fd_, records.data(), size, off_t(n - 1) * length_, &error);
    }
    std::memset(records.data() + done, 0, size_t(size - done)); // past the end: zero bytes
    if (rollback_)
        overlayRollback(records, off_t(n - 1) * length_);
    // Only a read error leaves records unread; the end of the file is no error.
    unread_.erase(unread_.lower_bound(n), unread_.lower_bound(n + count));
    if (error) {
        error_ = Reason(error);
        for (qint64 k = n + (length_ > 0 ? done / length_ : 0); k < n + count; ++k)
            unread_.insert(k);
    }
}

bool cRecordFile::readFailed(qint64 n, qint64 count) const
{
    const auto first = unread_.lower_bound(n);
    return first != unread_.end() && *first < n + count;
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
    // Bytes that are not whole records make a write of none, which beginWrite refuses.
    const qint64 count = length_ > 0 && records.size() % length_ == 0 ? records.size() / length_ : 0;
    return beginWrite(n, count) && writeMore(records) && endWrite();
}

bool cRecordFile::beginWrite(qint64 n, qint64 mostRecords)
{
    if (fd_ < 0) {
        error_ = QStringLiteral("the file is not open");
        return false;
    }
    if (n < 1 || length_ <= 0 || mostRecords < 1 || pending_) {
        error_ = QStringLiteral("bad record");
        return false;
    }
    if (const int injected = Injected(FileOp::Write, name_))
        return fail(injected);
    if (readFailed(n, mostRecords)) {
        error_ = QStringLiteral("it could not be read where this write goes, so what it holds there is kept");
        return false;
    }
    // A write that could not be undone is undone first; until then the journal must stay as it is.
    if (rollback_) {
        if (const int error = restore(*rollback_))
            return fail(error);
        rollback_.reset();
        if (const int error = removeJournal())
            return fail(error);
    }
    const off_t offset = off_t(n - 1) * length_;
    const qint64 most = mostRecords * length_;
    Rollback undo{offset, QByteArray(), sizeInBytes()};
    if (durability_ == Durability::Journaled) {
        // Only what the write can cover of the file as it is: an append keeps nothing.
        const qint64 covered = std::clamp<qint64>(undo.size - offset, 0, most);
        const qint64 coveredRecords = (covered + length_ - 1) / length_;
        undo.old = read(n, coveredRecords).left(covered);
        // A journal must hold the old bytes themselves, not zero bytes for those that could not be read.
        if (readFailed(n, coveredRecords))
            return false;
        if (const int error = writeJournal(undo, most))
            return fail(error);
    }
    pending_ = Pending{std::move(undo), offset, offset + most};
    return true;
}

bool cRecordFile::writeMore(QByteArrayView records)
{
    if (!pending_)
        return fail(EINVAL);
    if (records.size() % length_ != 0 || records.size() > pending_->end - pending_->at)
        return abandonWrite(EINVAL);
    if (const int error = WriteAll(fd_, records.data(), records.size(), off_t(pending_->at), name_))
        return abandonWrite(error);
    pending_->at += records.size();
    return true;
}

bool cRecordFile::endWrite()
{
    if (!pending_)
        return fail(EINVAL);
    if (durability_ == Durability::Journaled) {
        int error = SyncFile(fd_, name_);
        // A journal that stayed would undo this write at the next open: the write counts only once
        // it is gone.
        if (!error)
            error = removeJournal();
        if (error)
            return abandonWrite(error);
    }
    pending_.reset();
    return true;
}

bool cRecordFile::abandonWrite(int error)
{
    const Rollback undo = std::move(pending_->undo);
    pending_.reset();
    // Put the old records back now; should that fail too, the next write tries again, reads show
    // the old bytes meanwhile, and the journal does it at the next open.
    if (durability_ == Durability::Journaled) {
        if (restore(undo) == 0)
            removeJournal();
        else
            rollback_ = undo;
    }
    return fail(error);
}

bool cRecordFile::replaceWhole(const QByteArray& records)
{
    if (fd_ < 0 || durability_ != Durability::Journaled) {
        error_ = QStringLiteral("the file is not open");
        return false;
    }
    if (length_ <= 0 || records.isEmpty() || records.size() % length_ != 0) {
        error_ = QStringLiteral("bad record");
        return false;
    }
    if (const int injected = Injected(FileOp::Write, name_))
        return fail(injected);
    // A second name of the file (a hard link) would go on holding the old bytes, parted silently
    // from this one: such a file is not replaced. Through a symbolic link the user made, the file it
    // leads to is replaced, from a scratch file beside it.
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return fail(errno);
    if (st.st_nlink > 1) {
        error_ = QStringLiteral("it has a second name (a hard link), which would keep what it holds now");
        return false;
    }
    const QFileInfo info(name_);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : name_;
    if (target.isEmpty())
        return fail(ENOENT);
    const QString scratchPath = scratchName(target);
    cRecordFile scratch;
    QString error;
    if (!scratch.open(scratchPath, length_, Durability::Scratch) || !scratch.write(1, records)) {
        error_ = scratch.errorString();
        Unlink(scratchPath);
        return false;
    }
    if (!replace(scratchPath, target, &error)) {
        error_ = error;
        Unlink(scratchPath);
        return false;
    }
    // The old copy, nameless now but still open here, is overwritten before it is let go, so that
    // its blocks go back to the file system without its bytes. Only once the rename is surely on
    // the disk: a power cut could otherwise bring the name back onto the wiped copy.
    if (SyncFolderOf(target) == 0 && ::fstat(fd_, &st) == 0 && st.st_nlink == 0) {
        const QByteArray zeros(st.st_size, '\0');
        if (WriteAll(fd_, zeros.constData(), zeros.size(), 0, name_) == 0)
            SyncFile(fd_, name_);
    }
    std::swap(fd_, scratch.fd_); // the scratch file's descriptor is the data file's now
    rollback_.reset();
    return true;
}

bool cRecordFile::sync()
{
    if (fd_ < 0)
        return false;
    if (const int error = SyncFile(fd_, name_))
        return fail(error);
    return true;
}

qint64 cRecordFile::sizeInBytes() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

bool cRecordFile::touch(const QDateTime& when)
{
    if (fd_ < 0) {
        error_ = QStringLiteral("the file is not open");
        return false;
    }
    if (const int injected = Injected(FileOp::Write, name_))
        return fail(injected);
    const qint64 ms = when.toMSecsSinceEpoch();
    const qint64 seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), long((ms - seconds * 1000) * 1000000)}};
    if (::futimens(fd_, times) != 0)
        return fail(errno);
    return true;
}

QString cRecordFile::scratchName(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? name + QStringLiteral(".Tmp") : name.chopped(suffix.size()) + QStringLiteral("Tmp");
}

qint64 cRecordFile::length(const QString& name) { return QFileInfo(name).size(); }

bool cRecordFile::exists(const QString& name) { return QFileInfo::exists(name); }

bool cRecordFile::remove(const QString& name)
{
    return Injected(FileOp::Remove, name) == 0 && ::unlink(PathBytes(name).constData()) == 0;
}

bool cRecordFile::replace(const QString& from, const QString& to, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // `from` is a scratch file this program made; should something else stand under its name now,
    // it does not take the data file's place.
    const int fd = ::open(PathBytes(from).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(Reason(errno));
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && IsOwnRegularFile(st);
    const int syncError = ours ? SyncFile(fd, from) : 0;
    ::close(fd);
    if (!ours)
        return fail(QStringLiteral("%1 is not the file this program made").arg(from));
    if (syncError)
        return fail(Reason(syncError));
    // A journal beside `to` (a write whose undoing failed) belongs to the file about to go: it is
    // played back onto that file now, never onto the one that takes its place.
    if (exists(journalName(to))) {
        cRecordFile old;
        if (!old.open(to, 1))
            return fail(old.errorString());
    }
    // Over a link the new file would stand in the link's place and the file it leads to would keep
    // the old data: the file itself is replaced.
    QString why;
    const QString place = placeOf(to, &why);
    if (place.isEmpty())
        return fail(why);
    if (const int injected = Injected(FileOp::Rename, to))
        return fail(Reason(injected));
    if (::rename(PathBytes(from).constData(), PathBytes(place).constData()) != 0)
        return fail(Reason(errno));
    // The rename is durable only once the folder is. Should that fail, the rename has still been
    // made and `to` is whole: a power cut before the folder reaches the disk can at worst bring back
    // the old, equally whole file. So the replacement stands and is not reported as failed.
    SyncFolderOf(place);
    return true;
}

QString cRecordFile::placeOf(const QString& name, QString* error)
{
    QString why;
    const QString place = FollowOwnLinks(name, &why);
    struct stat st {};
    if (!place.isEmpty() && ::stat(PathBytes(place).constData(), &st) != 0)
        why = Reason(errno);
    else if (!place.isEmpty() && st.st_nlink > 1)
        why = QStringLiteral("%1 has %2 names (hard links), and a new file would take the place of one of them "
                             "only; a symbolic link in place of the others keeps them together")
                  .arg(place)
                  .arg(st.st_nlink);
    if (why.isEmpty())
        return place;
    if (error)
        *error = why;
    return {};
}

QString cRecordFile::beside(const QString& place, const QString& scratch)
{
    return place.left(place.lastIndexOf(QLatin1Char('/')) + 1) + scratch;
}
