#pragma once
// What the benchmarks share: the median of their runs, a working folder of their own, and for
// those that open windows, Qt's offscreen platform with the program's font substitutes.

#include "shell/Ui.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

// The middle run: one run slowed by the rest of a shared machine does not move it.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
