// The program's data files as its windows keep them: each file the user's own, the journal set
// aside told at start-up, a planted link or a file that is not the user's refused with its reason.
#include "addressbook/FrmRizuzAzuz.h"
#include "addressbook/HiddenPassword.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Boxes.h"
#include "support/Faults.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
using DataFiles = AppFixture;

const QString kTest = QStringLiteral("Test.Dat");

// Hands a file or a link over to another user, as someone else's would be. Only root can give a
// file away: elsewhere the case cannot be made and is skipped.
bool GiveAway(const QString& path)
{
    return ::geteuid() == 0 && ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}
} // namespace

TEST_F(DataFiles, EveryFileOfTheProgramIsItsOwnersAlone)
{
    const mode_t umaskBefore = ::umask(022);
    // The five data files, created by their windows.
    app().rizuzAzuz();
    app().clock();
    app().planner();
    app().game();
    for (const char* name : {"Records.Dat", "Hidden.Dat", "Clock.Dat", "Planner.Dat", "Football.Dat"})
        EXPECT_EQ(ModeOf(QString::fromLatin1(name)) & 0777, 0600u) << name;

    // A journal, seen while it stands (just before it is removed), and Records.Tmp.
    mode_t journalMode = 0;
    faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& path) {
        if (op == FileOp::Remove && path == cRecordFile::journalName(kTest))
            journalMode = ModeOf(path);
        return false;
    }});
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    ASSERT_TRUE(file.write(1, QByteArray("0123456789")));
    EXPECT_EQ(journalMode & 0777, 0600u);
    cRecordFile tmp;
    ASSERT_TRUE(tmp.open(QStringLiteral("Records.Tmp"), 10, cRecordFile::Durability::Scratch));
    EXPECT_EQ(ModeOf(QStringLiteral("Records.Tmp")) & 0777, 0600u);

    // A file an older version left readable by everyone is made private when it is opened.
    writeFile(QStringLiteral("Old.Dat"), QByteArray("0123456789"));
    QFile::setPermissions(path(QStringLiteral("Old.Dat")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                              QFile::ReadOther);
    ASSERT_EQ(ModeOf(QStringLiteral("Old.Dat")) & 0777, 0644u);
    cRecordFile old;
    ASSERT_TRUE(old.open(QStringLiteral("Old.Dat"), 10));
    EXPECT_EQ(ModeOf(QStringLiteral("Old.Dat")) & 0777, 0600u);
    EXPECT_EQ(readFile(QStringLiteral("Old.Dat")), QByteArray("0123456789"));
    ::umask(umaskBefore);
}

// The user is told once, at the start, what was kept and where the journal lies.
TEST_F(DataFiles, TheUserIsToldOfAJournalSetAside)
{
    LeaveACrashJournal(QStringLiteral("Other.Dat"));
    const QByteArray records = QByteArray(2905 * 5, 'r');
    writeFile(QStringLiteral("Records.Dat"), records);
    ASSERT_TRUE(QFile::rename(cRecordFile::journalName(QStringLiteral("Other.Dat")),
                              cRecordFile::journalName(QStringLiteral("Records.Dat"))));
    platform.answerMessage(MsgResult::Ok);
    app().rizuzAzuz();
    EXPECT_THAT(takeShown(), ::testing::ElementsAre(IsBox(
                                 {.title = "File Problem!",
                                  .textHas = {"Records.Dat is kept exactly as it was", "Records.Dat-journal.set-aside"},
                                  .icon = MsgIcon::Exclamation})));
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), records);
    restart();
    app().rizuzAzuz(); // no box a second time
    EXPECT_TRUE(takeShown().empty());
}

// The box comes as the address book loads behind the drawn backdrop. While it waits for the user,
// the tick that brings the book up is held back, so a book still loading never comes up; it comes
// up once the box is answered.
TEST_F(DataFiles, ABoxWhileTheBookLoadsHoldsBackItsShowing)
{
    LeaveACrashJournal(QStringLiteral("Other.Dat"));
    ASSERT_TRUE(QFile::rename(cRecordFile::journalName(QStringLiteral("Other.Dat")),
                              cRecordFile::journalName(QStringLiteral("Records.Dat"))));
    platform.answerMessage(MsgResult::Ok);
    bool bookShownUnderTheBox = true;
    platform.whileBoxOpen = [&] {
        QTest::qWait(300); // three ticks' time
        bookShownUnderTheBox = app().rizuzAzuz().isVisible();
    };
    app().Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return app().hasAddressBook() && app().rizuzAzuz().isVisible(); }, 5000));
    platform.whileBoxOpen = nullptr;
    EXPECT_EQ(takeShown().size(), 1u);
    EXPECT_FALSE(bookShownUnderTheBox);
}

// The saves of the address book with a link placed under their scratch file's name between its
// removal and its creation, as someone who can write into the folder may: each save fails with
// the box, and neither the file outside nor the data file changes.
TEST_F(DataFiles, ASaveMetByAPlantedLinkFailsAndChangesNothing)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    const struct {
        const char* what;
        QString scratch;
        QString file;
        std::function<void(FrmRizuzAzuz&, ScriptedPlatform&)> save;
    } saves[] = {
        {"New", cRecordFile::journalName(QStringLiteral("Records.Dat")), QStringLiteral("Records.Dat"),
         [](FrmRizuzAzuz& b, ScriptedPlatform& platform) {
             Control<QLineEdit>(b, "TxtLastName").setText(QStringLiteral("Smith"));
             platform.answerMessage(MsgResult::Ok); // "File Problem!"
             Control<QPushButton>(b, "CmdNew").click();
         }},
        {"Finished", cRecordFile::journalName(QStringLiteral("Hidden.Dat")), QStringLiteral("Hidden.Dat"),
         [](FrmRizuzAzuz& b, ScriptedPlatform& platform) {
             platform.answerInput(QStringLiteral("pw"));
             Control<QAction>(b, "MnuSecret").trigger();
             Control<QPlainTextEdit>(b, "TxtSecret").setPlainText(QStringLiteral("new private notes"));
             platform.answerMessage(MsgResult::Ok);
             Control<QPushButton>(b, "CmdDeleteAlarm").click();
         }},
        {"Delete", QStringLiteral("Records.Tmp"), QStringLiteral("Records.Dat"),
         [](FrmRizuzAzuz& b, ScriptedPlatform& platform) {
             platform.answerMessage(MsgResult::Yes);
             platform.answerMessage(MsgResult::Ok);
             Control<QPushButton>(b, "CmdDelete").click();
         }},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.what);
        restart();
        writeFile(QStringLiteral("Records.Dat"), QByteArray(2905, 'a') + QByteArray(2905, 'b'));
        {
            const HeldPassword held(QStringLiteral("pw"));
            writeFile(QStringLiteral("Hidden.Dat"),
                      SealHidden(held, EncodeRecord({QStringLiteral("old notes")}, FieldWidths(kHiddenWidths).last(1))).value());
        }
        {
            QFile f(outside);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("outside");
        }
        FrmRizuzAzuz& b = app().rizuzAzuz();
        const QByteArray before = readFile(c.file);
        faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& path) {
            if (op == FileOp::Open && path == c.scratch)
                Plant(outside, path);
            return false;
        }});
        c.save(b, platform);
        faults.reset();
        const std::vector<ShownBox> boxes = takeShown();
        ASSERT_FALSE(boxes.empty());
        EXPECT_THAT(boxes.back(), IsBox({.title = "File Problem!", .textHas = {c.file}, .icon = MsgIcon::Critical}));
        EXPECT_EQ(readFile(c.file), before);
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("outside"));
        ::unlink(QFile::encodeName(c.scratch).constData());
    }
}

// Whatever stands under a data file's name that is not an ordinary file of the user's, reached
// through no link but the user's own, is refused when the book opens: the box names the true
// reason, nothing is created or changed anywhere, and the program ends so that no data goes astray.
TEST_F(DataFiles, WhatIsNotTheUsersOwnFileIsRefusedWithItsReason)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("book.dat"));
    const QByteArray theirs = QByteArray(2905, 't');
    const struct {
        const char* what;
        // Puts the thing under the name Records.Dat; false when it cannot be made here.
        std::function<bool()> make;
        QString reason;
        bool targetExists;
    } cases[] = {
        {"a pipe", [] { return ::mkfifo("Records.Dat", 0600) == 0; }, QStringLiteral("it is a pipe"), false},
        {"a device", [] { return ::mknod("Records.Dat", S_IFCHR | 0600, makedev(1, 3)) == 0; },
         QStringLiteral("it is a device"), false},
        {"another user's file, writable by all",
         [&] {
             writeFile(QStringLiteral("Records.Dat"), theirs);
             ::chmod("Records.Dat", 0666);
             return GiveAway(path(QStringLiteral("Records.Dat")));
         },
         QStringLiteral("the file belongs to another user (number 65534)"), false},
        {"another user's link to a book of the user's",
         [&] {
             QFile f(target);
             f.open(QIODevice::WriteOnly);
             f.write(theirs);
             f.close();
             Plant(target, QStringLiteral("Records.Dat"));
             return GiveAway(path(QStringLiteral("Records.Dat")));
         },
         QStringLiteral("the link Records.Dat belongs to another user (number 65534)"), true},
        {"another user's link that leads nowhere",
         [&] {
             Plant(target, QStringLiteral("Records.Dat"));
             return GiveAway(path(QStringLiteral("Records.Dat")));
         },
         QStringLiteral("the link Records.Dat belongs to another user"), false},
        {"the user's own link that leads nowhere",
         [&] {
             Plant(target, QStringLiteral("Records.Dat"));
             return true;
         },
         QStringLiteral("it is a link to %1, where no file is, and the program makes no file through a link").arg(target),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        QFile::remove(target);
        ::unlink("Records.Dat");
        if (!c.make()) {
            std::cout << "skipped \"" << c.what << "\": only root can make it\n";
            continue;
        }
        // Reading a pipe would wait for a writer.
        const bool pipe = S_ISFIFO(ModeOf(QStringLiteral("Records.Dat")));
        const QByteArray before = pipe ? QByteArray() : readFile(QStringLiteral("Records.Dat"));
        platform.answerMessage(MsgResult::Ok);
        startUp();
        EXPECT_TRUE(platform.ended);
        const std::vector<ShownBox> boxes = takeShown();
        EXPECT_THAT(boxes, ::testing::ElementsAre(IsBox(
                               {.title = "File Problem!", .textHas = {"Records.Dat", c.reason}, .icon = MsgIcon::Critical})));
        // No reason left over from an earlier operation.
        for (const ShownBox& box : boxes)
            EXPECT_FALSE(box.text.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << box.text.toStdString();
        EXPECT_EQ(QFile::exists(target), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(QFile(target).size(), theirs.size());
        }
        if (!pipe) {
            EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
        }
        EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Records.Dat"))));
        restart();
    }
}
