#include "EndSignals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Where the handler writes: all it may safely do is one write(2).
volatile sig_atomic_t g_writeEnd = -1;

void OnSignal(int)
{
    const int saved = errno;
    if (g_writeEnd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1); // a full pipe already holds a request
    }
    errno = saved;
}
} // namespace

cEndSignals::cEndSignals(std::function<void()> onEndRequest) : onEndRequest_(std::move(onEndRequest))
{
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default action: the program still ends, unsaved
    g_writeEnd = pipe_[1];
    auto* notifier = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { Take(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &before_[i]);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

cEndSignals::~cEndSignals()
{
    if (pipe_[0] < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &before_[i], nullptr);
    g_writeEnd = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

bool cEndSignals::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return false;
    // The session manager's call is still running: the request joins the signals' on the event
    // loop, where a store that fails can hold the end back with its box.
    Request();
    return true;
}

void cEndSignals::Request()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipe_[1], &byte, 1); // a full pipe already holds a request
}

void cEndSignals::Take()
{
    // Several signals before the loop came round are one request.
    char bytes[64];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    onEndRequest_();
}
