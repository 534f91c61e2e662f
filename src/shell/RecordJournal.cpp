#include "RecordJournal.h"

#include "PosixFile.h"

#include <QByteArrayView>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace posix;

namespace {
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

QByteArray JournalBytes(const struct stat& file, const journal::Rollback& undo, qint64 newLength)
{
    QByteArray journal(kJournalMarker, sizeof kJournalMarker);
    for (quint64 number : {quint64(file.st_dev), quint64(file.st_ino), quint64(undo.offset), quint64(undo.size),
                           quint64(newLength), quint64(undo.old.size())})
        AppendNumber(journal, number);
    journal.append(undo.old);
    AppendNumber(journal, Checksum(journal));
    return journal;
}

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

// A journal is outside input until it proves to be ours: never followed through a link, never
// waited on (a pipe), and never read beyond the size a journal of ours can have. Not found: none
// is there. A journal that cannot be read is no reason to drop it: the open fails instead.
enum class Found { None, There };
Result<Found> ReadJournal(const QString& path, Journal& journal, JournalForm& form)
{
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return Found::None;
    struct stat st {};
    const bool ours = fd >= 0 && ::fstat(fd, &st) == 0 && IsOwnRegularFile(st) && st.st_size <= kJournalMost;
    const Result<QByteArray> bytes = ours ? ReadAll(fd, st.st_size, path) : Result<QByteArray>(QByteArray());
    if (fd >= 0)
        ::close(fd);
    if (!bytes)
        return bytes.failure();
    form = ours ? ParseJournal(*bytes, journal) : JournalForm::Foreign;
    return Found::There;
}

// Sets the journal aside for the user to look at, never over an earlier one; the name it now has.
Result<QString> SetAside(const QString& journal)
{
    for (int n = 1; n <= 100; ++n) {
        const QString target = journal + QStringLiteral(".set-aside") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (::renameat2(AT_FDCWD, PathBytes(journal).constData(), AT_FDCWD, PathBytes(target).constData(),
                        RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST)
            return LastError();
    }
    return Failure::FromErrno(EEXIST);
}

// A file system that cannot make a folder durable at all (EINVAL) offers nothing better than the
// name as it is: that is no failure.
Result<void> SyncFolderIfItCan(const QString& path)
{
    Result<void> synced = SyncFolderOf(path);
    if (!synced && synced.failure().error == EINVAL)
        return {};
    return synced;
}
} // namespace

namespace journal {
Result<void> Write(int fd, const QString& file, const Rollback& undo, qint64 newLength)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return LastError();
    const QByteArray bytes = JournalBytes(st, undo, newLength);
    const QString path = NameFor(file);
    const Result<int> journalFd = CreateScratch(path);
    if (!journalFd) // the journal is in the way, not the data file the user hears of
        return Failure{QStringLiteral("its journal %1 cannot be made: %2").arg(path, journalFd.failure().text),
                       journalFd.failure().error};
    Result<void> written = WriteAll(*journalFd, bytes.constData(), bytes.size(), 0, path);
    if (written)
        written = SyncFile(*journalFd, path);
    ::close(*journalFd);
    // The journal counts only once its name is on the disk too.
    if (written)
        written = SyncFolderIfItCan(path);
    if (!written)
        ::unlink(PathBytes(path).constData());
    return written;
}

Result<void> Restore(int fd, const QString& file, const Rollback& undo)
{
    if (Result<void> written = WriteAll(fd, undo.old.constData(), undo.old.size(), off_t(undo.offset), file); !written)
        return written;
    if (::ftruncate(fd, off_t(undo.size)) != 0)
        return LastError();
    return SyncFile(fd, file);
}

Result<void> Remove(const QString& file)
{
    const QString path = NameFor(file);
    if (Result<void> removed = Unlink(path); !removed)
        return removed;
    // A removal that is not on the disk yet can be undone by a power cut, and the journal that comes
    // back would be played back at the next open over what was written since: the journal is gone
    // only once the folder is on the disk.
    return SyncFolderIfItCan(path);
}

Result<QString> PlayBack(int fd, const QString& file)
{
    const QString path = NameFor(file);
    Journal journal;
    JournalForm form = JournalForm::Foreign;
    const Result<Found> found = ReadJournal(path, journal, form);
    if (!found)
        return found.failure();
    if (*found == Found::None)
        return QString();
    // The journal is made durable before the data file is touched: nothing to undo.
    if (form == JournalForm::CutShort) {
        if (Result<void> removed = Remove(file); !removed)
            return removed.failure();
        return QString();
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return LastError();
    if (form == JournalForm::Foreign || !Fits(journal, st))
        return SetAside(path);
    if (Result<void> restored = Restore(fd, file, {journal.offset, journal.old, journal.oldSize}); !restored)
        return restored.failure();
    if (Result<void> removed = Remove(file); !removed)
        return removed.failure();
    return QString();
}
} // namespace journal
