// The system's requests to end the program: each signal reaches the event loop as one request, and
// the program then ends as its Exit does.

#include "addressbook/AddressRecord.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "app/App.h"
#include "app/FrmWellcome.h"
#include "planner/FrmPlanner.h"
#include "shell/EndSignals.h"
#include "shell/FolderLock.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Faults.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <utility>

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

// A session manager's order to end (its Die, after the save of a logout) reaches the program as
// the application's Quit event. Left to Qt, it closes every window on show, and a window that
// refuses (all but the welcome screen do) keeps the program running after the logout.
TEST(EndSignals, TheApplicationsQuitIsARequestOnTheEventLoop)
{
    int requests = 0;
    cEndSignals ending([&] { ++requests; });
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(requests, 0); // never from inside the manager's call
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(requests, 1);
}

using EndedBySystem = AppFixture;

// A logout's SIGTERM stores what was typed and ends; a store that fails keeps the program open.
TEST_F(EndedBySystem, ItSavesAsExitDoesThenEnds)
{
    app().Start();
    cEndSignals ending([&] { app().SaveAndEnd(); });
    Control<QPlainTextEdit>(app().planner(), "Text1").setPlainText(QStringLiteral("Ring the plumber"));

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

namespace {
// A journal that belongs to another file, left beside Records.Dat: the book's load sets it aside
// and says so in a box, before record 1 is on screen.
void LeaveAForeignJournalBesideTheRecords()
{
    const QString other = QStringLiteral("Other.Dat");
    {
        cRecordFile file;
        ASSERT_TRUE(file.open(other, 10));
        ASSERT_TRUE(file.write(1, QByteArray("oldoldold1oldoldold2")));
        FileFaults full({.writeLimit = DiskFullAfter(other, 4)});
        ASSERT_FALSE(file.write(1, QByteArray("newnewnew1")));
    }
    ASSERT_TRUE(QFile::rename(cRecordFile::journalName(other), cRecordFile::journalName(QStringLiteral("Records.Dat"))));
}
} // namespace

// The session manager's end with the welcome screen hidden (Options, Blanker Off!) and the
// address book on show: the program stores and ends as Exit does, and no window's own close runs.
TEST_F(EndedBySystem, TheSessionManagersEndEndsWhateverIsOnShow)
{
    startUp();
    cEndSignals ending([&] { app().SaveAndEnd(); });
    Control<QAction>(app().wellcome(), "MnuBlanker").trigger();
    Control<QPlainTextEdit>(app().planner(), "Text1").setPlainText(QStringLiteral("Ring the plumber"));
    app().rizuzAzuz().show();
    ASSERT_FALSE(app().wellcome().isVisible());
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform.ended; }, 5000));
    EXPECT_TRUE(readFile(QStringLiteral("Planner.Dat")).contains("Ring the plumber"));
    EXPECT_TRUE(takeShown().empty());
}

// A store while a box of the start-up stands, before any window has loaded, writes no data file:
// the book's boxes are still empty, and storing them would blank record 1.
TEST_F(EndedBySystem, NothingIsStoredBeforeAnyWindowHasLoaded)
{
    const QStringList dataFiles = {QStringLiteral("Records.Dat"), QStringLiteral("Hidden.Dat"),
                                   QStringLiteral("Planner.Dat"), QStringLiteral("Clock.Dat")};
    const auto snapshot = [&] {
        QStringList files;
        for (const QString& name : dataFiles)
            files.append(fileExists(name) ? QString::fromLatin1(readFile(name).toHex()) : QStringLiteral("none"));
        return files;
    };
    const auto raiseAndWait = [this](int signal) {
        return [this, signal] {
            raise(signal);
            EXPECT_TRUE(QTest::qWaitFor([&] { return app().ended(); }, 5000)) << strsignal(signal);
        };
    };
    const struct {
        const char* path;
        std::function<void()> store;
        bool ends;
    } paths[] = {
        {"the welcome screen's Exit", [this] { Control<QAction>(app().wellcome(), "MnuExit").trigger(); }, true},
        {"SIGTERM", raiseAndWait(SIGTERM), true},
        {"SIGINT", raiseAndWait(SIGINT), true},
        {"SIGHUP", raiseAndWait(SIGHUP), true},
        {"the session manager's save", [this] { EXPECT_TRUE(app().StoreForEnd()); }, false},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        restart();
        for (const QString& name : dataFiles)
            QFile::remove(path(name));
        writeFile(QStringLiteral("Records.Dat"), AddressRecord{.LastName = QStringLiteral("Birch")}.Encode() +
                                                     AddressRecord{.LastName = QStringLiteral("Cedar")}.Encode());
        LeaveAForeignJournalBesideTheRecords();
        QFile::remove(path(QStringLiteral("Other.Dat")));
        const QStringList before = snapshot();

        cEndSignals ending([&] { app().SaveAndEnd(); });
        QStringList underTheBox;
        bool stored = false;
        platform.whileBoxOpen = [&] {
            if (std::exchange(stored, true))
                return;
            p.store();
            underTheBox = snapshot();
        };
        platform.answerMessage(MsgResult::Ok); // the journal set aside
        startUp();
        platform.whileBoxOpen = nullptr;
        ASSERT_EQ(takeShown().size(), 1u);
        EXPECT_EQ(underTheBox, before);
        EXPECT_EQ(app().ended(), p.ends);
        if (p.ends) // nothing of the load runs on once the program has ended
            EXPECT_EQ(snapshot(), before);
        else
            EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), QByteArray::fromHex(before.front().toLatin1()));
    }
}

// A terminal command at work on the data folder as the program starts (an export into a pipe waits
// on its reader as long as that takes): the windows wait for the folder with the event loop
// turning, so that an end request still ends the program, and then no window loads or opens a file.
TEST_F(EndedBySystem, AnEndWhileACommandHoldsTheFolderEndsWithoutOpeningIt)
{
    writeFile(QStringLiteral("Records.Dat"), AddressRecord{.LastName = QStringLiteral("Birch")}.Encode());
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));
    cFolderLock command(QDir::currentPath());
    ASSERT_EQ(command.TakeForCommand(), cFolderLock::Take::Taken);
    cFolderLock windows(QDir::currentPath());
    std::optional<bool> held;
    app().HoldDataFolderWith([&](const App::KeepWaiting& keepWaiting) { held = windows.HoldForWindows(keepWaiting); });
    cEndSignals ending([&] { app().SaveAndEnd(); });
    app().Start();
    Control<QTimer>(app().wellcome(), "Timer1").start(3'600'000);
    QTimer::singleShot(300, [] { raise(SIGTERM); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().ended(); }, 10000)) << "the end request was not answered";
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.has_value(); }, 5000));
    EXPECT_FALSE(*held);
    EXPECT_FALSE(app().rizuzAzuz().loaded());
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
    EXPECT_FALSE(fileExists(QStringLiteral("Hidden.Dat")));
    EXPECT_TRUE(takeShown().empty());
}

// A second request while the box of a failed store stands (Ctrl+C pressed again, a session
// manager that repeats its SIGTERM) is the request being answered: no second store under the box,
// no second box over it.
TEST_F(EndedBySystem, ARequestUnderTheBoxOfAFailedStoreIsTheSameRequest)
{
    app().Start();
    cEndSignals ending([&] { app().SaveAndEnd(); });
    Control<QPlainTextEdit>(app().planner(), "Text1").setPlainText(QStringLiteral("Ring the plumber"));
    int plannerWrites = 0;
    faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& path) {
        const bool planner = op == FileOp::Write && path == QStringLiteral("Planner.Dat");
        plannerWrites += planner;
        return planner;
    }});
    bool again = true;
    platform.whileBoxOpen = [&] {
        if (!std::exchange(again, false))
            return;
        raise(SIGINT);
        QTest::qWait(100);
    };
    platform.answerMessage(MsgResult::Ok);
    raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.shown.empty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(platform.shown.size(), 1u);
    EXPECT_EQ(plannerWrites, 1);
    EXPECT_FALSE(platform.ended);
}

// An end that comes under a box (a logout while the user answers one) stores the windows and is
// the last write: every box returns at once after the end, and the handler that asked goes on
// from there, but writes nothing more. Here the box that shows a password just chosen: the save
// that would follow it leaves Hidden.Dat as the end found it.
TEST_F(EndedBySystem, AHandlerWhoseBoxOutlivesTheEndWritesNothingMore)
{
    startUp();
    cEndSignals ending([&] { app().SaveAndEnd(); });
    int messages = 0;
    platform.whileBoxOpen = [&] {
        if (++messages != 2) // the box "Your Password Is."
            return;
        raise(SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return platform.ended; }, 5000));
    };
    platform.answerMessage(MsgResult::Ok); // the reminder
    platform.answerInput(QStringLiteral("Open Sesame"));
    platform.answerMessage(MsgResult::Ok);
    Control<QAction>(app().rizuzAzuz(), "MnuSecret").trigger();
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")).size(), 0);
    EXPECT_EQ(takeShown().size(), 3u); // the reminder, the choice and the password: no tries after the end
}
