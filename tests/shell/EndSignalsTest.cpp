// The system's requests to end the program: each signal reaches the event loop as one request, and
// the program then ends as its Exit does.

#include "app/App.h"
#include "planner/FrmPlanner.h"
#include "shell/EndSignals.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>

TEST(EndSignals, EachSignalBecomesARequestOnTheEventLoop)
{
    for (int signal : cEndSignals::kSignals) {
        SCOPED_TRACE(strsignal(signal));
        struct sigaction before = {};
        sigaction(signal, nullptr, &before);
        int requests = 0;
        {
            cEndSignals ending([&] { ++requests; });
            raise(signal);
            raise(signal); // two before the loop comes round are one request
            EXPECT_EQ(requests, 0); // never from inside the handler
            EXPECT_TRUE(QTest::qWaitFor([&] { return requests > 0; }, 5000));
            QTest::qWait(50);
            EXPECT_EQ(requests, 1);
        }
        // Gone, it gives each signal back its earlier handling.
        struct sigaction now = {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, before.sa_handler);
    }
}

using EndedBySystem = AppFixture;

// A logout's SIGTERM stores what was typed and ends; a store that fails keeps the program open.
TEST_F(EndedBySystem, ItSavesAsExitDoesThenEnds)
{
    app().Start();
    cEndSignals ending([&] { app().SaveAndEnd(); });
    app().planner().Text1->setPlainText(QStringLiteral("Ring the plumber"));

    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString& path) {
        return op == FileOp::Write && path == QStringLiteral("Planner.Dat");
    }});
    platform.answerMessage(MsgResult::Ok);
    raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.shown.empty(); }, 5000));
    EXPECT_EQ(platform.shown.front().title, "File Problem!");
    EXPECT_FALSE(platform.ended);

    faults.reset();
    raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform.ended; }, 5000));
    EXPECT_TRUE(readFile(QStringLiteral("Planner.Dat")).contains("Ring the plumber"));
}
