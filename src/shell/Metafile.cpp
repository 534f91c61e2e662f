#include "Metafile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <csignal>
#include <iterator>

#include <sys/resource.h>
#include <unistd.h>

namespace {
using L1 = QLatin1String;

// The SVG of a metafile at the largest size, bitmaps and all, comes nowhere near this.
constexpr qint64 kLargestSvg = 4 * kLargestMetafile;
// libwmf writes a flat list of shapes; Qt draws nested groups by recursion, so deeper nesting is
// refused before it can exhaust the stack.
constexpr int kDeepestSvg = 32;

QString& PlayerPath()
{
    static QString path;
    return path;
}

// Runs in the player's process between fork and exec: nothing here may allocate or lock. The
// player gets a process group of its own, so that the deadline kills whatever it started too, and
// leaves no core file in the user's folder when a limit ends it.
void LimitPlayer()
{
    setpgid(0, 0);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
    const rlimit processor{kMetafileProcessorSeconds, kMetafileProcessorSeconds + 1};
    setrlimit(RLIMIT_CPU, &processor);
    if (kMetafileMemoryLimited) {
        const rlimit memory{rlim_t(kMetafileMemoryBytes), rlim_t(kMetafileMemoryBytes)};
        setrlimit(RLIMIT_AS, &memory);
    }
}

void KillPlayer(QProcess& player)
{
    if (player.processId() > 0)
        ::kill(-pid_t(player.processId()), SIGKILL);
    player.kill();
}

// Whether the process is at work, running or waiting for the disk, rather than asleep waiting on
// something that may never come; from its state in /proc.
bool AtWork(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.read(512);
    const qsizetype nameEnd = line.lastIndexOf(')'); // the name may hold blanks and brackets
    if (nameEnd < 0 || nameEnd + 2 >= line.size())
        return false;
    const char state = line.at(nameEnd + 2);
    return state == 'R' || state == 'D';
}

MetafilePlay::Outcome OutcomeOf(const QProcess& player)
{
    using Outcome = MetafilePlay::Outcome;
    if (player.exitStatus() == QProcess::CrashExit) // the exit code is the signal's number
        return player.exitCode() == SIGXCPU || player.exitCode() == SIGKILL ? Outcome::TimedOut : Outcome::Failed;
    if (player.exitCode() == 0)
        return Outcome::Played;
    return player.exitCode() == kMetafileNotPlayable ? Outcome::NotPlayable : Outcome::Failed;
}

// The elements and attributes libwmf's SVG draws with; everything else is left out or refused.
bool Allowed(QStringView name, std::initializer_list<QLatin1String> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
bool AllowedElement(QStringView name)
{
    return Allowed(name, {L1("svg"), L1("g"), L1("rect"), L1("ellipse"), L1("circle"), L1("line"), L1("polyline"),
                          L1("polygon"), L1("path"), L1("text"), L1("tspan"), L1("image")});
}
bool AllowedAttribute(QStringView name)
{
    return Allowed(name, {L1("x"), L1("y"), L1("width"), L1("height"), L1("rx"), L1("ry"), L1("cx"), L1("cy"), L1("r"),
                          L1("x1"), L1("y1"), L1("x2"), L1("y2"), L1("points"), L1("d"), L1("style"), L1("transform"),
                          L1("viewBox")});
}

// An image's reference, rewritten, when it is an inline PNG; empty otherwise. Qt reads an inline
// image by what its bytes are, not by the type the reference names, so the bytes must be a PNG's.
QString InlinePng(QStringView reference)
{
    const QLatin1String kPrefix("data:image/png;base64,");
    if (!reference.startsWith(kPrefix))
        return {};
    QByteArray base64 = reference.mid(kPrefix.size()).toLatin1();
    base64.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }); // libwmf breaks lines
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !decoded.decoded.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    return kPrefix + QString::fromLatin1(decoded.decoded.toBase64());
}
} // namespace

QString MetafilePlayer()
{
    if (!PlayerPath().isEmpty())
        return PlayerPath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tolva-metafile");
}

void SetMetafilePlayer(const QString& path) { PlayerPath() = path; }

MetafilePlay PlayMetafile(const QByteArray& bytes)
{
    MetafilePlay play;
    QDeadlineTimer deadline(qint64(kMetafileSeconds) * 1000);
    const QDeadlineTimer longest(qint64(kMetafileLongestSeconds) * 1000);
    QProcess player;
    player.setProgram(MetafilePlayer());
    player.setWorkingDirectory(QStringLiteral("/"));
    player.setChildProcessModifier(&LimitPlayer);
    bool tooLong = false;
    QObject::connect(&player, &QProcess::readyReadStandardOutput, [&] {
        if (!tooLong && player.bytesAvailable() > kLargestSvg) {
            tooLong = true;
            KillPlayer(player);
        }
    });
    player.start(QIODevice::ReadWrite);
    if (!player.waitForStarted(int(deadline.remainingTime())))
        return play;
    player.write(bytes);
    player.closeWriteChannel();
    while (player.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            if (longest.hasExpired() || !AtWork(player.processId()))
                break;
            deadline = QDeadlineTimer(250);
        }
        player.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    if (player.state() != QProcess::NotRunning) {
        KillPlayer(player);
        player.waitForFinished();
        play.outcome = MetafilePlay::Outcome::TimedOut;
        return play;
    }
    play.errors = player.readAllStandardError();
    play.outcome = tooLong ? MetafilePlay::Outcome::Failed : OutcomeOf(player);
    if (play.outcome == MetafilePlay::Outcome::Played)
        play.svg = player.readAllStandardOutput();
    return play;
}

QByteArray SafeSvg(const QByteArray& svg)
{
    QXmlStreamReader reader(svg);
    // libwmf names xlink:href without declaring the prefix; the names are taken as written.
    reader.setNamespaceProcessing(false);
    QByteArray safe;
    QXmlStreamWriter writer(&safe);
    writer.writeStartDocument();
    QList<QString> open; // the elements open at this point, outermost first
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        switch (reader.tokenType()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty() || !reader.notationDeclarations().isEmpty())
                return {};
            break;
        case QXmlStreamReader::EntityReference: return {};
        case QXmlStreamReader::StartElement: {
            const QString name = reader.qualifiedName().toString();
            if (!AllowedElement(name) || (open.isEmpty() != (name == L1("svg"))) || open.size() >= kDeepestSvg)
                return {};
            writer.writeStartElement(name);
            if (open.isEmpty()) {
                writer.writeAttribute(L1("xmlns"), L1("http://www.w3.org/2000/svg"));
                writer.writeAttribute(L1("xmlns:xlink"), L1("http://www.w3.org/1999/xlink"));
            }
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QStringView attributeName = attribute.qualifiedName();
                if (attributeName == L1("xlink:href") || attributeName == L1("href")) {
                    const QString png = name == L1("image") ? InlinePng(attribute.value()) : QString();
                    if (png.isEmpty())
                        return {};
                    writer.writeAttribute(L1("xlink:href"), png);
                } else if (AllowedAttribute(attributeName)) {
                    // A style's url() could name something outside the picture; CSS escapes could hide one.
                    if (attribute.value().contains(L1("url("), Qt::CaseInsensitive) || attribute.value().contains(u'\\'))
                        return {};
                    writer.writeAttribute(attributeName.toString(), attribute.value().toString());
                }
            }
            open.append(name);
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!open.isEmpty() && (open.last() == L1("text") || open.last() == L1("tspan")))
                writer.writeCharacters(reader.text().toString());
            break;
        default: break; // the declaration, comments, processing instructions
        }
    }
    if (reader.hasError() || !open.isEmpty())
        return {};
    writer.writeEndDocument();
    return safe;
}

QImage MetafileImage(const QByteArray& bytes)
{
    // The player checks again before it plays; checked here, a damaged file costs no process.
    if (!MetafileSound(bytes))
        return {};
    const MetafilePlay play = PlayMetafile(bytes);
    return play.outcome == MetafilePlay::Outcome::Played ? SvgPicture(play.svg) : QImage();
}

QImage SvgPicture(const QByteArray& played)
{
    const QByteArray svg = SafeSvg(played);
    if (svg.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    const QSizeF size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return {};
    const double scale = kMetafileSide / std::max(size.width(), size.height());
    QImage image(QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
