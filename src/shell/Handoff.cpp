#include "Handoff.h"

#include "FolderLock.h"
#include "Result.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/socket.h>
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
Result<uid_t> PeerUser(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (descriptor < 0)
        return Failure::FromErrno(EBADF);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return Failure::FromErrno(errno);
    return credentials.uid;
}

// A peer whose user cannot be told is no peer of the same user.
bool SameUser(const QLocalSocket& socket)
{
    const Result<uid_t> peer = PeerUser(socket.socketDescriptor());
    return peer && *peer == ::getuid();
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

int Remaining(const QDeadlineTimer& deadline) { return int(std::max<qint64>(1, deadline.remainingTime())); }
} // namespace

QString HandoffSocketName(const QString& folder)
{
    const QString key = FolderKey(folder);
    return key.isEmpty() ? QString() : key + QStringLiteral("-handoff");
}

cHandoffServer::cHandoffServer(const QString& folder, Receive receive, int timeoutMs)
    : folder_(folder), receive_(std::move(receive)), timeoutMs_(timeoutMs)
{
    // The socket is the user's alone, as the runtime folder is.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &cHandoffServer::Accept);
}

Result<void> cHandoffServer::Listen()
{
    const QString name = HandoffSocketName(folder_);
    if (name.isEmpty())
        return Failure{QStringLiteral("%1 is not a folder").arg(folder_)};
    // Only the lock's holder listens: a socket already there was left by a run that ended.
    QLocalServer::removeServer(name);
    if (!server_.listen(name))
        return Failure{QStringLiteral("cannot listen on %1: %2").arg(name, server_.errorString())};
    return {};
}

void cHandoffServer::Accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(*socket)) {
            socket->abort();
            continue;
        }
        // A sender that stops halfway is let go, and what it sent is forgotten.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
        timer->start(timeoutMs_);

        struct Reading {
            QByteArray buffer;
            bool answered = false;
        };
        auto reading = std::make_shared<Reading>();
        const auto answer = [socket, timer, reading](const QByteArray& line) {
            reading->answered = true;
            reading->buffer.clear();
            timer->stop();
            socket->write(line + '\n');
            socket->disconnectFromServer(); // once the answer is written
        };
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reading, answer] {
            QByteArray& buffer = reading->buffer;
            if (reading->answered) {
                socket->readAll();
                return;
            }
            buffer += socket->readAll();
            const qsizetype magic = std::min(buffer.size(), kMagic.size());
            if (buffer.first(magic) != kMagic.first(magic))
                return answer(kRefused + "not a hand-over of this program");
            if (buffer.size() < kHeader)
                return;
            const quint64 size = qFromBigEndian<quint64>(buffer.constData() + kMagic.size());
            if (size > quint64(kHandoffMostBytes))
                return answer(kRefused + "the files come to more than " + Megabytes(kHandoffMostBytes).toUtf8());
            if (quint64(buffer.size() - kHeader) < size)
                return;
            Result<QList<ImportSource>> files = quint64(buffer.size() - kHeader) == size
                                                    ? FilesOf(buffer.sliced(kHeader))
                                                    : Failure{QStringLiteral("the message is damaged")};
            if (!files)
                return answer(kRefused + files.failure().text.toUtf8());
            answer(kAccepted);
            // The import may show a box, which runs an event loop of its own: not from within the
            // socket's signal.
            QTimer::singleShot(0, this, [this, files = std::move(*files)] { receive_(files); });
        });
    }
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
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(Remaining(deadline)))
        return Failure{QStringLiteral("it does not answer (%1)").arg(socket.errorString())};
    if (!SameUser(socket))
        return Failure{QStringLiteral("%1 belongs to another user").arg(name)};
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(Remaining(deadline)))
            return Failure{QStringLiteral("it did not take them in time (%1)").arg(socket.errorString())};
    }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kMostAnswer) {
        const bool more = socket.waitForReadyRead(Remaining(deadline));
        answer += socket.readAll();
        if (!more && !answer.contains('\n'))
            return Failure{QStringLiteral("it gave no answer in time (%1)").arg(socket.errorString())};
    }
    const QByteArray line = answer.left(answer.indexOf('\n'));
    if (line == kAccepted)
        return {};
    return Failure{line.startsWith(kRefused)
                       ? QStringLiteral("it refused them: %1").arg(QString::fromUtf8(line.sliced(kRefused.size())))
                       : QStringLiteral("its answer is not understood")};
}
