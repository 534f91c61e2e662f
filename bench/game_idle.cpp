// How much processor time the football game takes while its window is hidden, while it is shown
// and idle (only the die faces turn), and while matches are played back to back. Each figure is
// processor time over wall time measured in this run, so the idle figure reads against the
// animation's.

#include "BenchSupport.h"
#include "game/FrmGame.h"
#include "app/App.h"
#include "shell/Platform.h"
#include "shell/Random.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {
// The platform of an unattended run: no boxes to answer, the pictures in the build folder.
class BenchPlatform final : public Platform {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void playSound(EventSound) override {}
    void stopSound(EventSound) override {}
    NotificationId notify(const NotificationSpec&, std::function<void()>) override { return 0; }
    void closeNotification(NotificationId) override {}
    MsgResult messageBox(const MessageBoxSpec&) override { return MsgResult::Ok; }
    QString inputBox(const InputBoxSpec&) override { return {}; }
    std::optional<QString> openFileDialog(const QString&, const QList<FileFilter>&, int) override { return {}; }
    bool printerDialog(QPrinter&, QWidget*) override { return false; }
    bool printWindow(QWidget&, QPrinter&) override { return false; }
    std::optional<qint64> startProgram(const QString&) override { return {}; }
    void activateProgram(qint64) override {}
    bool previousInstance() override { return false; }
    void endProgram() override {}
    QString programFolder() override { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("..")); }
};

double CpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for the time given; the share of it the processor spent on this process.
double CpuShare(int milliseconds, const std::function<void()>& onEachPass = {})
{
    const double cpu = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    QTimer pass;
    if (onEachPass) {
        QObject::connect(&pass, &QTimer::timeout, onEachPass);
        pass.start(50);
    }
    loop.exec();
    return (CpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0);
}
} // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    WorkingFolder folder; // Football.Dat is made here

    BenchPlatform platform;
    SystemRandom random;
    App app(platform, random);
    FrmGame& game = app.game();
    const auto button = [&game](const char* name) {
        return game.findChild<QPushButton*>(QString::fromLatin1(name));
    };
    button("CmdStart")->click(); // a new team: the team choice
    QLabel* chelsea = game.findChild<QLabel*>(QStringLiteral("Label(6)"));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), chelsea->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, {});
    QCoreApplication::sendEvent(chelsea, &release);
    button("CmdDone")->click();
    button("CmdStart")->click(); // the match day

    constexpr int kMs = 3000;
    game.hide();
    const double hidden = CpuShare(kMs);
    game.show();
    const double idle = CpuShare(kMs);
    int matches = 0;
    const double playing = CpuShare(kMs, [&] {
        if (button("CmdBegin")->isEnabled() && matches < 30) {
            button("CmdBegin")->click();
            ++matches;
        }
    });
    std::printf("game window hidden:          %.4f of one processor\n", hidden);
    std::printf("game window shown, idle:     %.4f of one processor\n", idle);
    std::printf("matches back to back (%2d):   %.4f of one processor\n", matches, playing);
    std::printf("idle / playing:              %.3f\n", playing > 0 ? idle / playing : 0.0);
    return 0;
}
