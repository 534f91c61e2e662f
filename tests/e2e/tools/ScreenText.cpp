// Prints what a screen reader finds on screen in the running program, one line per control that is
// showing: its top-level window's title, its place on the screen (x,y,width,height in pixels), its
// role, its accessible name and its text. The end-to-end run reads the windows back through it.
//
// It asks the accessibility bus that the session bus names (org.a11y.Bus), walks every application
// registered there and leaves out whatever is not showing. Tabs and line breaks inside names and
// texts are written as \t, \r and \n, so that each control stays on one line.
//
// With --press WINDOW NAME... it presses a control instead, as a screen reader's user does: in the
// window of that title, the control of the first name, within it the control of the next name,
// and so on; the last one found is pressed (its first action, such as a menu item's "Press"). It
// finds controls that are not showing too, so a menu item is reached without opening its menu,
// where no keyboard or pointer can be driven (a Wayland compositor without input devices).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {
struct Ref {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& out, const Ref& ref)
{
    out.beginStructure();
    out << ref.service << ref.path;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, Ref& ref)
{
    in.beginStructure();
    in >> ref.service >> ref.path;
    in.endStructure();
    return in;
}
} // namespace

Q_DECLARE_METATYPE(Ref)

namespace {
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
constexpr int kStateShowing = 25; // AT-SPI's ATSPI_STATE_SHOWING
constexpr unsigned kCoordsScreen = 0;

class Reader {
public:
    explicit Reader(QDBusConnection bus) : bus_(std::move(bus)) {}

    QList<QVariant> call(const Ref& ref, const QString& interface, const QString& method,
                         const QList<QVariant>& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(ref.service, ref.path.path(), interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus_.call(message, QDBus::Block, 5000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>{};
    }

    QString property(const Ref& ref, const QString& name) const
    {
        const QList<QVariant> reply = call(ref, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                           {kAccessible, name});
        return reply.isEmpty() ? QString() : reply.first().value<QDBusVariant>().variant().toString();
    }

    QList<Ref> children(const Ref& ref) const
    {
        QList<Ref> refs;
        const QList<QVariant> reply = call(ref, kAccessible, QStringLiteral("GetChildren"));
        if (!reply.isEmpty())
            reply.first().value<QDBusArgument>() >> refs;
        return refs;
    }

    bool showing(const Ref& ref) const
    {
        const QList<QVariant> reply = call(ref, kAccessible, QStringLiteral("GetState"));
        if (reply.isEmpty())
            return false;
        QList<uint> words;
        reply.first().value<QDBusArgument>() >> words;
        return words.size() > kStateShowing / 32 && (words[kStateShowing / 32] >> (kStateShowing % 32) & 1u);
    }

    QStringList interfaces(const Ref& ref) const
    {
        const QList<QVariant> reply = call(ref, kAccessible, QStringLiteral("GetInterfaces"));
        return reply.isEmpty() ? QStringList() : reply.first().toStringList();
    }

    QString text(const Ref& ref) const
    {
        const QList<QVariant> reply =
            call(ref, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
        return reply.isEmpty() ? QString() : reply.first().toString();
    }

    QString extents(const Ref& ref) const
    {
        const QList<QVariant> reply = call(ref, QStringLiteral("org.a11y.atspi.Component"),
                                           QStringLiteral("GetExtents"), {QVariant::fromValue(kCoordsScreen)});
        if (reply.isEmpty())
            return QStringLiteral("?");
        int x = 0, y = 0, w = 0, h = 0;
        const QDBusArgument box = reply.first().value<QDBusArgument>();
        box.beginStructure();
        box >> x >> y >> w >> h;
        box.endStructure();
        return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(w).arg(h);
    }

    bool doAction(const Ref& ref, int index) const
    {
        const QList<QVariant> reply =
            call(ref, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index});
        return !reply.isEmpty() && reply.first().toBool();
    }

    QString roleName(const Ref& ref) const
    {
        const QList<QVariant> reply = call(ref, kAccessible, QStringLiteral("GetRoleName"));
        return reply.isEmpty() ? QString() : reply.first().toString();
    }

private:
    QDBusConnection bus_;
};

QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

void Walk(const Reader& reader, const Ref& ref, const QString& window, QTextStream& out)
{
    if (!reader.showing(ref))
        return;
    const QStringList interfaces = reader.interfaces(ref);
    const QString text = interfaces.contains(QStringLiteral("org.a11y.atspi.Text")) ? reader.text(ref) : QString();
    out << OneLine(window) << '\t' << reader.extents(ref) << '\t' << reader.roleName(ref) << '\t'
        << OneLine(reader.property(ref, QStringLiteral("Name"))) << '\t' << OneLine(text) << '\n';
    for (const Ref& child : reader.children(ref))
        Walk(reader, child, window, out);
}

// The first control named `name` within ref, depth first, showing or not.
std::optional<Ref> Find(const Reader& reader, const Ref& ref, const QString& name, int depth = 0)
{
    if (depth > 64)
        return std::nullopt;
    for (const Ref& child : reader.children(ref)) {
        if (reader.property(child, QStringLiteral("Name")) == name)
            return child;
        if (std::optional<Ref> found = Find(reader, child, name, depth + 1))
            return found;
    }
    return std::nullopt;
}

int Press(const Reader& reader, const Ref& registry, const QStringList& path)
{
    for (const Ref& application : reader.children(registry))
        for (const Ref& window : reader.children(application)) {
            if (reader.property(window, QStringLiteral("Name")) != path.first())
                continue;
            Ref control = window;
            for (const QString& name : path.mid(1)) {
                const std::optional<Ref> found = Find(reader, control, name);
                if (!found) {
                    std::fprintf(stderr, "no control \"%s\" in \"%s\"\n", qPrintable(name), qPrintable(path.join(u'/')));
                    return 1;
                }
                control = *found;
            }
            if (!reader.doAction(control, 0)) {
                std::fprintf(stderr, "\"%s\" cannot be pressed\n", qPrintable(path.join(u'/')));
                return 1;
            }
            return 0;
        }
    std::fprintf(stderr, "no window \"%s\"\n", qPrintable(path.first()));
    return 1;
}

QString AccessibilityBusAddress()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    qDBusRegisterMetaType<Ref>();
    qDBusRegisterMetaType<QList<Ref>>();

    const QString address = AccessibilityBusAddress();
    if (address.isEmpty()) {
        std::fprintf(stderr, "no accessibility bus on the session bus\n");
        return 1;
    }
    const QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot reach the accessibility bus at %s\n", qPrintable(address));
        return 1;
    }
    const Reader reader(bus);
    const Ref registry{QStringLiteral("org.a11y.atspi.Registry"),
                       QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    const QStringList arguments = application.arguments().mid(1);
    if (!arguments.isEmpty()) {
        if (arguments.first() != QStringLiteral("--press") || arguments.size() < 3) {
            std::fprintf(stderr, "usage: e2e_screen [--press WINDOW NAME...]\n");
            return 2;
        }
        return Press(reader, registry, arguments.mid(1));
    }
    QTextStream out(stdout);
    for (const Ref& application : reader.children(registry))
        for (const Ref& window : reader.children(application))
            Walk(reader, window, reader.property(window, QStringLiteral("Name")), out);
    return 0;
}
