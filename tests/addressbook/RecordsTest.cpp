// Address records: the file, the record number display, New, Next, Previous, Delete and Search,
// with the boxes they show and the bytes they leave in Records.Dat.
#include "BookFixture.h"

#include "shell/Codepage.h"
#include "support/Faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

using ::testing::_;
using ::testing::ElementsAre;

namespace {
AddressRecord Named(const QString& last, const QString& first = QString())
{
    AddressRecord r;
    r.LastName = last;
    r.FirstName = first;
    return r;
}
} // namespace

TEST_F(BookTest, FirstStartWithoutAFileShowsOneEmptyRecordAndRefusesBothEnds)
{
    book();
    EXPECT_TRUE(fileExists(QStringLiteral("Records.Dat")));
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), 0);
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("Records.Dat"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  1");
    EXPECT_TRUE(box("TxtLastName").text().isEmpty());

    box("TxtLastName").setText(QStringLiteral("Typed"));
    platform.answerMessage(MsgResult::Ok);
    click("CmdNext");
    expectBox(QStringLiteral("Message!"), QStringLiteral("End Of File!"), MsgIcon::Critical);
    EXPECT_EQ(platform.beeps(), 2);
    platform.answerMessage(MsgResult::Ok);
    click("CmdPrevious");
    expectBox(QStringLiteral("Message!"), QStringLiteral("Beginning Of File!"), MsgIcon::Exclamation);
    EXPECT_EQ(platform.beeps(), 4);
    // Refused moves save nothing and keep the screen.
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), 0);
    EXPECT_EQ(box("TxtLastName").text(), "Typed");
    EXPECT_EQ(focused(), &box("TxtLastName"));
}

TEST_F(BookTest, NewSavesTheScreenAndAddsABlankRecord)
{
    writeRecords({Named(QStringLiteral("Old"))});
    box("TxtLastName").setText(QStringLiteral("  Smith  "));
    box("TxtZip").setText(QStringLiteral("123456789012"));
    notesBox("TxtComments").setPlainText(QStringLiteral("line one\nline two"));
    click("CmdAlarm"); // the alarm on screen: a day picked, not yet set
    clickDay(QDate(2024, 3, 16));
    click("CmdNew");

    const QByteArray bytes = readFile(QStringLiteral("Records.Dat"));
    ASSERT_EQ(bytes.size(), 2 * kAddressRecordLength);
    // Fields cut or padded with blanks to their widths, at their offsets.
    EXPECT_EQ(bytes.mid(0, 60), QByteArray("  Smith  ") + QByteArray(51, ' '));
    EXPECT_EQ(bytes.mid(345, 10), QByteArray("1234567890"));
    EXPECT_EQ(bytes.mid(380, 20), QByteArray("line one\r\nline two  "));
    EXPECT_EQ(bytes.mid(2880, 25), ShortDate("16/03/2024").toLatin1().leftJustified(25, ' '));
    EXPECT_EQ(bytes.mid(kAddressRecordLength), QByteArray(kAddressRecordLength, ' '));

    EXPECT_EQ(box("TxtRecord").text(), " 2 /  2");
    EXPECT_TRUE(box("TxtLastName").text().isEmpty());
    EXPECT_TRUE(notesBox("TxtComments").toPlainText().isEmpty());
    EXPECT_TRUE(label("LblDateRecord").text().isEmpty());
    EXPECT_EQ(focused(), &box("TxtLastName"));

    // Shown again, the record comes back trimmed, cut, and with its line breaks.
    click("CmdPrevious");
    EXPECT_TRUE(takeShown().empty());
    EXPECT_EQ(box("TxtLastName").text(), "Smith");
    EXPECT_EQ(box("TxtZip").text(), "1234567890");
    EXPECT_EQ(notesBox("TxtComments").toPlainText(), "line one\nline two");
    EXPECT_EQ(label("LblDateRecord").text(), ShortDate("16/03/2024"));
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  2");
}

TEST_F(BookTest, NextAndPreviousSaveTheRecordTheyLeave)
{
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B")), Named(QStringLiteral("C"))});
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  3");
    box("TxtFirstname").setText(QStringLiteral("Ann"));
    click("CmdNext");
    EXPECT_EQ(box("TxtLastName").text(), "B");
    EXPECT_EQ(stored(1).FirstName.trimmed(), "Ann");
    box("TxtFirstname").setText(QStringLiteral("Bob"));
    click("CmdPrevious");
    EXPECT_EQ(box("TxtFirstname").text(), "Ann");
    EXPECT_EQ(stored(2).FirstName.trimmed(), "Bob");
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  3");
}

TEST_F(BookTest, AFieldLongerThanItsWidthIsCutOnSave)
{
    const struct {
        QLineEdit* box;
        int width;
        int offset;
    } cases[] = {{&box("TxtLastName"), 60, 0},   {&box("TxtFirstname"), 60, 60}, {&box("TxtAddress1"), 100, 120},
                 {&box("TxtAddress2"), 100, 220}, {&box("TxtState"), 25, 320},    {&box("TxtZip"), 10, 345},
                 {&box("TxtPhoneNumber"), 25, 355}};
    char letter = 'a';
    for (const auto& c : cases)
        c.box->setText(QString(c.width + 10, QLatin1Char(letter++)));
    click("CmdNew"); // stores the record on screen first
    const QByteArray bytes = readFile(QStringLiteral("Records.Dat"));
    letter = 'a';
    for (const auto& c : cases)
        EXPECT_EQ(bytes.mid(c.offset, c.width), QByteArray(c.width, letter++)) << c.offset;
    EXPECT_EQ(bytes.mid(380, 2525), QByteArray(2525, ' '));
}

TEST_F(BookTest, CodePageCharactersRoundTripExactly)
{
    // Euro, curly quotes and the other characters of bytes 0x80 to 0x9F, and the Latin-1 half.
    QByteArray name;
    for (int byte = 0x80; byte <= 0xBB; ++byte)
        name.append(char(byte));
    AddressRecord r;
    r.LastName = FromCp1252(name);
    writeRecords({r});
    EXPECT_EQ(box("TxtLastName").text().at(0), QChar(0x20AC));
    click("CmdNew"); // stores it
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).left(name.size()), name);
}

TEST_F(BookTest, DamagedFilesOpenWithoutACrash)
{
    QByteArray junk;
    for (int i = 0; i < 3 * kAddressRecordLength + 1000; ++i)
        junk.append(char((i * 7919 + 13) % 256));
    const struct {
        const char* what;
        QByteArray bytes;
        int count;
    } cases[] = {
        {"zero bytes", QByteArray(), 1},
        {"all NUL", QByteArray(2 * kAddressRecordLength, '\0'), 2},
        {"binary junk", junk, 3},
        // A trailing part of more than half a record counts as a record; a smaller one does not.
        {"short by a little", QByteArray(2 * kAddressRecordLength - 100, 'a'), 2},
        {"long by a little", QByteArray(kAddressRecordLength + 100, 'a'), 1},
        {"a record and less than half", QByteArray(kAddressRecordLength + 1452, 'a'), 1},
        {"a record and more than half", QByteArray(kAddressRecordLength + 1453, 'a'), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("Records.Dat"), c.bytes);
        restart();
        EXPECT_EQ(recordNumber(), RecordNumberText(1, c.count));
        // Every record can be shown, the one past the end of the file read as blanks.
        for (int i = 1; i < c.count; ++i)
            click("CmdNext");
        EXPECT_EQ(recordNumber(), RecordNumberText(c.count, c.count));
        EXPECT_TRUE(takeShown().empty());
    }
}

TEST_F(BookTest, DeleteRewritesTheFileWithoutTheRecordOnScreen)
{
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B")), Named(QStringLiteral("C")),
                  Named(QStringLiteral("D"))});
    book();
    click("CmdNext");
    box("TxtLastName").setText(QStringLiteral("typed but not saved"));
    platform.answerMessage(MsgResult::Yes);
    click("CmdDelete");
    expectBox(QString(), QStringLiteral("Delete This Record?"), MsgIcon::None, MsgButtons::YesNo);
    EXPECT_EQ(storedNames(), QStringList({"A", "C", "D"}));
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Tmp")));
    // The record that followed takes the deleted one's number.
    EXPECT_EQ(box("TxtLastName").text(), "C");
    EXPECT_EQ(box("TxtRecord").text(), " 2 /  3");
    EXPECT_EQ(focused(), &box("TxtLastName"));

    // The reopened file is the one written from now on.
    box("TxtFirstname").setText(QStringLiteral("Cy"));
    click("CmdNext");
    EXPECT_EQ(stored(2).FirstName.trimmed(), "Cy");

    // Deleting the last record shows the one before it.
    platform.answerMessage(MsgResult::Yes);
    click("CmdDelete");
    takeShown();
    EXPECT_EQ(storedNames(), QStringList({"A", "C"}));
    EXPECT_EQ(box("TxtRecord").text(), " 2 /  2");
    EXPECT_EQ(box("TxtLastName").text(), "C");
}

TEST_F(BookTest, DeletingTheOnlyRecordLeavesAnEmptyFileAndOneBlankRecord)
{
    writeRecords({Named(QStringLiteral("Only"))});
    book();
    platform.answerMessage(MsgResult::Yes);
    click("CmdDelete");
    takeShown();
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), 0);
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  1");
    EXPECT_TRUE(box("TxtLastName").text().isEmpty());
}

TEST_F(BookTest, DeleteAnsweredNoLeavesEverything)
{
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B"))});
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));
    book();
    box("TxtLastName").setText(QStringLiteral("typed"));
    platform.answerMessage(MsgResult::No);
    click("CmdDelete");
    takeShown();
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
    EXPECT_EQ(box("TxtLastName").text(), "typed");
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  2");
    EXPECT_EQ(focused(), &box("TxtLastName"));
}

TEST_F(BookTest, AFailedDeleteKeepsTheFileAndTheBookAsTheyWere)
{
    const struct {
        const char* what;
        FileOp op;
        const char* path;
        const char* reason;
    } cases[] = {
        {"folder that cannot be written", FileOp::Open, "Records.Tmp", "Records.Tmp cannot be created"},
        {"disk full while copying", FileOp::Write, "Records.Tmp", "Records.Tmp cannot be written"},
        {"copy that cannot be made durable", FileOp::Sync, "Records.Tmp", "cannot take the place of Records.Dat"},
        {"rename that fails", FileOp::Rename, "Records.Dat", "cannot take the place of Records.Dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B")), Named(QStringLiteral("C"))});
        const QByteArray before = readFile(QStringLiteral("Records.Dat"));
        book();
        click("CmdNext");
        box("TxtLastName").setText(QStringLiteral("typed"));
        faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& p) { return op == c.op && p == QLatin1String(c.path); }});
        platform.answerMessage(MsgResult::Yes);
        platform.answerMessage(MsgResult::Ok);
        click("CmdDelete");
        faults.reset();

        const std::vector<ShownBox> boxes = takeShown();
        ASSERT_THAT(boxes, ElementsAre(_, IsBox({.title = "File Problem!",
                                                 .textHas = {c.reason, "Records.Dat is kept as it was."},
                                                 .icon = MsgIcon::Critical})));
        EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("The record was not deleted: "))) << boxes[1].text.toStdString();

        EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
        EXPECT_FALSE(fileExists(QStringLiteral("Records.Tmp")));
        EXPECT_EQ(box("TxtRecord").text(), " 2 /  3");
        EXPECT_EQ(box("TxtLastName").text(), "typed");
        // The book goes on with the old file.
        click("CmdNext");
        EXPECT_EQ(stored(2).LastName.trimmed(), "typed");
        EXPECT_EQ(storedCount(), 3);
    }
}

// A book kept elsewhere and linked in stays one book: a delete through a link of the user's
// rewrites the file it leads to (the scratch file made beside it), and the link stays a link.
TEST_F(BookTest, ADeleteThroughALinkRewritesTheBookItLeadsTo)
{
    QTemporaryDir elsewhere;
    const QString kept = elsewhere.filePath(QStringLiteral("books/book.dat"));
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(QStringLiteral("books"))));
    const struct {
        const char* what;
        QString target; // what the link holds
    } links[] = {
        {"a link to the book's full path", kept},
        {"a relative link", QDir(path(QString())).relativeFilePath(kept)},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.what);
        restart();
        writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B")), Named(QStringLiteral("C"))});
        QFile::remove(kept);
        ASSERT_TRUE(QFile::rename(path(QStringLiteral("Records.Dat")), kept));
        ASSERT_EQ(::symlink(QFile::encodeName(l.target).constData(), "Records.Dat"), 0);
        book();
        click("CmdNext");
        platform.answerMessage(MsgResult::Yes);
        click("CmdDelete");
        takeShown();
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("Records.Dat"))).isSymLink());
        EXPECT_EQ(storedNames(), QStringList({"A", "C"})); // read through the link
        EXPECT_EQ(QFile(kept).size(), 2 * kAddressRecordLength);
        EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("books/Records.Tmp"))));
        EXPECT_FALSE(fileExists(QStringLiteral("Records.Tmp")));
        // Later edits go to the same book.
        box("TxtFirstname").setText(QStringLiteral("Cy"));
        click("CmdPrevious");
        EXPECT_EQ(stored(2).FirstName.trimmed(), "Cy");
        ::unlink("Records.Dat");
    }
}

// A book of more than one name (a hard link) cannot be replaced by a new file without splitting
// it from its other names: the delete is refused with a box that says why, and nothing changes.
TEST_F(BookTest, ADeleteOfABookWithAHardLinkIsRefusedNotSplit)
{
    QTemporaryDir elsewhere;
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B"))});
    const QString other = elsewhere.filePath(QStringLiteral("book.dat"));
    if (::link(QFile::encodeName(path(QStringLiteral("Records.Dat"))).constData(), QFile::encodeName(other).constData()) != 0)
        GTEST_SKIP() << "the temporary folders lie on different disks: no hard link";
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));
    book();
    platform.answerMessage(MsgResult::Yes);
    platform.answerMessage(MsgResult::Ok);
    click("CmdDelete");
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "File Problem!",
                                                   .textHas = {"The record was not deleted: ",
                                                               "Records.Dat has 2 names (hard links)",
                                                               "Records.Dat is kept as it was."},
                                                   .icon = MsgIcon::Critical})));
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Tmp")));
    // Still one book under both names.
    box("TxtFirstname").setText(QStringLiteral("Al"));
    click("CmdNext");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), readFile(QStringLiteral("Records.Dat")));
    EXPECT_EQ(stored(1).FirstName.trimmed(), "Al");
}

// A link put in the book's place while the program runs (here the user's own, to a file of theirs
// elsewhere) does not take the deleted book: Delete says why, and both files stay as they are.
TEST_F(BookTest, ADeleteAfterTheBookWasSwappedForALinkChangesNothing)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own file");
    }
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B"))});
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));
    book();
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("Records.Dat")), path(QStringLiteral("Moved.Dat"))));
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), "Records.Dat"), 0);
    platform.answerMessage(MsgResult::Yes);
    platform.answerMessage(MsgResult::Ok);
    click("CmdDelete");
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "File Problem!",
                                                   .textHas = {"The record was not deleted: ",
                                                               "no longer leads to the file the program opened"},
                                                   .icon = MsgIcon::Critical})));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's own file"));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("Records.Tmp"))));
    EXPECT_EQ(readFile(QStringLiteral("Moved.Dat")), before);
}

// A record that could not be read is told, shown blank and never written back by Next or
// Previous; once it reads whole it is the book's again. A delete that cannot read the book does
// not copy blanks in its place.
TEST_F(BookTest, ARecordThatCouldNotBeReadIsNotWrittenBack)
{
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B")), Named(QStringLiteral("C"))});
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));
    book();
    // The disk fails to read once Next has saved record 1 (its journal is removed last).
    bool saved = false;
    faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& path) {
        saved = saved || (op == FileOp::Remove && path == cRecordFile::journalName(QStringLiteral("Records.Dat")));
        return saved && op == FileOp::Read;
    }});
    platform.answerMessage(MsgResult::Ok);
    click("CmdNext");
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!",
                                                .textHas = {"Records.Dat could not be read", "not written back"},
                                                .icon = MsgIcon::Critical})));
    EXPECT_TRUE(box("TxtLastName").text().isEmpty());
    EXPECT_EQ(box("TxtRecord").text(), " 2 /  3");
    faults.reset();
    box("TxtFirstname").setText(QStringLiteral("typed over the blank"));
    click("CmdNext");
    EXPECT_EQ(box("TxtLastName").text(), "C");
    click("CmdPrevious");
    EXPECT_TRUE(takeShown().empty());
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
    EXPECT_EQ(box("TxtLastName").text(), "B"); // read whole this time
    box("TxtFirstname").setText(QStringLiteral("Bo"));
    click("CmdPrevious");
    EXPECT_EQ(stored(2).FirstName.trimmed(), "Bo");

    EXPECT_TRUE(takeShown().empty());
    const QByteArray edited = readFile(QStringLiteral("Records.Dat"));
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Read; }});
    platform.answerMessage(MsgResult::Yes);
    platform.answerMessage(MsgResult::Ok);
    click("CmdDelete");
    faults.reset();
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "File Problem!",
                                                   .textHas = {"The record was not deleted: Records.Dat cannot be read"},
                                                   .icon = MsgIcon::Critical})));
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), edited);
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Tmp")));

    // A search that cannot read the book says so beside its answer.
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Read; }});
    platform.answerInput(QStringLiteral("C"));
    platform.answerMessage(MsgResult::Ok);
    platform.answerMessage(MsgResult::Ok);
    click("CmdSearch");
    faults.reset();
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "File Problem!", .textHas = {"Records.Dat could not be read"}}),
                                         IsBox({.title = "No Match !"})));
}

TEST_F(BookTest, DeleteClearsAStaleTmpFileFirst)
{
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B"))});
    writeFile(QStringLiteral("Records.Tmp"), QByteArray(10 * kAddressRecordLength, 'z'));
    book();
    platform.answerMessage(MsgResult::Yes);
    click("CmdDelete");
    takeShown();
    EXPECT_EQ(storedNames(), QStringList({"B"}));
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Tmp")));
}

TEST_F(BookTest, AFailedSaveIsReportedAndKeepsTheRecordOnScreen)
{
    writeRecords({Named(QStringLiteral("A")), Named(QStringLiteral("B"))});
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));
    book();
    box("TxtLastName").setText(QStringLiteral("typed"));
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString& p) { return op == FileOp::Write && p == QLatin1String("Records.Dat"); }});
    const struct {
        const char* what;
        const char* button;
    } cases[] = {{"Next", "CmdNext"}, {"New", "CmdNew"}, {"Exit", "CmdExit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform.answerMessage(MsgResult::Ok);
        click(c.button);
        EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Records.Dat"}})));
        EXPECT_EQ(box("TxtRecord").text(), " 1 /  2");
        EXPECT_EQ(box("TxtLastName").text(), "typed");
        EXPECT_FALSE(platform.ended);
    }
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
}

TEST_F(BookTest, SearchFindsTheFirstStoredLastNameInCapitals)
{
    writeRecords({Named(QStringLiteral("Smithers")), Named(QStringLiteral("  SMITH ")), Named(QStringLiteral("Smith")),
                  Named(QStringLiteral("Jones"))});
    book();
    box("TxtFirstname").setText(QStringLiteral("saved by the search"));
    platform.answerInput(QStringLiteral("smith"));
    click("CmdSearch");
    ASSERT_EQ(takeShown().size(), 1u);
    EXPECT_EQ(box("TxtRecord").text(), " 2 /  4");
    EXPECT_EQ(box("TxtLastName").text(), "SMITH");
    EXPECT_EQ(stored(1).FirstName.trimmed(), "saved by the search");
    EXPECT_EQ(focused(), &box("TxtLastName"));
}

TEST_F(BookTest, SearchWithoutAMatchSaysSoAndSavesNothing)
{
    writeRecords({Named(QStringLiteral("Smith")), Named(QStringLiteral("Jones"))});
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));
    book();
    box("TxtLastName").setText(QStringLiteral("Jones")); // on screen only: the file is what is searched
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {{"smithe", "Name SMITHE Not Found"}, {" smith", "Name  SMITH Not Found"},
                 {"smith ", "Name SMITH  Not Found"}, {"jones x", "Name JONES X Not Found"}};
    for (const auto& c : cases) {
        platform.answerInput(QString::fromLatin1(c.answer));
        platform.answerMessage(MsgResult::Ok);
        click("CmdSearch");
        EXPECT_THAT(takeShown(),
                    ElementsAre(IsBox({.title = "Last Name Search!",
                                       .text = "Input The Last Name Of The Person To Search For:",
                                       .defaultText = ""}),
                                IsBox({.title = "No Match !",
                                       .text = QString::fromLatin1(c.text),
                                       .icon = MsgIcon::None})));
    }
    // Cancel gives an empty answer: no search, no box.
    platform.answerInput(QString());
    click("CmdSearch");
    EXPECT_EQ(takeShown().size(), 1u);
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  2");
}

// The walks count records with a signed 16-bit counter: a book of 32767 records is walked whole,
// and New makes no record beyond it, since no start could open that book again.
TEST_F(BookTest, ABookOf32767RecordsIsWalkedWholeAndTakesNoMore)
{
    constexpr int count = kMostRecords;
    ASSERT_EQ(count, 32767);
    QByteArray bytes(qsizetype(count) * kAddressRecordLength, ' ');
    AddressRecord last = Named(QStringLiteral("Last"));
    last.AlarmDate = ShortDate("15/03/2024");
    bytes.replace(qsizetype(count - 1) * kAddressRecordLength, kAddressRecordLength, last.Encode());
    writeFile(QStringLiteral("Records.Dat"), bytes);
    // The alarm search at start-up reached the last record.
    EXPECT_EQ(box("TxtRecord").text(), " 32767 /  32767");
    EXPECT_EQ(box("TxtLastName").text(), "Last");

    platform.answerMessage(MsgResult::Ok);
    click("CmdNew");
    expectBox("Message!",
              "The address book is full: it holds 32767 records, as many as it can. Delete one to make room for a "
              "new one.",
              MsgIcon::Exclamation);
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), bytes);
    EXPECT_EQ(box("TxtRecord").text(), " 32767 /  32767");

    // The next day the book opens on record 1, and the search walks to the last.
    platform.clock = platform.clock.addDays(1);
    restart();
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  32767");
    platform.answerInput(QStringLiteral("last"));
    click("CmdSearch");
    takeShown();
    EXPECT_EQ(box("TxtRecord").text(), " 32767 /  32767");
    EXPECT_EQ(box("TxtLastName").text(), "Last");

    restart();
    click("CmdNext");
    platform.answerMessage(MsgResult::Yes);
    click("CmdDelete");
    takeShown();
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), qint64(count - 1) * kAddressRecordLength);
    EXPECT_EQ(stored(count - 1).LastName.trimmed(), "Last");
    EXPECT_EQ(box("TxtRecord").text(), " 2 /  32766");
    click("CmdNew"); // room for one again
    EXPECT_EQ(box("TxtRecord").text(), " 32767 /  32767");
}

// A file that holds more than 32767 records' bytes is no book this program wrote: it is refused
// with a box at the start, left untouched, and the program ends; reading it would only hold the
// start-up up (a sparse file can claim terabytes).
TEST_F(BookTest, AFileLargerThanAnyBookIsRefusedAtTheStart)
{
    const qint64 most = qint64(kMostRecords) * kAddressRecordLength;
    const struct {
        qint64 size;
        bool refused;
    } cases[] = {{most + kAddressRecordLength / 2, false}, // the part record does not count
                 {most + kAddressRecordLength / 2 + 1, true},
                 {qint64(1) << 40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        restart();
        QFile::remove(path(QStringLiteral("Hidden.Dat")));
        writeFile(QStringLiteral("Records.Dat"), Named(QStringLiteral("First")).Encode());
        ASSERT_TRUE(QFile::resize(path(QStringLiteral("Records.Dat")), c.size)); // sparse
        if (c.refused)
            platform.answerMessage(MsgResult::Ok);
        book();
        EXPECT_EQ(platform.ended, c.refused);
        EXPECT_EQ(QFile(path(QStringLiteral("Records.Dat"))).size(), c.size);
        if (!c.refused) {
            EXPECT_EQ(box("TxtRecord").text(), " 1 /  32767");
            EXPECT_TRUE(takeShown().empty());
            continue;
        }
        EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!",
                                                    .textHas = {"Records.Dat", QString::number(c.size), "32767",
                                                                "left exactly as it is", "will end"},
                                                    .icon = MsgIcon::Critical})));
        EXPECT_FALSE(fileExists(QStringLiteral("Hidden.Dat"))); // nothing of the load ran on
    }
}

TEST_F(BookTest, AFileThatCannotBeOpenedEndsTheProgramWithItsName)
{
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString& p) { return op == FileOp::Open && p == QLatin1String("Records.Dat"); }});
    platform.answerMessage(MsgResult::Ok);
    book();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.textHas = {"Records.Dat"}, .icon = MsgIcon::Critical})));
    EXPECT_TRUE(platform.ended);
}

// Notes written by another program may break lines with a lone CR or a lone LF. Left alone, they
// go back to the files byte for byte; once edited, they are stored with CR LF throughout.
TEST_F(BookTest, NotesLeftAloneKeepTheirLineBreaksAndEditedNotesTakeCrLf)
{
    AddressRecord first = Named(QStringLiteral("A"));
    first.Comments = QStringLiteral("one\rtwo\nthree\r\nfour");
    writeRecords({first, Named(QStringLiteral("B"))});
    const QByteArray hidden = QByteArray("secret").leftJustified(25) + QByteArray("a\nb\rc").leftJustified(5000);
    writeFile(QStringLiteral("Hidden.Dat"), hidden);
    const QByteArray records = readFile(QStringLiteral("Records.Dat"));

    // The private notes as the file holds them, unsealed with their password.
    auto privateNotes = [this] {
        const QByteArray file = readFile(QStringLiteral("Hidden.Dat"));
        const HeldPassword held(QStringLiteral("secret"));
        return UnsealNotes(QString::fromLatin1(file.left(25)).trimmed(), held, file.mid(25)).valueOr({}).left(10);
    };

    book();
    EXPECT_EQ(notesBox("TxtComments").toPlainText(), "one\ntwo\nthree\nfour");
    click("CmdNext");
    click("CmdPrevious");
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), records);
    // The private page opens, and its older file is sealed, with its notes as they were.
    platform.answerInput(QStringLiteral("secret"));
    choose("MnuSecret");
    ASSERT_TRUE(IsSealed(QString::fromLatin1(readFile(QStringLiteral("Hidden.Dat")).left(25)).trimmed()));
    EXPECT_EQ(privateNotes(), QByteArray("a\nb\rc").leftJustified(10));

    notesBox("TxtSecret").moveCursor(QTextCursor::End);
    notesBox("TxtSecret").insertPlainText(QStringLiteral("!"));
    click("CmdDeleteAlarm"); // Finished
    notesBox("TxtComments").moveCursor(QTextCursor::End);
    notesBox("TxtComments").insertPlainText(QStringLiteral("!"));
    click("CmdNext");
    EXPECT_EQ(stored(1).Comments.trimmed(), "one\r\ntwo\r\nthree\r\nfour!");
    EXPECT_EQ(privateNotes(), QByteArray("a\r\nb\r\nc!  "));
}
