// Opening the programmed clock's time list: a day of 1440 times appended at once and the list
// painted. The figure is printed beside a baseline measured in the same run (appending the same
// 1440 texts to a QStringList), so it can be compared across machines.
//
//   bench_ClockLists [runs]

#include "BenchSupport.h"
#include "clock/AlarmMoments.h"
#include "clock/FrmClock.h"
#include "app/App.h"
#include "shell/QtPlatform.h"
#include "shell/Random.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
double Milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }
} // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    WorkingFolder folder; // Clock.Dat is made here
    QtPlatform platform;
    SystemRandom random;
    App app(platform, random);
    FrmClock& clock = app.clock();
    clock.show();
    QApplication::processEvents();
    // The list and the menu entry that opens it, by the names the clock gives them.
    QListWidget* list1 = clock.findChild<QListWidget*>(QStringLiteral("List1"));
    QAction* program = clock.findChild<QAction*>(QStringLiteral("MnuProgram"));
    if (!list1 || !program)
        return 1;

    const QStringList texts = ListItems(QTime::currentTime(), 1440);
    std::vector<double> opening, formatting, baseline;
    qsizetype sink = 0;
    for (int run = 0; run < runs; ++run) {
        list1->clear();
        list1->hide();
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        program->trigger();
        QApplication::processEvents(); // the list is laid out and painted
        opening.push_back(Milliseconds(timer));

        timer.restart();
        sink += ListItems(QTime::currentTime(), 1440).size();
        formatting.push_back(Milliseconds(timer));

        timer.restart();
        QStringList appended;
        for (const QString& text : texts)
            appended.append(text);
        sink += appended.size();
        baseline.push_back(Milliseconds(timer));
    }

    const double open = Median(opening);
    const double base = Median(baseline);
    std::printf("runs: %d (medians), list items after the last opening: %d\n", runs, int(list1->count()));
    std::printf("baseline: append 1440 texts to a QStringList   %8.4f ms\n", base);
    std::printf("making the 1440 list texts                    %8.4f ms  (%6.1f x baseline)\n", Median(formatting),
                Median(formatting) / base);
    std::printf("opening List1 (1440 items, laid out, painted) %8.4f ms  (%6.1f x baseline, %.1f%% of a 16 ms frame)\n",
                open, open / base, 100 * open / 16.0);
    return sink > 0 ? 0 : 1;
}
