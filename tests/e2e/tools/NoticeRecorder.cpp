// A notification service for the end-to-end run's own session bus: it takes the name
// org.freedesktop.Notifications and writes every call it receives to a file, one a line, tab
// separated, so that the run can see what the program asked the desktop to show:
//
//   Notify <id> <app name> <icon> <summary> <body> <actions, comma separated> <urgency> <timeout>
//   Close <id>
//
// InvokeAction(id), which no desktop has, lets the run pick a notification's action as a person
// clicking it would: the service says ActionInvoked and takes the notification down.
//
// Usage: e2e_notices <file>. It prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace {
QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}
} // namespace

class NoticeRecorder final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NoticeRecorder(const QString& path) : file_(path) {}
    bool open() { return file_.open(QIODevice::Append | QIODevice::Text); }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        const uint id = replacesId ? replacesId : next_++;
        write({QStringLiteral("Notify"), QString::number(id), appName, icon, summary, body,
               actions.join(QLatin1Char(',')), QString::number(hints.value(QStringLiteral("urgency"), -1).toInt()),
               QString::number(timeout)});
        return id;
    }

    void CloseNotification(uint id)
    {
        write({QStringLiteral("Close"), QString::number(id)});
        emit NotificationClosed(id, 3); // closed by a call to CloseNotification
    }

    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("e2e");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("e2e_notices");
    }

    void InvokeAction(uint id)
    {
        emit ActionInvoked(id, QStringLiteral("default"));
        emit NotificationClosed(id, 2); // dismissed by the user
    }

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    void write(const QStringList& fields)
    {
        QStringList line;
        for (const QString& field : fields)
            line.append(OneLine(field));
        file_.write((line.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
        file_.flush();
    }

    QFile file_;
    uint next_ = 1;
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_notices <file>\n");
        return 2;
    }
    NoticeRecorder recorder(QString::fromLocal8Bit(argv[1]));
    if (!recorder.open()) {
        std::fprintf(stderr, "e2e_notices: cannot write %s\n", argv[1]);
        return 1;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "e2e_notices: cannot own org.freedesktop.Notifications: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "NoticeRecorder.moc"
