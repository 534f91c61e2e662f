#pragma once
// The system's requests to end the program, turned into a call on the event loop: SIGTERM (sent
// at logout and shutdown), SIGHUP (the terminal it was started from closed) and SIGINT (Ctrl+C
// there). Without this they would end the program on the spot, and what the user typed since the
// last save would be lost; with it the program ends as its Exit does, saving first. A session
// manager's order to end (its Die, once the logout's save is done) comes as the application's Quit
// event, which would otherwise only close the windows on show, and is taken the same way.

#include <QObject>
#include <functional>
#include <iterator>
#include <signal.h>

class cEndSignals final : public QObject {
public:
    // One at a time: the signals have one handler each.
    explicit cEndSignals(std::function<void()> onEndRequest);
    ~cEndSignals() override;

    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Request();
    void Take();

    std::function<void()> onEndRequest_;
    int pipe_[2] = {-1, -1};
    struct sigaction before_[std::size(kSignals)] = {};
};
