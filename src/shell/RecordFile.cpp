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
QString OwnedByAnother(const QString& what, uid_t owner)
{
    return QStringLiteral("%1 belongs to another user (number %2); the program keeps your data only in files "
                          "and links of your own")
        .arg(what)
        .arg(owner);
}

// The file a data file's name leads to, through the links the user made on purpose (a book kept
// elsewhere and linked in); the name itself when it is no link. A link someone else made is not
// followed: in a folder others can write to, it could lead the user's data anywhere.
Result<QString> FollowOwnLinks(const QString& name)
{
    QString path = name;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(PathBytes(path).constData(), &st) != 0) {
            if (errno == ENOENT)
                return path; // nothing there yet: the open says what that means
            return LastError();
        }
        if (!S_ISLNK(st.st_mode))
            return path;
        if (st.st_uid != ::geteuid())
            return Failure{OwnedByAnother(QStringLiteral("the link %1").arg(path), st.st_uid)};
        Result<QString> target = LinkTarget(path);
        if (!target)
            return target;
        path = *std::move(target);
    }
    return Failure::FromErrno(ELOOP);
}

// The failure of a write that starts nowhere: a file not open, or a record that is none.
Failure NotOpen() { return {QStringLiteral("the file is not open")}; }
Failure BadRecord() { return {QStringLiteral("bad record")}; }
} // namespace

cRecordFile::~cRecordFile() { close(); }

Result<void> cRecordFile::open(const QString& name, int recordLength, Durability durability)
{
    close();
    name_ = name;
    length_ = recordLength;
    durability_ = durability;
    setAside_.clear();
    modifiedWhenOpened_ = QDateTime();
    if (durability == Durability::Scratch) {
        Result<int> fd = CreateScratch(name);
        if (!fd)
            return fd.failure();
        fd_ = *fd;
        return {};
    }
    if (Result<void> injected = Injected(FileOp::Open, name); !injected)
        return injected;
    Result<void> opened = openData();
    if (opened) {
        Result<QString> setAside = journal::PlayBack(fd_, name_);
        if (setAside)
            setAside_ = *setAside;
        else
            opened = setAside.failure();
    }
    if (!opened)
        close();
    return opened;
}

Result<void> cRecordFile::openData()
{
    const Result<QString> followed = FollowOwnLinks(name_);
    if (!followed)
        return followed.failure();
    const QString& place = *followed;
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
            return Failure{QStringLiteral("it is a link to %1, where no file is, and the program makes no file "
                                          "through a link")
                               .arg(place)};
        return LastError();
    }
    struct stat st {};
    struct stat atPlace {};
    if (::fstat(fd_, &st) != 0 || ::stat(PathBytes(place).constData(), &atPlace) != 0)
        return LastError();
    if (!S_ISREG(st.st_mode))
        return Failure{NotOrdinary(st.st_mode)};
    // Someone who put a file of theirs here could read and change everything written into it.
    if (st.st_uid != ::geteuid())
        return Failure{OwnedByAnother(place == name_ ? QStringLiteral("the file") : QStringLiteral("the file %1").arg(place),
                                      st.st_uid)};
    // The links looked at are the ones opened: nothing was swapped in between.
    if (st.st_dev != atPlace.st_dev || st.st_ino != atPlace.st_ino)
        return Failure{QStringLiteral("it changed while it was opened")};
    // What the program keeps is its owner's alone, also in a file an older version left readable
    // by others.
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd_, 0600);
    if (!created)
        modifiedWhenOpened_ = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    return {};
}

void cRecordFile::close()
{
    if (pending_) // a write left unended: its records are put back; there is no one to tell
        static_cast<void>(abandonWrite(Failure::FromErrno(ECANCELED)));
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    rollback_.reset();
    unread_.clear();
}

Result<QByteArray> cRecordFile::read(qint64 n, qint64 count) const
{
    QByteArray records;
    if (Result<void> read = this->read(n, count, records); !read)
        return read.failure();
    return records;
}

Result<void> cRecordFile::read(qint64 n, qint64 count, QByteArray& records) const
{
    count = std::max<qint64>(count, 0);
    const qint64 size = qint64(length_) * count;
    records.resize(size);
    qint64 done = 0;
    Result<void> read;
    if (fd_ >= 0 && n >= 1) {
        read = Injected(FileOp::Read, name_);
        if (read)
            read = ReadAt(fd_, records.data(), size, off_t(n - 1) * length_, &done);
    }
    std::memset(records.data() + done, 0, size_t(size - done)); // past the end: zero bytes
    if (rollback_)
        overlayRollback(records, off_t(n - 1) * length_);
    // Only a read error leaves records unread; the end of the file is no error.
    unread_.erase(unread_.lower_bound(n), unread_.lower_bound(n + count));
    if (!read)
        for (qint64 k = n + (length_ > 0 ? done / length_ : 0); k < n + count; ++k)
            unread_.emplace(k, read.failure());
    return read;
}

Result<void> cRecordFile::wasRead(qint64 n, qint64 count) const
{
    const auto first = unread_.lower_bound(n);
    if (first != unread_.end() && first->first < n + count)
        return first->second;
    return {};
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

Result<void> cRecordFile::write(qint64 n, const QByteArray& records)
{
    // Bytes that are not whole records make a write of none, which beginWrite refuses.
    const qint64 count = length_ > 0 && records.size() % length_ == 0 ? records.size() / length_ : 0;
    Result<void> written = beginWrite(n, count);
    if (written)
        written = writeMore(records);
    if (written)
        written = endWrite();
    return written;
}

Result<void> cRecordFile::beginWrite(qint64 n, qint64 mostRecords)
{
    if (fd_ < 0)
        return NotOpen();
    if (n < 1 || length_ <= 0 || mostRecords < 1 || pending_)
        return BadRecord();
    if (Result<void> injected = Injected(FileOp::Write, name_); !injected)
        return injected;
    if (!wasRead(n, mostRecords))
        return Failure{QStringLiteral("it could not be read where this write goes, so what it holds there is kept")};
    if (durability_ == Durability::Journaled)
        if (Result<void> there = stillUnderName(); !there)
            return there;
    // A write that could not be undone is undone first; until then the journal must stay as it is.
    if (rollback_) {
        if (Result<void> restored = journal::Restore(fd_, name_, *rollback_); !restored)
            return restored;
        rollback_.reset();
        if (Result<void> removed = journal::Remove(name_); !removed)
            return removed;
    }
    const off_t offset = off_t(n - 1) * length_;
    const qint64 most = mostRecords * length_;
    journal::Rollback undo{offset, QByteArray(), sizeInBytes()};
    if (durability_ == Durability::Journaled) {
        // Only what the write can cover of the file as it is: an append keeps nothing. A journal
        // must hold the old bytes themselves, not zero bytes for those that could not be read.
        const qint64 covered = std::clamp<qint64>(undo.size - offset, 0, most);
        const qint64 coveredRecords = (covered + length_ - 1) / length_;
        Result<QByteArray> old = read(n, coveredRecords);
        if (!old)
            return old.failure();
        undo.old = old->left(covered);
        if (Result<void> journaled = journal::Write(fd_, name_, undo, most); !journaled)
            return journaled;
    }
    pending_ = Pending{std::move(undo), offset, offset + most};
    return {};
}

Result<void> cRecordFile::writeMore(QByteArrayView records)
{
    if (!pending_)
        return Failure::FromErrno(EINVAL);
    if (records.size() % length_ != 0 || records.size() > pending_->end - pending_->at)
        return abandonWrite(Failure::FromErrno(EINVAL));
    if (Result<void> written = WriteAll(fd_, records.data(), records.size(), off_t(pending_->at), name_); !written)
        return abandonWrite(written.failure());
    // The disk starts on this block while the caller makes the next one, so that endWrite's sync
    // has little left to wait for. A hint that fails changes nothing: the sync still writes the
    // block and reports what goes wrong with it.
    static_cast<void>(StartWriteback(fd_, off_t(pending_->at), records.size(), name_));
    pending_->at += records.size();
    return {};
}

Result<void> cRecordFile::syncWritten()
{
    if (!pending_)
        return Failure::FromErrno(EINVAL);
    if (Result<void> synced = SyncFile(fd_, name_); !synced)
        return abandonWrite(synced.failure());
    return {};
}

Result<void> cRecordFile::endWrite()
{
    if (!pending_)
        return Failure::FromErrno(EINVAL);
    if (durability_ == Durability::Journaled) {
        Result<void> ended = SyncFile(fd_, name_);
        // A journal that stayed would undo this write at the next open: the write counts only once
        // it is gone.
        if (ended)
            ended = journal::Remove(name_);
        if (!ended)
            return abandonWrite(ended.failure());
    }
    pending_.reset();
    return {};
}

Result<void> cRecordFile::abandonWrite(Failure why)
{
    const journal::Rollback undo = std::move(pending_->undo);
    pending_.reset();
    // Put the old records back now; should that fail too, the next write tries again, reads show
    // the old bytes meanwhile, and the journal does it at the next open. The write's own failure is
    // what the user hears of.
    if (durability_ == Durability::Journaled) {
        if (journal::Restore(fd_, name_, undo))
            static_cast<void>(journal::Remove(name_));
        else
            rollback_ = undo;
    }
    return why;
}

Result<void> cRecordFile::replaceWhole(const QByteArray& records)
{
    if (fd_ < 0 || durability_ != Durability::Journaled)
        return NotOpen();
    if (length_ <= 0 || records.isEmpty() || records.size() % length_ != 0)
        return BadRecord();
    if (Result<void> injected = Injected(FileOp::Write, name_); !injected)
        return injected;
    // A second name of the file (a hard link) would go on holding the old bytes, parted silently
    // from this one: such a file is not replaced. Through a symbolic link the user made, the file it
    // leads to is replaced, from a scratch file beside it.
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return LastError();
    if (st.st_nlink > 1)
        return Failure{QStringLiteral("it has a second name (a hard link), which would keep what it holds now")};
    const Result<QString> place = this->place();
    if (!place)
        return place.failure();
    const QString& target = *place;
    const QString scratchPath = scratchName(target);
    cRecordFile scratch;
    Result<void> replaced = scratch.open(scratchPath, length_, Durability::Scratch);
    if (!replaced) // what stands in the way is the scratch file, not the data file the user hears of
        replaced = Failure{QStringLiteral("%1 cannot be created: %2").arg(scratchPath, replaced.failure().text),
                           replaced.failure().error};
    if (replaced)
        replaced = scratch.write(1, records);
    if (replaced)
        replaced = replace(scratchPath, target);
    if (!replaced) {
        static_cast<void>(Unlink(scratchPath)); // a scratch file left behind is removed at its next use
        return replaced;
    }
    // The old copy, nameless now but still open here, is overwritten before it is let go, so that
    // its blocks go back to the file system without its bytes. Only once the rename is surely on
    // the disk: a power cut could otherwise bring the name back onto the wiped copy. Should the
    // wiping fail, the replacement stands all the same.
    if (SyncFolderOf(target) && ::fstat(fd_, &st) == 0 && st.st_nlink == 0) {
        const QByteArray zeros(st.st_size, '\0');
        if (WriteAll(fd_, zeros.constData(), zeros.size(), 0, name_))
            static_cast<void>(SyncFile(fd_, name_));
    }
    std::swap(fd_, scratch.fd_); // the scratch file's descriptor is the data file's now
    rollback_.reset();
    return {};
}

Result<void> cRecordFile::sync()
{
    if (fd_ < 0)
        return NotOpen();
    return SyncFile(fd_, name_);
}

qint64 cRecordFile::sizeInBytes() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

Result<void> cRecordFile::touch(const QDateTime& when)
{
    if (fd_ < 0)
        return NotOpen();
    if (Result<void> injected = Injected(FileOp::Write, name_); !injected)
        return injected;
    const qint64 ms = when.toMSecsSinceEpoch();
    const qint64 seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), long((ms - seconds * 1000) * 1000000)}};
    if (::futimens(fd_, times) != 0)
        return LastError();
    return {};
}

QString cRecordFile::scratchName(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? name + QStringLiteral(".Tmp") : name.chopped(suffix.size()) + QStringLiteral("Tmp");
}

qint64 cRecordFile::length(const QString& name) { return QFileInfo(name).size(); }

bool cRecordFile::exists(const QString& name) { return QFileInfo::exists(name); }

Result<void> cRecordFile::remove(const QString& name)
{
    if (Result<void> injected = Injected(FileOp::Remove, name); !injected)
        return injected;
    if (::unlink(PathBytes(name).constData()) != 0)
        return LastError();
    return {};
}

Result<void> cRecordFile::replace(const QString& from, const QString& to)
{
    // `from` is a scratch file this program made; should something else stand under its name now,
    // it does not take the data file's place.
    const int fd = ::open(PathBytes(from).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && IsOwnRegularFile(st);
    const Result<void> synced = ours ? SyncFile(fd, from) : Result<void>();
    ::close(fd);
    if (!ours)
        return Failure{QStringLiteral("%1 is not the file this program made").arg(from)};
    if (!synced)
        return synced;
    // A journal beside `to` (a write whose undoing failed) belongs to the file about to go: it is
    // played back onto that file now, never onto the one that takes its place.
    if (exists(journalName(to))) {
        cRecordFile old;
        if (Result<void> opened = old.open(to, 1); !opened)
            return opened;
    }
    // Over a link the new file would stand in the link's place and the file it leads to would keep
    // the old data: the file itself is replaced.
    const Result<QString> place = placeOf(to);
    if (!place)
        return place.failure();
    if (Result<void> injected = Injected(FileOp::Rename, to); !injected)
        return injected;
    if (::rename(PathBytes(from).constData(), PathBytes(*place).constData()) != 0)
        return LastError();
    // The rename is durable only once the folder is. Should that fail, the rename has still been
    // made and `to` is whole: a power cut before the folder reaches the disk can at worst bring back
    // the old, equally whole file. So the replacement stands and is not reported as failed.
    static_cast<void>(SyncFolderOf(*place));
    return {};
}

Result<QString> cRecordFile::placeOf(const QString& name)
{
    const Result<QString> place = FollowOwnLinks(name);
    if (!place)
        return place;
    struct stat st {};
    if (::stat(PathBytes(*place).constData(), &st) != 0)
        return LastError();
    if (S_ISDIR(st.st_mode)) // its names are its own entries, no hard links: say what it is
        return Failure{NotOrdinary(st.st_mode)};
    if (st.st_nlink > 1)
        return Failure{QStringLiteral("%1 has %2 names (hard links), and a new file would take the place of one of "
                                      "them only; a symbolic link in place of the others keeps them together")
                           .arg(*place)
                           .arg(st.st_nlink)};
    return place;
}

Result<QString> cRecordFile::place() const
{
    if (fd_ < 0)
        return NotOpen();
    const Result<QString> place = placeOf(name_);
    if (place)
        if (Result<void> same = isAt(*place); !same)
            return same.failure();
    return place;
}

Result<void> cRecordFile::stillUnderName() const
{
    const Result<QString> place = FollowOwnLinks(name_);
    if (!place)
        return place.failure();
    return isAt(*place);
}

Result<void> cRecordFile::isAt(const QString& place) const
{
    // The name is looked up afresh: a file or a link put in the file's place since it was opened
    // (a copy put back, a sync tool's rename, someone who can write into the folder) must neither
    // take what is written for the file open nor make it go into a file that no name reaches.
    struct stat open {};
    struct stat there {};
    if (::fstat(fd_, &open) != 0)
        return LastError();
    if (::stat(PathBytes(place).constData(), &there) != 0 || open.st_dev != there.st_dev || open.st_ino != there.st_ino)
        return Failure{QStringLiteral("%1 no longer leads to the file the program opened; close the program and "
                                      "start it again")
                           .arg(name_)};
    return {};
}

Result<QString> cRecordFile::ownPlace(const QString& name)
{
    const Result<QString> place = FollowOwnLinks(name);
    struct stat st {};
    if (place && ::stat(PathBytes(*place).constData(), &st) == 0 && st.st_uid != ::geteuid())
        return Failure{OwnedByAnother(*place == name ? QStringLiteral("the file") : QStringLiteral("the file %1").arg(*place),
                                      st.st_uid)};
    return place;
}

QString cRecordFile::beside(const QString& place, const QString& scratch)
{
    return place.left(place.lastIndexOf(QLatin1Char('/')) + 1) + scratch;
}
