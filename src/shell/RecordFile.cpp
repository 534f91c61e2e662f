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

bool cRecordFile::open(const QString& name, int recordLength, Access access)
{
    close();
    name_ = name;
    length_ = recordLength;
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
    return true;
}

void cRecordFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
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
    return records;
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
    const off_t offset = off_t(n - 1) * length_;
    const qint64 size = records.size();
    qint64 done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd_, records.constData() + done, size_t(size - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            error_ = Reason(put < 0 ? errno : ENOSPC);
            return false;
        }
        done += put;
    }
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
    if (Injected(FileOp::Rename, to))
        return fail(EACCES);
    if (::rename(PathBytes(from).constData(), PathBytes(to).constData()) != 0)
        return fail(errno);
    // The rename itself is durable only once the folder is.
    const QString folder = QFileInfo(to).absolutePath();
    const int dir = ::open(PathBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
