#pragma once
// What the benchmarks share: the median of their runs, a working folder of their own, and for
// those that open windows, Qt's offscreen platform with the program's font substitutes.

#include "shell/Ui.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The middle run: one run slowed by the rest of a shared machine does not move it.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long a piece of work takes, in milliseconds of the steady clock.
inline double Millis(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program (a baseline such as cat or cp) directly, with its output thrown away, and waits
// for it; a benchmark whose baseline cannot run has nothing to compare with, so it stops.
inline void Run(std::vector<const char*> argv)
{
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
}

// A fresh folder, made the working folder, so the data files a benchmark makes are not left
// where it is run. It is deleted at the end.
class WorkingFolder {
public:
    WorkingFolder() : entered_(folder_.isValid() && QDir::setCurrent(folder_.path())) {}
    bool entered() const { return entered_; }

private:
    QTemporaryDir folder_;
    bool entered_;
};

// The application of a benchmark that opens windows: offscreen unless QT_QPA_PLATFORM names
// another platform, with the fonts the windows ask for mapped as the program maps them.
class BenchApplication : public QApplication {
public:
    BenchApplication(int& argc, char** argv) : QApplication(Offscreen(argc), argv) { InstallFontSubstitutes(); }

private:
    static int& Offscreen(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};
