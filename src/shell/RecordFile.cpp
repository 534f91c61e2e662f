#include "RecordFile.h"

#include "RecordJournal.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace posix;

namespace {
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
} // namespace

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
    if (const int error = journal::PlayBack(fd_, name_, &setAside_)) {
        fail(error);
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
    return true;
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
        if (const int error = journal::Restore(fd_, name_, *rollback_))
            return fail(error);
        rollback_.reset();
        if (const int error = journal::Remove(name_))
            return fail(error);
    }
    const off_t offset = off_t(n - 1) * length_;
    const qint64 most = mostRecords * length_;
    journal::Rollback undo{offset, QByteArray(), sizeInBytes()};
    if (durability_ == Durability::Journaled) {
        // Only what the write can cover of the file as it is: an append keeps nothing.
        const qint64 covered = std::clamp<qint64>(undo.size - offset, 0, most);
        const qint64 coveredRecords = (covered + length_ - 1) / length_;
        undo.old = read(n, coveredRecords).left(covered);
        // A journal must hold the old bytes themselves, not zero bytes for those that could not be read.
        if (readFailed(n, coveredRecords))
            return false;
        if (const int error = journal::Write(fd_, name_, undo, most))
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
            error = journal::Remove(name_);
        if (error)
            return abandonWrite(error);
    }
    pending_.reset();
    return true;
}

bool cRecordFile::abandonWrite(int error)
{
    const journal::Rollback undo = std::move(pending_->undo);
    pending_.reset();
    // Put the old records back now; should that fail too, the next write tries again, reads show
    // the old bytes meanwhile, and the journal does it at the next open.
    if (durability_ == Durability::Journaled) {
        if (journal::Restore(fd_, name_, undo) == 0)
            journal::Remove(name_);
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
