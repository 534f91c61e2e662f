#pragma once
// Code that opens a pipe with no writer waits for good. A test that hands such a pipe to the code
// under test keeps a watchdog while it runs: after ten seconds it opens the pipe's other end again
// and again, so that a wait ends and the test fails on its time instead of hanging. The watchdog
// stops and is joined however the test's scope ends, a failed assertion included.

#include <QFile>
#include <QString>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& pipe)
        : writer_([name = QFile::encodeName(pipe)](std::stop_token stop) {
              for (int tenths = 0; !stop.stop_requested(); ++tenths) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  if (tenths < 100)
                      continue;
                  if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                      ::close(fd);
              }
          })
    {
    }

private:
    std::jthread writer_;
};
