// Each kind of save of each window, stopped halfway by a fault of the disk: the user is told, and
// the next start finds the old record whole.

#include "support/SmallDisk.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "game/FrmGame.h"
#include "planner/FrmPlanner.h"
#include "app/FrmWellcome.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/CalendarClicks.h"
#include "support/Controls.h"
#include "support/Faults.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {
const QString kRecords = QStringLiteral("Records.Dat");

// Opens the address book's private page with its password; the boxes it asks go unrecorded.
void OpenPrivatePage(App& app, ScriptedPlatform& platform)
{
    platform.answerInput(QStringLiteral("password"));
    Control<QAction>(app.rizuzAzuz(), "MnuSecret").trigger();
    platform.shown.clear();
}

// One kind of save: it keeps `file`, and its bytes go first to `written` (the same file, but for
// Delete's rewrite, which builds Records.Tmp).
struct Save {
    const char* name;
    QString file;
    QString written;
    int recordLength;
    // Puts a version of the record (told apart by the mark) into the window, with the answers to
    // the questions the save asks.
    std::function<void(App&, ScriptedPlatform&, const QString& mark)> put;
    // Saves it, as the window's own action does.
    std::function<void(App&, const QString& mark)> save;
    // What the window shows of it after its load.
    std::function<QString(App&)> shown;
};

const Save kSaves[] = {
    {"the address record", kRecords, kRecords, 2905,
     [](App& app, ScriptedPlatform&, const QString& mark) {
         FrmRizuzAzuz& book = app.rizuzAzuz();
         Control<QLineEdit>(book, "TxtLastName").setText(mark);
         Control<QPlainTextEdit>(book, "TxtComments").setPlainText(mark.repeated(200)); // notes over many disk sectors
     },
     [](App& app, const QString&) { app.rizuzAzuz().SaveCurrentRecord(); },
     [](App& app) {
         FrmRizuzAzuz& book = app.rizuzAzuz();
         return Control<QLineEdit>(book, "TxtLastName").text() + Control<QPlainTextEdit>(book, "TxtComments").toPlainText();
     }},
    {"Delete's rewrite", kRecords, QStringLiteral("Records.Tmp"), 2905,
     [](App& app, ScriptedPlatform& platform, const QString& mark) {
         FrmRizuzAzuz& book = app.rizuzAzuz();
         if (mark == QLatin1String("old")) { // three records to delete from
             for (const char* name : {"Ash", "Birch"}) {
                 Control<QLineEdit>(book, "TxtLastName").setText(QString::fromLatin1(name));
                 Control<QPushButton>(book, "CmdNew").click();
             }
             Control<QLineEdit>(book, "TxtLastName").setText(QStringLiteral("Cedar"));
         } else {
             platform.answerMessage(MsgResult::Yes); // "Delete This Record?"
         }
     },
     [](App& app, const QString& mark) {
         if (mark == QLatin1String("old"))
             app.rizuzAzuz().SaveCurrentRecord();
         else
             Control<QPushButton>(app.rizuzAzuz(), "CmdDelete").click(); // record 1, where the book opens
     },
     [](App& app) {
         FrmRizuzAzuz& book = app.rizuzAzuz();
         return Control<QLineEdit>(book, "TxtRecord").text() + Control<QLineEdit>(book, "TxtLastName").text();
     }},
    {"the private notes", QStringLiteral("Hidden.Dat"), QStringLiteral("Hidden.Dat"), 5025,
     // Sealed under the password: the page is opened with it (the first time it is chosen), unless
     // it is open already (Secret on the open page would store it first), the notes typed, and
     // Finished saves them.
     [](App& app, ScriptedPlatform& platform, const QString& mark) {
         QPlainTextEdit& page = Control<QPlainTextEdit>(app.rizuzAzuz(), "TxtSecret");
         if (mark == QLatin1String("old")) {
             platform.answerMessage(MsgResult::Ok); // the reminder
             platform.answerInput(QStringLiteral("password"));
             platform.answerMessage(MsgResult::Ok); // "Your Password Is."
         }
         if (page.isHidden())
             OpenPrivatePage(app, platform);
         page.setPlainText(mark.repeated(400));
     },
     [](App& app, const QString&) { Control<QPushButton>(app.rizuzAzuz(), "CmdDeleteAlarm").click(); },
     [](App& app) {
         OpenPrivatePage(app, static_cast<ScriptedPlatform&>(app.platform));
         return Control<QPlainTextEdit>(app.rizuzAzuz(), "TxtSecret").toPlainText();
     }},
    {"the clock's alarms", QStringLiteral("Clock.Dat"), QStringLiteral("Clock.Dat"), 75,
     // A day picked for the date-and-time alarm, then the programmed clock's list, whose choice
     // stores both.
     [](App& app, ScriptedPlatform&, const QString& mark) {
         FrmClock& clock = app.clock();
         Control<QPushButton>(clock, "Command2").click();
         ClickCalendarDay(Control<cPictureBox>(clock, "PicCalendar"), QDate(2024, 3, mark == QLatin1String("old") ? 16 : 17));
         Control<QPushButton>(clock, "CmdsetAlarm").click();
     },
     [](App& app, const QString& mark) {
         QListWidget& list = Control<QListWidget>(app.clock(), "List1");
         const QString time = mark == QLatin1String("old") ? QStringLiteral("7:5:0:p") : QStringLiteral("8:5:0:p");
         QListWidgetItem* item = list.findItems(time, Qt::MatchExactly).value(0);
         list.setCurrentItem(item);
         emit list.itemClicked(item);
     },
     [](App& app) {
         QString shown;
         for (const char* label : {"LblAlarmDate", "LblAlarmTime", "LblClock"})
             shown += Control<QLabel>(app.clock(), label).text();
         return shown;
     }},
    {"the planner", QStringLiteral("Planner.Dat"), QStringLiteral("Planner.Dat"), 3950,
     [](App& app, ScriptedPlatform&, const QString& mark) {
         Control<QLineEdit>(app.planner(), "Text8").setText(mark + QStringLiteral(" reminder"));
     },
     [](App& app, const QString&) { app.planner().SavePlanner(); },
     [](App& app) { return Control<QLineEdit>(app.planner(), "Text8").text(); }},
    {"the saved season", QStringLiteral("Football.Dat"), QStringLiteral("Football.Dat"), 300,
     // The old record is a new team chosen (Chelsea, with the first season's money); the new one
     // the same team a season later, when the boot room has spent some of the next grant.
     [](App& app, ScriptedPlatform&, const QString& mark) {
         FrmGame& game = app.game();
         Control<QPushButton>(game, "CmdStart").click();
         if (mark == QLatin1String("old"))
             QTest::mouseClick(&Control<QLabel>(game, "Label", 6), Qt::LeftButton);
         else
             Control<QPushButton>(game, "CmdBootRoom").click();
     },
     [](App& app, const QString& mark) {
         Control<QPushButton>(app.game(), mark == QLatin1String("old") ? "CmdDone" : "CmdChange").click();
     },
     [](App& app) { return Control<QLabel>(app.game(), "LblInfo2").text() + Control<QLabel>(app.game(), "LblInfo3").text(); }},
};

enum class Fault { None, CutWrite, CutWriteDiskStaysFull, RenameFails, FullDisk, ReadOnlyFile };

struct FaultCase {
    Fault fault;
    const char* name;
};
const FaultCase kFaults[] = {
    {Fault::None, "without a fault"}, // the new record is kept: the saves do write
    {Fault::CutWrite, "a write that stops halfway"},
    {Fault::CutWriteDiskStaysFull, "a write that stops halfway, its undoing too"},
    {Fault::RenameFails, "a rename that fails"},
    {Fault::FullDisk, "a full disk"},
    {Fault::ReadOnlyFile, "a file made read-only"},
};

struct Case {
    const Save* save;
    const FaultCase* fault;
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.save->name << ", " << c.fault->name; }
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Save& save : kSaves)
        for (const FaultCase& fault : kFaults)
            // Only a save that builds a file beside the old one renames it.
            if (fault.fault != Fault::RenameFails || save.written != save.file)
                cases.push_back({&save, &fault});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = std::string(info.param.save->name) + " " + info.param.fault->name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}
} // namespace

class SaveFaults : public AppFixture, public ::testing::WithParamInterface<Case> {
protected:
    ~SaveFaults() override
    {
        faults.reset();
        restart(); // the windows close while the disk is still there
        disk_.reset();
    }

    // The save's fault, from now on.
    void inject(const Save& save, Fault fault)
    {
        const QString written = save.written;
        const qint64 half = save.recordLength / 2;
        switch (fault) {
        case Fault::None:
            break;
        case Fault::CutWrite:
            faults.emplace(FileFaults::Plan{.writeLimit = NextWriteCutAfter(written, half)});
            break;
        case Fault::CutWriteDiskStaysFull:
            faults.emplace(FileFaults::Plan{.writeLimit = DiskFullAfter(written, half)});
            break;
        case Fault::RenameFails:
            faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Rename; }});
            break;
        case Fault::FullDisk:
            SmallDisk::Fill();
            break;
        case Fault::ReadOnlyFile:
            faults.emplace(FileFaults::Plan{.fail = [file = save.file, written](FileOp op, const QString& path) {
                return (op == FileOp::Open || op == FileOp::Write) && (path == file || path == written);
            }});
            break;
        }
    }

    std::optional<SmallDisk> disk_;
};

TEST_P(SaveFaults, TheUserIsToldAndTheNextStartFindsTheOldRecordWhole)
{
    const Save& save = *GetParam().save;
    const Fault fault = GetParam().fault->fault;
    const bool fails = fault != Fault::None;
    if (fault == Fault::FullDisk) {
        disk_.emplace(path(QString()), "size=256k");
        if (!disk_->mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
    }

    // The old version, saved and loaded again by a new start.
    save.put(app(), platform, QStringLiteral("old"));
    save.save(app(), QStringLiteral("old"));
    ASSERT_TRUE(takeShown().empty());
    restart();
    const QString oldShown = save.shown(app());
    const QByteArray oldBytes = readFile(save.file);
    ASSERT_FALSE(oldBytes.isEmpty());

    save.put(app(), platform, QStringLiteral("new"));
    if (fails)
        platform.answerMessage(MsgResult::Ok);
    inject(save, fault);
    save.save(app(), QStringLiteral("new"));
    const std::vector<ShownBox> boxes = takeShown();
    const bool told = !boxes.empty() && boxes.back().title == QLatin1String("File Problem!");
    EXPECT_EQ(told, fails);
    if (told) {
        EXPECT_THAT(boxes.back(), IsBox({.textHas = {save.file}, .icon = MsgIcon::Critical}));
    }
    if (fault == Fault::CutWriteDiskStaysFull && save.written == save.file) {
        EXPECT_TRUE(fileExists(cRecordFile::journalName(save.file))); // torn, until the next open
    }

    // The next start, on a disk that is still full where it was.
    faults.reset();
    restart();
    if (fails) {
        EXPECT_EQ(save.shown(app()), oldShown);
        EXPECT_EQ(readFile(save.file), oldBytes);
    } else {
        EXPECT_NE(save.shown(app()), oldShown);
        EXPECT_NE(readFile(save.file), oldBytes);
    }
    EXPECT_FALSE(fileExists(cRecordFile::journalName(save.file)));
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Tmp")));
    EXPECT_TRUE(takeShown().empty());
}

INSTANTIATE_TEST_SUITE_P(EachSave, SaveFaults, ::testing::ValuesIn(Cases()), CaseName);

// A save whose undoing failed too leaves its journal for the next open. Should Delete's rewrite
// put a new Records.Dat in place meanwhile, that journal must not be played back onto it.
using WindowSaves = AppFixture;

TEST_F(WindowSaves, DeleteAfterASaveThatCouldNotBeUndoneKeepsEveryOtherRecord)
{
    const auto box = [this](const char* name) -> QLineEdit& { return Control<QLineEdit>(app().rizuzAzuz(), name); };
    for (const char* name : {"Ash", "Birch"}) {
        box("TxtLastName").setText(QString::fromLatin1(name));
        Control<QPushButton>(app().rizuzAzuz(), "CmdNew").click();
    }
    box("TxtLastName").setText(QStringLiteral("Cedar"));
    ASSERT_TRUE(app().rizuzAzuz().SaveCurrentRecord());
    const QByteArray birchAndCedar = readFile(kRecords).mid(2905);
    restart(); // on record 1, Ash

    box("TxtLastName").setText(QStringLiteral("Changed"));
    faults.emplace(FileFaults::Plan{.writeLimit = DiskFullAfter(kRecords, 100)});
    platform.answerMessage(MsgResult::Ok); // "File Problem!"
    EXPECT_FALSE(app().rizuzAzuz().SaveCurrentRecord());
    faults.reset(); // room on the disk again
    ASSERT_TRUE(fileExists(cRecordFile::journalName(kRecords)));

    platform.answerMessage(MsgResult::Yes); // "Delete This Record?"
    Control<QPushButton>(app().rizuzAzuz(), "CmdDelete").click();
    EXPECT_EQ(takeShown().size(), 2u);
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  2");
    EXPECT_EQ(box("TxtLastName").text(), "Birch");
    EXPECT_EQ(readFile(kRecords), birchAndCedar);
    restart();
    EXPECT_EQ(box("TxtLastName").text(), "Birch");
    EXPECT_EQ(readFile(kRecords), birchAndCedar);
    EXPECT_FALSE(fileExists(cRecordFile::journalName(kRecords)));
}

// A journal whose removal is not on the disk yet can come back at a power cut and be played back
// over the save: each save in place makes the folder durable right after it removes its journal.
TEST_F(WindowSaves, EachSaveInPlaceMakesTheRemovalOfItsJournalDurable)
{
    for (const Save& save : kSaves) {
        if (save.written != save.file)
            continue; // Delete's rewrite builds a new file and keeps no journal
        SCOPED_TRACE(save.name);
        restart();
        save.put(app(), platform, QStringLiteral("old"));
        save.save(app(), QStringLiteral("old"));
        restart();
        save.put(app(), platform, QStringLiteral("new"));
        using Step = std::pair<FileOp, QString>;
        std::vector<Step> steps;
        faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& path) {
            steps.emplace_back(op, path);
            return false;
        }});
        save.save(app(), QStringLiteral("new"));
        faults.reset();
        EXPECT_TRUE(takeShown().empty());
        // The journal goes once the record is on the disk; the folder follows at once.
        const Step recordSync{FileOp::Sync, save.file};
        const Step removal{FileOp::Remove, cRecordFile::journalName(save.file)};
        const Step folderSync{FileOp::Sync, QDir::currentPath()};
        const auto synced = std::find(steps.begin(), steps.end(), recordSync);
        const auto removed = std::find(synced, steps.end(), removal);
        ASSERT_NE(removed, steps.end());
        EXPECT_TRUE(removed + 1 != steps.end() && removed[1] == folderSync);
    }
}

// An exit that saves first ends the program only once the save is made: what was typed stays on
// screen until it is stored.
TEST_F(WindowSaves, AnExitWhoseSaveFailsKeepsTheProgramOpenUntilItSaves)
{
    const struct {
        const char* name;
        QString file;
        std::function<void(App&)> type;
        bool asksToQuit;
        std::function<void(App&)> exit;
        std::function<QString(App&)> shown;
    } exits[] = {
        {"the address book's Exit button", kRecords,
         [](App& app) { Control<QLineEdit>(app.rizuzAzuz(), "TxtLastName").setText(QStringLiteral("typed")); },
         false, [](App& app) { Control<QPushButton>(app.rizuzAzuz(), "CmdExit").click(); },
         [](App& app) { return Control<QLineEdit>(app.rizuzAzuz(), "TxtLastName").text(); }},
        {"the planner's Quit", QStringLiteral("Planner.Dat"),
         [](App& app) { Control<QLineEdit>(app.planner(), "Text8").setText(QStringLiteral("typed")); },
         false, [](App& app) { Control<QPushButton>(app.planner(), "CmdExit").click(); },
         [](App& app) { return Control<QLineEdit>(app.planner(), "Text8").text(); }},
        {"the clock's Exit", QStringLiteral("Clock.Dat"),
         // A day picked for the date-and-time alarm is on show, not stored yet.
         [](App& app) {
             Control<QPushButton>(app.clock(), "Command2").click();
             ClickCalendarDay(Control<cPictureBox>(app.clock(), "PicCalendar"), QDate(2024, 3, 16));
         },
         true, [](App& app) { Control<QAction>(app.clock(), "MnuExit").trigger(); },
         [](App& app) { return Control<QLabel>(app.clock(), "LblAlarmDate").text(); }},
        {"the welcome screen's Exit", QStringLiteral("Planner.Dat"),
         [](App& app) { Control<QLineEdit>(app.planner(), "Text8").setText(QStringLiteral("typed")); },
         false, [](App& app) { Control<QAction>(app.wellcome(), "MnuExit").trigger(); },
         [](App& app) { return Control<QLineEdit>(app.planner(), "Text8").text(); }},
        {"the welcome screen's close button", QStringLiteral("Planner.Dat"),
         [](App& app) { Control<QLineEdit>(app.planner(), "Text8").setText(QStringLiteral("typed")); },
         false, [](App& app) { app.wellcome().close(); },
         [](App& app) { return Control<QLineEdit>(app.planner(), "Text8").text(); }},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.name);
        restart();
        e.type(app());
        const QString typed = e.shown(app());
        faults.emplace(FileFaults::Plan{.fail = [file = e.file](FileOp op, const QString& path) { return op == FileOp::Write && path == file; }});
        if (e.asksToQuit)
            platform.answerMessage(MsgResult::Yes); // "Quit?"
        platform.answerMessage(MsgResult::Ok); // "File Problem!"
        e.exit(app());
        faults.reset();
        EXPECT_FALSE(platform.ended);
        const std::vector<ShownBox> boxes = takeShown();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().title, "File Problem!");
        EXPECT_EQ(e.shown(app()), typed);

        if (e.asksToQuit)
            platform.answerMessage(MsgResult::Yes);
        e.exit(app()); // room again
        EXPECT_TRUE(platform.ended);
        takeShown();
        restart();
        EXPECT_EQ(e.shown(app()), typed);
    }
}
