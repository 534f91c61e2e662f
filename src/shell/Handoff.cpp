#include "Handoff.h"

#include "FolderLock.h"
#include "Result.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A message: the magic line, the payload's length (8 bytes, big-endian), then the payload, a
// QDataStream of the file count and each file's name and bytes. The answer is one line: "ok", or
// "refused: " and the reason.
namespace {
const QByteArray kMagic = QByteArrayLiteral("TOLVA-HANDOFF-1\n");
const qsizetype kHeader = kMagic.size() + 8;
constexpr qsizetype kMostAnswer = 4096;
const QByteArray kAccepted = QByteArrayLiteral("ok");
const QByteArray kRefused = QByteArrayLiteral("refused: ");

// The user at the other end of a connected local socket, as the kernel knows it.
Result<uid_t> PeerUser(int descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (descriptor < 0)
        return Failure::FromErrno(EBADF);
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return Failure::FromErrno(errno);
    return credentials.uid;
}

// A peer whose user cannot be told is no peer of the same user.
bool SameUser(int descriptor)
{
    const Result<uid_t> peer = PeerUser(descriptor);
    return peer && *peer == ::getuid();
}

// The socket's address; false when the name is too long for one.
bool AddressOf(const QString& name, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(name);
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// A socket that is closed as its owner goes.
struct Socket {
    int descriptor = NewSocket();
    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

// Waits until the socket is ready for `events` or the deadline passes; false with errno set when
// it is not ready.
bool WaitFor(int descriptor, short events, const QDeadlineTimer& deadline)
{
    pollfd watch{descriptor, events, 0};
    for (;;) {
        const int ready = ::poll(&watch, 1, int(std::clamp<qint64>(deadline.remainingTime(), 0, 60'000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0 && !deadline.hasExpired())
            continue;
        if (ready == 0)
            errno = ETIMEDOUT;
        return false;
    }
}

// Every byte that can be read now, appended to `into`; false once the other end has closed or the
// socket failed.
bool ReadAvailable(int descriptor, QByteArray& into)
{
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (got > 0) {
            into.append(chunk, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (got == 0)
            errno = ECONNRESET;
        return false;
    }
}

// Writes what the socket takes now from `bytes` at `at`, moving `at` on; false when it failed.
// A peer that has gone is an error here, never a signal that ends the program.
bool WriteAvailable(int descriptor, const QByteArray& bytes, qsizetype& at)
{
    while (at < bytes.size()) {
        const ssize_t put = ::send(descriptor, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (put > 0)
            at += put;
        else if (put < 0 && errno == EINTR)
            continue;
        else
            return put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

QByteArray Payload(const QList<ImportSource>& files)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(files.size());
    for (const ImportSource& file : files)
        out << file.name << file.bytes;
    return payload;
}

Result<QList<ImportSource>> FilesOf(const QByteArray& payload)
{
    const Failure damaged{QStringLiteral("the message is damaged")};
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    in >> count;
    // Each file takes at least its two lengths: a count beyond that is damage, not a list to build.
    if (in.status() != QDataStream::Ok || count > quint64(payload.size()) / 8)
        return damaged;
    QList<ImportSource> files;
    for (quint32 i = 0; i < count; ++i) {
        ImportSource file;
        in >> file.name >> file.bytes;
        if (in.status() != QDataStream::Ok)
            return damaged;
        files.append(std::move(file));
    }
    if (!in.atEnd())
        return damaged;
    return files;
}

QString Megabytes(qint64 bytes) { return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024)); }

// The answer to what a sender has sent so far, and the files when they are taken.
struct Reply {
    QByteArray line;
    QList<ImportSource> files;
};

// Nothing while the message is not whole yet.
std::optional<Reply> ReplyTo(const QByteArray& buffer)
{
    const qsizetype magic = std::min(buffer.size(), kMagic.size());
    if (buffer.first(magic) != kMagic.first(magic))
        return Reply{kRefused + "not a hand-over of this program", {}};
    if (buffer.size() < kHeader)
        return std::nullopt;
    const quint64 size = qFromBigEndian<quint64>(buffer.constData() + kMagic.size());
    if (size > quint64(kHandoffMostBytes))
        return Reply{kRefused + "the files come to more than " + Megabytes(kHandoffMostBytes).toUtf8(), {}};
    if (quint64(buffer.size() - kHeader) < size)
        return std::nullopt;
    Result<QList<ImportSource>> files = quint64(buffer.size() - kHeader) == size
                                            ? FilesOf(buffer.sliced(kHeader))
                                            : Failure{QStringLiteral("the message is damaged")};
    if (!files)
        return Reply{kRefused + files.failure().text.toUtf8(), {}};
    return Reply{kAccepted, std::move(*files)};
}

} // namespace

QString HandoffSocketName(const QString& folder)
{
    const QString key = FolderKey(folder);
    return key.isEmpty() ? QString() : key + QStringLiteral("-handoff");
}

// One sender's connection: what it sent so far and the time it is given. It closes its socket as
// it goes.
class cHandoffServer::Connection : public QObject {
public:
    Connection(int descriptor, int timeoutMs, QObject* server) : QObject(server), descriptor_(descriptor)
    {
        reader_ = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, this);
        // A sender that stops halfway is let go, and what it sent is forgotten.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &Connection::Close);
        timer->start(timeoutMs);
        timer_ = timer;
    }
    ~Connection() override { ::close(descriptor_); }

    int descriptor() const { return descriptor_; }
    QSocketNotifier* reader() const { return reader_; }
    QByteArray buffer;

    // Writes the answer line and goes.
    void Answer(const QByteArray& line)
    {
        buffer.clear();
        timer_->stop();
        const QByteArray answer = line + '\n';
        qsizetype at = 0;
        WriteAvailable(descriptor_, answer, at);
        Close();
    }

    void Close()
    {
        reader_->setEnabled(false);
        deleteLater();
    }

private:
    int descriptor_;
    QSocketNotifier* reader_;
    QTimer* timer_;
};

cHandoffServer::cHandoffServer(const QString& folder, Receive receive, int timeoutMs)
    : folder_(folder), receive_(std::move(receive)), timeoutMs_(timeoutMs)
{
}

cHandoffServer::~cHandoffServer()
{
    if (listening_ < 0)
        return;
    ::close(listening_);
    ::unlink(QFile::encodeName(socketPath_).constData());
}

Result<void> cHandoffServer::Listen()
{
    const QString name = HandoffSocketName(folder_);
    if (name.isEmpty())
        return Failure{QStringLiteral("%1 is not a folder").arg(folder_)};
    const auto cannot = [&name](int error) {
        return Failure{QStringLiteral("cannot listen on %1: %2").arg(name, Failure::FromErrno(error).text)};
    };
    sockaddr_un address;
    if (!AddressOf(name, address))
        return cannot(ENAMETOOLONG);
    const int descriptor = NewSocket();
    if (descriptor < 0)
        return cannot(errno);
    // Only the lock's holder listens: a socket already there was left by a run that ended.
    ::unlink(address.sun_path);
    // The socket is the user's alone, as the runtime folder is.
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(descriptor);
        return cannot(error);
    }
    listening_ = descriptor;
    socketPath_ = name;
    acceptor_ = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, this);
    connect(acceptor_, &QSocketNotifier::activated, this, &cHandoffServer::Accept);
    return {};
}

void cHandoffServer::Accept()
{
    for (;;) {
        const int descriptor = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none waits, or none can be taken now: the next one wakes us
        }
        if (!SameUser(descriptor)) {
            ::close(descriptor);
            continue;
        }
        auto* connection = new Connection(descriptor, timeoutMs_, this);
        connect(connection->reader(), &QSocketNotifier::activated, connection, [this, connection] { Take(*connection); });
    }
}

void cHandoffServer::Take(Connection& connection)
{
    const bool open = ReadAvailable(connection.descriptor(), connection.buffer);
    std::optional<Reply> reply = ReplyTo(connection.buffer);
    if (!reply) {
        if (!open)
            connection.Close(); // the sender went before its message was whole
        return;
    }
    connection.Answer(reply->line);
    if (reply->line != kAccepted)
        return;
    // The import may show a box, which runs an event loop of its own: not from within the
    // socket's handling.
    QTimer::singleShot(0, this, [this, files = std::move(reply->files)] { receive_(files); });
}

Result<void> HandOver(const QString& folder, const QList<ImportSource>& files, int timeoutMs)
{
    const QString name = HandoffSocketName(folder);
    if (name.isEmpty())
        return Failure{QStringLiteral("%1 is not a folder").arg(folder)};
    const QByteArray payload = Payload(files);
    if (payload.size() > kHandoffMostBytes)
        return Failure{QStringLiteral("the files come to more than %1, more than the running program takes at once")
                           .arg(Megabytes(kHandoffMostBytes))};
    QByteArray message = kMagic;
    message.resize(kHeader);
    qToBigEndian(quint64(payload.size()), message.data() + kMagic.size());
    message += payload;

    const QDeadlineTimer deadline(timeoutMs);
    const auto failed = [](const char* what) {
        return Failure{QString::fromLatin1(what).arg(Failure::FromErrno(errno).text)};
    };
    sockaddr_un address;
    if (!AddressOf(name, address)) {
        errno = ENAMETOOLONG;
        return failed("it does not answer (%1)");
    }
    const Socket socket;
    const int descriptor = socket.descriptor;
    if (descriptor < 0)
        return failed("it does not answer (%1)");
    // A listener whose queue is full takes the connection a little later.
    while (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || deadline.hasExpired())
            return failed("it does not answer (%1)");
        ::usleep(10'000);
    }
    if (!SameUser(descriptor))
        return Failure{QStringLiteral("%1 belongs to another user").arg(name)};
    for (qsizetype at = 0; at < message.size();) {
        if (!WaitFor(descriptor, POLLOUT, deadline) || !WriteAvailable(descriptor, message, at))
            return failed("it did not take them in time (%1)");
    }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kMostAnswer) {
        const bool more = WaitFor(descriptor, POLLIN, deadline) && ReadAvailable(descriptor, answer);
        if (!more && !answer.contains('\n'))
            return failed("it gave no answer in time (%1)");
    }
    const QByteArray line = answer.left(answer.indexOf('\n'));
    if (line == kAccepted)
        return {};
    return Failure{line.startsWith(kRefused)
                       ? QStringLiteral("it refused them: %1").arg(QString::fromUtf8(line.sliced(kRefused.size())))
                       : QStringLiteral("its answer is not understood")};
}
