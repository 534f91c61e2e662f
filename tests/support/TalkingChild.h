#pragma once
// A process forked off a test that tells the test how far it got through a pipe: the tests that
// kill a saving or importing process at a chosen moment, and those that need a process of their
// own (another user, a limit on its threads). The child runs its work with the pipe's writing end
// and ends there; the test reads from `said` and closes it.

#include <functional>
#include <sys/types.h>
#include <unistd.h>

struct TalkingChild {
    pid_t pid = -1; // below zero when no process could be made
    int said = -1;  // the pipe's reading end, the test's
};

inline TalkingChild ForkTalkingChild(const std::function<void(int tell)>& work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        work(pipe[1]);
        ::_exit(0);
    }
    ::close(pipe[1]);
    if (pid < 0) {
        ::close(pipe[0]);
        return {};
    }
    return {pid, pipe[0]};
}
