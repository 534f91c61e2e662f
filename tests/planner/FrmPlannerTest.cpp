/*
 * Tests the seven-day planner window against its fixed-width record file Planner.Dat: seven
 * 500-byte day texts, a 250-byte reminders field, then a 100-byte check date and a 100-byte check
 * day, 3950 bytes in all. PlannerRecord builds such a record so a test can write it, set the
 * platform clock and then open the window through the fixture, and storedField reads one field
 * back trimmed. The cases cover how the texts shift when days have passed, what the boxes accept,
 * damaged or unwritable files, and the menu entries that save before switching.
 */
#include "clock/FrmClock.h"
#include "planner/FrmPlanner.h"
#include "app/FrmHelp.h"
#include "shell/PictureBox.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/CalendarClicks.h"
#include "support/Controls.h"
#include "support/Faults.h"
#include "support/MenuSwitch.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using ::testing::ElementsAre;

namespace {
// Pads with blanks, or cuts when the text is longer, so every field is exactly width bytes;
// "dentist" at width 250 becomes 7 letters and 243 blanks.
QByteArray Field(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }

QByteArray PlannerRecord(const std::array<QByteArray, 7>& days, const QByteArray& reminders,
                         const QByteArray& checkDate, const QByteArray& checkDay)
{
    QByteArray record;
    for (const QByteArray& day : days)
        record += Field(day, 500);
    // Offsets follow from the widths: the days fill bytes 0 to 3499, the reminders start at 3500,
    // the check date at 3750 and the check day at 3850.
    return record + Field(reminders, 250) + Field(checkDate, 100) + Field(checkDay, 100);
}

const std::array<QByteArray, 7> kWeek = {"Mon 1", "Tue 2", "Wed 3", "Thu 4", "Fri 5", "Sat 6", "Sun 7"};
} // namespace

class PlannerTest : public AppFixture {
protected:
    FrmPlanner& planner() { return app().planner(); }
    QPlainTextEdit& box(int row) { return Control<QPlainTextEdit>(planner(), QStringLiteral("Text%1").arg(row)); }
    QLineEdit& reminders() { return Control<QLineEdit>(planner(), "Text8"); }
    QString label(const char* name) { return Control<QLabel>(planner(), name).text(); }
    std::array<QString, 7> boxes()
    {
        std::array<QString, 7> texts;
        for (int row = 1; row <= 7; ++row)
            texts[size_t(row - 1)] = box(row).toPlainText();
        return texts;
    }
    QByteArray storedField(int offset, int width) { return readFile("Planner.Dat").mid(offset, width).trimmed(); }
};

TEST_F(PlannerTest, FirstStartLabelsTheDaysFromTodayAndStartsAWeek)
{
    FrmPlanner& p = planner(); // Friday 15 March 2024
    EXPECT_EQ(p.windowTitle(), "Planner");
    const char* names[] = {"Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(Control<QLabel>(p, QStringLiteral("Label%1").arg(k + 1)).text(), names[k]);
    EXPECT_EQ(label("LblHeader"), "Today is Friday");
    EXPECT_EQ(label("LblPlanner"), "Press For A Date!");
    EXPECT_EQ(label("Label8"), "Seven Day Planner Scrolls !");
    EXPECT_EQ(boxes(), (std::array<QString, 7>{}));
    // The check date is seven days on from today in dd:MM:yy form, so Friday 15 March gives
    // 22:03:24.
    EXPECT_EQ(label("LblCheck"), "22:03:24");
    EXPECT_EQ(label("LblCheck2"), "Friday");
    ASSERT_EQ(readFile("Planner.Dat").size(), 3950);
    EXPECT_EQ(storedField(3750, 100), "22:03:24");
    EXPECT_EQ(storedField(3850, 100), "Friday");
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(PlannerTest, OpenedDaysAfterTheWeekStartedTheTextsStayBesideTheirDays)
{
    const QDate start(2024, 3, 11); // a Monday
    const QByteArray stored = PlannerRecord(kWeek, "dentist", "18:03:24", "Monday");
    // Each case opens the same week, begun on Monday 11 March with check date 18:03:24, some days
    // later. The texts move up one row for each day passed and the rows freed at the bottom come
    // up empty; on day 0 and on the check date itself the file is left byte for byte as it was,
    // and from day 8 on every box is empty.
    const struct {
        int daysLater;
        std::array<QString, 7> shown;
        bool saved;
    } cases[] = {
        {0, {"Mon 1", "Tue 2", "Wed 3", "Thu 4", "Fri 5", "Sat 6", "Sun 7"}, false},
        {1, {"Tue 2", "Wed 3", "Thu 4", "Fri 5", "Sat 6", "Sun 7", ""}, true},
        {3, {"Thu 4", "Fri 5", "Sat 6", "Sun 7", "", "", ""}, true},
        {6, {"Sun 7", "", "", "", "", "", ""}, true},
        {7, {"Mon 1", "Tue 2", "Wed 3", "Thu 4", "Fri 5", "Sat 6", "Sun 7"}, false},
        {8, {}, true},
        {30, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysLater);
        // The file and the clock are set before boxes() first reaches the planner window, so its
        // load sees both.
        restart();
        writeFile("Planner.Dat", stored);
        platform.clock = QDateTime(start.addDays(c.daysLater), QTime(9, 0));
        EXPECT_EQ(boxes(), c.shown);
        EXPECT_EQ(reminders().text(), "dentist");
        if (!c.saved) {
            EXPECT_EQ(readFile("Planner.Dat"), stored);
            continue;
        }
        const QDate today = start.addDays(c.daysLater);
        // A saved case starts a new week from today: one day later, Tuesday 12 March, the check
        // date becomes 19:03:24 and the check day Tuesday, the same name as the first row's label.
        EXPECT_EQ(label("LblCheck"), today.addDays(7).toString("dd:MM:yy"));
        EXPECT_EQ(label("LblCheck2"), today.toString("dddd"));
        EXPECT_EQ(label("LblCheck2"), label("Label1"));
        EXPECT_EQ(storedField(0, 500), c.shown[0].toLatin1());
        // The seventh day's field is empty in every saved case, since the last row is always one
        // freed by the shift.
        EXPECT_EQ(storedField(3000, 500), QByteArray());
        EXPECT_EQ(storedField(3500, 250), "dentist");
        EXPECT_EQ(storedField(3750, 100), today.addDays(7).toString("dd:MM:yy").toLatin1());
    }
}

TEST_F(PlannerTest, ADamagedCheckDateStartsAWeekAndLosesNothing)
{
    // A check date that does not parse starts a new week without shifting: every day text and the
    // reminders are written back unchanged, with only the two check fields renewed.
    writeFile("Planner.Dat", PlannerRecord(kWeek, "keep", "3?:0x:24", "Monday"));
    EXPECT_EQ(boxes()[0], "Mon 1");
    EXPECT_EQ(boxes()[6], "Sun 7");
    EXPECT_EQ(label("LblCheck"), "22:03:24");
    EXPECT_EQ(readFile("Planner.Dat"), PlannerRecord(kWeek, "keep", "22:03:24", "Friday"));
}

// The boxes take no more than their fields hold, a line break counting two characters, so the
// save cuts nothing.
TEST_F(PlannerTest, TextsKeepToTheirFieldsAndLineBreaksAreStoredAsTwoCharacters)
{
    box(1).setPlainText(QStringLiteral("first line\nsecond"));
    box(2).setPlainText(QString(600, QLatin1Char('x')));
    box(3).setPlainText(QStringLiteral("   leading blanks"));
    // The 499 letters plus a two-byte break would need 501 bytes, so the break and everything
    // after it are refused.
    box(4).setPlainText(QString(499, QLatin1Char('y')) + QStringLiteral("\nz")); // no room for the break
    EXPECT_EQ(box(4).toPlainText(), QString(499, QLatin1Char('y')));
    reminders().setText(QString(300, QLatin1Char('r')));
    planner().SavePlanner();
    const QByteArray bytes = readFile("Planner.Dat");
    ASSERT_EQ(bytes.size(), 3950);
    // The line break is stored as CR LF, so the 17 characters on screen take 18 bytes.
    EXPECT_EQ(bytes.left(18), "first line\r\nsecond");
    EXPECT_EQ(bytes.mid(500, 500), QByteArray(500, 'x'));
    EXPECT_EQ(bytes.mid(3500, 250), QByteArray(250, 'r'));

    restart();
    EXPECT_EQ(box(1).toPlainText(), "first line\nsecond");
    EXPECT_EQ(box(2).toPlainText(), QString(500, QLatin1Char('x')));
    // Leading blanks do not come back after the reload.
    EXPECT_EQ(box(3).toPlainText(), "leading blanks");
    EXPECT_EQ(box(4).toPlainText(), QString(499, QLatin1Char('y')));
    EXPECT_EQ(reminders().text(), QString(250, QLatin1Char('r')));

    // What the file cannot hold never gets into a box.
    box(5).insertPlainText(QStringLiteral("a\u6F22b\u20AC"));
    // The character the file cannot encode is dropped as it is typed, while the other one is kept.
    EXPECT_EQ(box(5).toPlainText(), QStringLiteral("ab\u20AC"));

    // A line break cut in half at the field's end (a lone CR) still reads as one.
    restart();
    // The CR is the field's 499th byte and the padding blank follows it, so the CR LF pair is cut
    // in half.
    writeFile("Planner.Dat", PlannerRecord({"", "", "", QByteArray(498, 'y') + '\r', "", "", ""}, "", "22:03:24", "Friday"));
    EXPECT_EQ(box(4).toPlainText(), QString(498, QLatin1Char('y')) + QLatin1Char('\n'));
}

TEST_F(PlannerTest, ReminderClickCalendarColoursAndHelp)
{
    FrmPlanner& p = planner();
    // A mouse release on the reminders line is enough to change the header.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&reminders(), &release);
    EXPECT_EQ(label("LblHeader"), "Reminders>");

    cPictureBox& calendar = Control<cPictureBox>(p, "Picture1");
    ClickCalendarDay(calendar, QDate(2024, 3, 20));
    EXPECT_EQ(label("LblPlanner"), "20/03/2024");
    ClickCalendarCell(calendar, 1, 0); // the weekday initials: no date
    EXPECT_EQ(label("LblPlanner"), "");

    // The queued draw decides the colour; with 0.99 the client area turns white.
    random.queue({0.99});
    Control<QAction>(p, "MnuColours").trigger();
    EXPECT_EQ(p.client()->palette().color(QPalette::Window), QColor(Qt::white));

    Control<QAction>(p, "MnuHelp").trigger();
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddressHeader").text().endsWith("\nPlanner!"));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress")
                    .text()
                    .contains("Use the top text box to record any data you do not want erased"));
}

TEST_F(PlannerTest, FileEntriesSaveBeforeTheySwitchAndQuitSavesAndEnds)
{
    FrmPlanner& p = planner();
    const struct {
        MenuSwitch entry;
        const char* text;
    } entries[] = {{{&Control<QAction>(p, "MnuClock"), &App::clock}, "to the clock"},
                   {{&Control<QAction>(p, "MnurizuzAzuz"), &App::rizuzAzuz}, "to the book"},
                   {{&Control<QAction>(p, "MnuLottery"), &App::lottery}, "to the lottery"},
                   {{&Control<QAction>(p, "MnuFinance"), &App::finance}, "to finance"}};
    // Box 1 gets a new text before each switch, so the stored field proves that the save happened
    // for that entry.
    for (const auto& e : entries) {
        box(1).setPlainText(QString::fromLatin1(e.text));
        ExpectSwitch(app(), p, e.entry);
        EXPECT_EQ(storedField(0, 500), e.text);
    }

    reminders().setText("last words");
    Control<QPushButton>(p, "CmdExit").click();
    EXPECT_EQ(storedField(3500, 250), "last words");
    // Quitting saves without asking and ends the program.
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(PlannerTest, DamagedFilesOpenWithoutACrash)
{
    // The bytes are fixed by the formula, so every run opens the same junk, which is longer than a
    // record.
    QByteArray junk;
    for (int i = 0; i < 5000; ++i)
        junk += char((i * 131 + 7) % 256);
    // Empty, three bytes, a full-length record of zero bytes and the junk: each must open with a
    // fresh check date and leave a file at least one record long.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("odd"), QByteArray(3950, '\0'), junk}) {
        restart();
        writeFile("Planner.Dat", bytes);
        EXPECT_EQ(label("LblCheck"), "22:03:24");
        // Plain text keeps stray bytes in the check-day field from being read as markup.
        EXPECT_EQ(Control<QLabel>(planner(), "LblCheck2").textFormat(), Qt::PlainText);
        EXPECT_GE(readFile("Planner.Dat").size(), 3950);
    }
    // The junk's day texts were kept, not emptied.
    EXPECT_FALSE(boxes()[0].isEmpty());
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(PlannerTest, AFailedWriteIsReportedAndAFileThatWillNotOpenEndsTheProgram)
{
    FrmPlanner& p = planner();
    const QByteArray before = readFile("Planner.Dat");
    {
        // The write fails only inside this block; the failure object ends with it.
        FailingFile failing(FileOp::Write, "Planner.Dat");
        platform.answerMessage(MsgResult::Ok);
        box(1).setPlainText("lost?");
        p.SavePlanner();
    }
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Planner.Dat"}})));
    // A failed save leaves the old record on disk untouched.
    EXPECT_EQ(readFile("Planner.Dat"), before);
    EXPECT_EQ(box(1).toPlainText(), "lost?"); // still on screen for the next save

    // The disk fills up part way through the record: the program ends before there is room again,
    // and the next start finds the old record whole.
    faults.emplace(FileFaults::Plan{.writeLimit = [](const QString& path) { return path == "Planner.Dat" ? 100 : -1; }});
    platform.answerMessage(MsgResult::Ok);
    p.SavePlanner();
    faults.reset();
    EXPECT_EQ(takeShown().size(), 1u);
    restart();
    // The next start shows the old empty first day, so the partial write never replaced the
    // record.
    EXPECT_EQ(box(1).toPlainText(), "");
    EXPECT_EQ(readFile("Planner.Dat"), before);

    restart();
    // Here opening the file fails, so loading the planner shows one box naming the file and ends
    // the program.
    FailingFile failing(FileOp::Open, "Planner.Dat");
    platform.answerMessage(MsgResult::Ok);
    planner();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.textHas = {"Planner.Dat"}})));
    EXPECT_TRUE(platform.ended);
    // The check label stays empty because the load stops before filling it.
    EXPECT_EQ(label("LblCheck"), "");
    EXPECT_EQ(readFile("Planner.Dat"), before);
}
