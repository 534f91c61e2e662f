// Every window opens on data files that are damaged (binary junk, odd lengths, zero bytes) without
// a crash and without losing a file; a working folder the program cannot write in ends it with a
// message that names the file and the reason.

#include "support/Controls.h"
#include "support/SmallDisk.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "print/FrmPrint.h"
#include "app/FrmWellcome.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/Controls.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>

using ::testing::ElementsAre;

namespace {
struct DataFile {
    QString name;
    int length; // of a record
};
const DataFile kFiles[] = {{QStringLiteral("Records.Dat"), 2905},
                           {QStringLiteral("Hidden.Dat"), 5025},
                           {QStringLiteral("Clock.Dat"), 75},
                           {QStringLiteral("Planner.Dat"), 3950},
                           {QStringLiteral("Football.Dat"), 300}};

QByteArray Junk(qsizetype size, unsigned seed)
{
    std::mt19937 bytes(seed);
    QByteArray junk(size, Qt::Uninitialized);
    for (char& b : junk)
        b = char(bytes() & 0xFF);
    return junk;
}

// Damaged contents of a file whose records are `length` bytes long.
struct Damage {
    const char* what;
    std::function<QByteArray(int length)> bytes;
};
const Damage kDamages[] = {
    {"empty", [](int) { return QByteArray(); }},
    {"one record of zero bytes", [](int length) { return QByteArray(length, '\0'); }},
    {"a single byte", [](int) { return QByteArray("\xFF"); }},
    {"junk one record long", [](int length) { return Junk(length, 1); }},
    {"junk one byte short of a record", [](int length) { return Junk(length - 1, 2); }},
    {"junk of one record and a half and a byte", [](int length) { return Junk(length + length / 2 + 1, 3); }},
    {"junk of three records and some", [](int length) { return Junk(3 * length + 11, 4); }},
    {"line breaks and blanks", [](int length) { return QByteArray("\r\n \r \n", 6).repeated(length / 6 + 2); }},
};

} // namespace

class BadData : public AppFixture {
protected:
    // Every window, as the welcome screen's first Programs switch creates them, and the clock's
    // timers once, which read the alarms it loaded.
    void openEveryWindow()
    {
        app().wellcome();
        app().rizuzAzuz();
        app().clock();
        app().planner();
        app().finance();
        app().lottery();
        app().print();
        app().game();
        Tick(Control<QTimer>(app().clock(), "TmrAlarmDate"));
        Tick(Control<QTimer>(app().clock(), "Timer1"));
        QCoreApplication::processEvents();
    }

    std::map<QString, QByteArray> files()
    {
        std::map<QString, QByteArray> bytes;
        for (const DataFile& f : kFiles) {
            EXPECT_TRUE(fileExists(f.name)) << f.name.toStdString();
            bytes[f.name] = readFile(f.name);
        }
        return bytes;
    }
};

TEST_F(BadData, EveryWindowOpensOnDamagedFilesAndKeepsThem)
{
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        restart();
        std::map<QString, QByteArray> before;
        for (const DataFile& f : kFiles)
            writeFile(f.name, before[f.name] = damage.bytes(f.length));

        openEveryWindow();
        EXPECT_FALSE(platform.ended);
        EXPECT_TRUE(takeShown().empty()); // nothing to tell: damaged texts are shown as they read
        const std::map<QString, QByteArray> after = files();
        for (const DataFile& f : kFiles) {
            // A load that saved (the planner's week moved on) rewrote the first record alone.
            const QByteArray& was = before[f.name];
            const QByteArray& is = after.at(f.name);
            if (is != was) {
                EXPECT_EQ(is.size(), std::max<qsizetype>(was.size(), f.length)) << f.name.toStdString();
                EXPECT_EQ(is.mid(f.length), was.mid(f.length)) << f.name.toStdString();
            }
        }

        // The next start finds nothing more to mend.
        restart();
        openEveryWindow();
        EXPECT_EQ(files(), after);
        EXPECT_TRUE(takeShown().empty());
    }
}

// A working folder the program cannot write in: the first data file it opens names the problem.
TEST_F(BadData, AReadOnlyWorkingFolderEndsTheStartWithAClearMessage)
{
    struct ReadOnlyFolder {
        const char* what;
        // Makes the folder read-only; false when it cannot be done here.
        std::function<bool(std::optional<SmallDisk>& disk)> make;
        QString reason;
    };
    const QString folder = path(QString());
    const ReadOnlyFolder cases[] = {
        {"no file may be opened",
         [this](std::optional<SmallDisk>&) {
             faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Open; }});
             return true;
         },
         QString::fromLocal8Bit(std::strerror(EACCES))}, // in the user's language, as the system words it
        {"a read-only disk without the files",
         [&](std::optional<SmallDisk>& disk) {
             disk.emplace(folder);
             return disk->mounted() && disk->makeReadOnly();
         },
         QString::fromLocal8Bit(std::strerror(EROFS))},
        {"a read-only disk with the files",
         [&](std::optional<SmallDisk>& disk) {
             disk.emplace(folder);
             if (!disk->mounted())
                 return false;
             for (const DataFile& f : kFiles)
                 writeFile(f.name, Junk(f.length, 5));
             return disk->makeReadOnly();
         },
         QString::fromLocal8Bit(std::strerror(EROFS))},
    };
    for (const ReadOnlyFolder& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        std::optional<SmallDisk> disk;
        if (!c.make(disk)) {
            std::cout << "skipped \"" << c.what << "\": cannot mount a tmpfs here\n";
            continue;
        }
        const std::map<QString, QByteArray> before = [&] {
            std::map<QString, QByteArray> bytes;
            for (const DataFile& f : kFiles)
                if (fileExists(f.name))
                    bytes[f.name] = readFile(f.name);
            return bytes;
        }();
        platform.answerMessage(MsgResult::Ok);
        startUp();
        EXPECT_TRUE(platform.ended);
        EXPECT_FALSE(Control<QTimer>(app().wellcome(), "Timer1").isActive()); // the book is never brought up
        EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!",
                                                    .textHas = {"Records.Dat", c.reason},
                                                    .icon = MsgIcon::Critical})));
        // Nothing was created, changed or lost.
        for (const DataFile& f : kFiles) {
            EXPECT_EQ(fileExists(f.name), before.count(f.name) == 1) << f.name.toStdString();
            if (before.count(f.name)) {
                EXPECT_EQ(readFile(f.name), before.at(f.name)) << f.name.toStdString();
            }
        }
        faults.reset();
        restart(); // the windows close while the disk is still there
    }
}

// Each file the start-up opens, failing alone, is the one the message names.
TEST_F(BadData, TheMessageNamesTheFileThatCannotBeOpened)
{
    for (const QString& name : {QStringLiteral("Records.Dat"), QStringLiteral("Hidden.Dat")}) {
        SCOPED_TRACE(name.toStdString());
        restart();
        faults.emplace(FileFaults::Plan{.fail = [name](FileOp op, const QString& path) { return op == FileOp::Open && path == name; }});
        platform.answerMessage(MsgResult::Ok);
        startUp();
        EXPECT_TRUE(platform.ended);
        EXPECT_THAT(takeShown(),
                    ElementsAre(IsBox({.title = "File Problem!", .textHas = {name, QString::fromLocal8Bit(std::strerror(EACCES))}})));
    }
}

// A read error as the windows load is told, file by file, and what they showed blank for it is
// not stored over the records when they are stored.
TEST_F(BadData, AReadErrorIsToldAndNothingIsWrittenBackForIt)
{
    std::map<QString, QByteArray> before;
    for (const DataFile& f : kFiles)
        writeFile(f.name, before[f.name] = Junk(f.length, 6));
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Read; }});
    for (int i = 0; i < 6; ++i)
        platform.answerMessage(MsgResult::Ok);
    openEveryWindow();
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    std::vector<::testing::Matcher<const ShownBox&>> told;
    // Records.Dat twice: its first record, and the walk for today's alarms.
    for (const char* name : {"Records.Dat", "Records.Dat", "Hidden.Dat", "Clock.Dat", "Planner.Dat", "Football.Dat"})
        told.push_back(IsBox({.title = "File Problem!",
                              .textHas = {QStringLiteral("The data file %1 could not be read: %2.").arg(QLatin1String(name), eio),
                                          "not written back"},
                              .icon = MsgIcon::Critical}));
    EXPECT_THAT(takeShown(), ::testing::UnorderedElementsAreArray(told));

    // The disk reads again: the windows store what they show, as Exit and a finished game do.
    faults.reset();
    EXPECT_TRUE(app().SaveWindows());
    Control<QPushButton>(app().game(), "CmdQuit").click(); // which would store an empty record
    Control<QPushButton>(app().rizuzAzuz(), "CmdDeleteAlarm").click(); // stores the record and the private notes
    EXPECT_TRUE(takeShown().empty());
    EXPECT_EQ(files(), before);
}
