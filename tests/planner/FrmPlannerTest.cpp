#include "clock/FrmClock.h"
#include "planner/FrmPlanner.h"
#include "app/FrmHelp.h"
#include "shell/PictureBox.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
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
QByteArray Field(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }

QByteArray PlannerRecord(const std::array<QByteArray, 7>& days, const QByteArray& reminders,
                         const QByteArray& checkDate, const QByteArray& checkDay)
{
    QByteArray record;
    for (const QByteArray& day : days)
        record += Field(day, 500);
    return record + Field(reminders, 250) + Field(checkDate, 100) + Field(checkDay, 100);
}

const std::array<QByteArray, 7> kWeek = {"Mon 1", "Tue 2", "Wed 3", "Thu 4", "Fri 5", "Sat 6", "Sun 7"};
} // namespace

class PlannerTest : public AppFixture {
protected:
    FrmPlanner& planner() { return app().planner(); }
    std::array<QString, 7> boxes()
    {
        FrmPlanner& p = planner();
        return {p.Text1->toPlainText(), p.Text2->toPlainText(), p.Text3->toPlainText(), p.Text4->toPlainText(),
                p.Text5->toPlainText(), p.Text6->toPlainText(), p.Text7->toPlainText()};
    }
    QByteArray storedField(int offset, int width) { return readFile("Planner.Dat").mid(offset, width).trimmed(); }
};

TEST_F(PlannerTest, FirstStartLabelsTheDaysFromTodayAndStartsAWeek)
{
    FrmPlanner& p = planner(); // Friday 15 March 2024
    EXPECT_EQ(p.windowTitle(), "Planner");
    const QLabel* labels[] = {p.Label1, p.Label2, p.Label3, p.Label4, p.Label5, p.Label6, p.Label7};
    const char* names[] = {"Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(labels[k]->text(), names[k]);
    EXPECT_EQ(p.LblHeader->text(), "Today is Friday");
    EXPECT_EQ(p.LblPlanner->text(), "Press For A Date!");
    EXPECT_EQ(p.Label8->text(), "Seven Day Planner Scrolls !");
    EXPECT_EQ(boxes(), (std::array<QString, 7>{}));
    EXPECT_EQ(p.LblCheck->text(), "22:03:24");
    EXPECT_EQ(p.LblCheck2->text(), "Friday");
    ASSERT_EQ(readFile("Planner.Dat").size(), 3950);
    EXPECT_EQ(storedField(3750, 100), "22:03:24");
    EXPECT_EQ(storedField(3850, 100), "Friday");
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(PlannerTest, OpenedDaysAfterTheWeekStartedTheTextsStayBesideTheirDays)
{
    const QDate start(2024, 3, 11); // a Monday
    const QByteArray stored = PlannerRecord(kWeek, "dentist", "18:03:24", "Monday");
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
        restart();
        writeFile("Planner.Dat", stored);
        platform.clock = QDateTime(start.addDays(c.daysLater), QTime(9, 0));
        FrmPlanner& p = planner();
        EXPECT_EQ(boxes(), c.shown);
        EXPECT_EQ(p.Text8->text(), "dentist");
        if (!c.saved) {
            EXPECT_EQ(readFile("Planner.Dat"), stored);
            continue;
        }
        const QDate today = start.addDays(c.daysLater);
        EXPECT_EQ(p.LblCheck->text(), today.addDays(7).toString("dd:MM:yy"));
        EXPECT_EQ(p.LblCheck2->text(), today.toString("dddd"));
        EXPECT_EQ(p.LblCheck2->text(), p.Label1->text());
        EXPECT_EQ(storedField(0, 500), c.shown[0].toLatin1());
        EXPECT_EQ(storedField(3000, 500), QByteArray());
        EXPECT_EQ(storedField(3500, 250), "dentist");
        EXPECT_EQ(storedField(3750, 100), today.addDays(7).toString("dd:MM:yy").toLatin1());
    }
}

TEST_F(PlannerTest, ADamagedCheckDateStartsAWeekAndLosesNothing)
{
    writeFile("Planner.Dat", PlannerRecord(kWeek, "keep", "3?:0x:24", "Monday"));
    FrmPlanner& p = planner();
    EXPECT_EQ(boxes()[0], "Mon 1");
    EXPECT_EQ(boxes()[6], "Sun 7");
    EXPECT_EQ(p.LblCheck->text(), "22:03:24");
    EXPECT_EQ(readFile("Planner.Dat"), PlannerRecord(kWeek, "keep", "22:03:24", "Friday"));
}

// The boxes take no more than their fields hold, a line break counting two characters, so the
// save cuts nothing.
TEST_F(PlannerTest, TextsKeepToTheirFieldsAndLineBreaksAreStoredAsTwoCharacters)
{
    FrmPlanner& p = planner();
    p.Text1->setPlainText(QStringLiteral("first line\nsecond"));
    p.Text2->setPlainText(QString(600, QLatin1Char('x')));
    p.Text3->setPlainText(QStringLiteral("   leading blanks"));
    p.Text4->setPlainText(QString(499, QLatin1Char('y')) + QStringLiteral("\nz")); // no room for the break
    EXPECT_EQ(p.Text4->toPlainText(), QString(499, QLatin1Char('y')));
    p.Text8->setText(QString(300, QLatin1Char('r')));
    p.SavePlanner();
    const QByteArray bytes = readFile("Planner.Dat");
    ASSERT_EQ(bytes.size(), 3950);
    EXPECT_EQ(bytes.left(18), "first line\r\nsecond");
    EXPECT_EQ(bytes.mid(500, 500), QByteArray(500, 'x'));
    EXPECT_EQ(bytes.mid(3500, 250), QByteArray(250, 'r'));

    restart();
    FrmPlanner& again = planner();
    EXPECT_EQ(again.Text1->toPlainText(), "first line\nsecond");
    EXPECT_EQ(again.Text2->toPlainText(), QString(500, QLatin1Char('x')));
    EXPECT_EQ(again.Text3->toPlainText(), "leading blanks");
    EXPECT_EQ(again.Text4->toPlainText(), QString(499, QLatin1Char('y')));
    EXPECT_EQ(again.Text8->text(), QString(250, QLatin1Char('r')));

    // What the file cannot hold never gets into a box.
    again.Text5->insertPlainText(QStringLiteral("a\u6F22b\u20AC"));
    EXPECT_EQ(again.Text5->toPlainText(), QStringLiteral("ab\u20AC"));

    // A line break cut in half at the field's end (a lone CR) still reads as one.
    restart();
    writeFile("Planner.Dat", PlannerRecord({"", "", "", QByteArray(498, 'y') + '\r', "", "", ""}, "", "22:03:24", "Friday"));
    EXPECT_EQ(planner().Text4->toPlainText(), QString(498, QLatin1Char('y')) + QLatin1Char('\n'));
}

TEST_F(PlannerTest, ReminderClickCalendarColoursAndHelp)
{
    FrmPlanner& p = planner();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(p.Text8, &release);
    EXPECT_EQ(p.LblHeader->text(), "Reminders>");

    const cCalenda& calendar = p.calendar;
    const int offset = cCalenda::FirstColumn(3, 2024) + 19; // 20 March
    emit p.Picture1->MouseDown(1, 0, (offset % 7 + 0.5) * calendar.CellWidth(),
                               (2 + offset / 7 + 0.5) * calendar.CellHeight());
    EXPECT_EQ(p.LblPlanner->text(), "20/03/2024");
    emit p.Picture1->MouseDown(1, 0, 0.5 * calendar.CellWidth(), 1.5 * calendar.CellHeight());
    EXPECT_EQ(p.LblPlanner->text(), "");

    random.queue({0.99});
    p.MnuColours_Click();
    EXPECT_EQ(p.client()->palette().color(QPalette::Window), QColor(Qt::white));

    p.MnuHelp_Click();
    EXPECT_TRUE(app().help().LblAddressHeader->text().endsWith("\nPlanner!"));
    EXPECT_TRUE(app().help().LblAddress->text().contains("Use the top text box to record any data you do not want erased"));
}

TEST_F(PlannerTest, FileEntriesSaveBeforeTheySwitchAndQuitSavesAndEnds)
{
    FrmPlanner& p = planner();
    const struct {
        MenuSwitch entry;
        const char* text;
    } entries[] = {{{p.MnuClock, &App::clock}, "to the clock"},
                   {{p.MnurizuzAzuz, &App::rizuzAzuz}, "to the book"},
                   {{p.MnuLottery, &App::lottery}, "to the lottery"},
                   {{p.MnuFinance, &App::finance}, "to finance"}};
    for (const auto& e : entries) {
        p.Text1->setPlainText(QString::fromLatin1(e.text));
        ExpectSwitch(app(), p, e.entry);
        EXPECT_EQ(storedField(0, 500), e.text);
    }

    p.Text8->setText("last words");
    p.CmdExit->click();
    EXPECT_EQ(storedField(3500, 250), "last words");
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(PlannerTest, DamagedFilesOpenWithoutACrash)
{
    QByteArray junk;
    for (int i = 0; i < 5000; ++i)
        junk += char((i * 131 + 7) % 256);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("odd"), QByteArray(3950, '\0'), junk}) {
        restart();
        writeFile("Planner.Dat", bytes);
        FrmPlanner& p = planner();
        EXPECT_EQ(p.LblCheck->text(), "22:03:24");
        EXPECT_EQ(p.LblCheck2->textFormat(), Qt::PlainText);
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
        FailingFile failing(FileOp::Write, "Planner.Dat");
        platform.answerMessage(MsgResult::Ok);
        p.Text1->setPlainText("lost?");
        p.SavePlanner();
    }
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Planner.Dat"}})));
    EXPECT_EQ(readFile("Planner.Dat"), before);
    EXPECT_EQ(p.Text1->toPlainText(), "lost?"); // still on screen for the next save

    // The disk fills up part way through the record: the program ends before there is room again,
    // and the next start finds the old record whole.
    faults.emplace(FileFaults::Plan{.writeLimit = [](const QString& path) { return path == "Planner.Dat" ? 100 : -1; }});
    platform.answerMessage(MsgResult::Ok);
    p.SavePlanner();
    faults.reset();
    EXPECT_EQ(takeShown().size(), 1u);
    restart();
    EXPECT_EQ(planner().Text1->toPlainText(), "");
    EXPECT_EQ(readFile("Planner.Dat"), before);

    restart();
    FailingFile failing(FileOp::Open, "Planner.Dat");
    platform.answerMessage(MsgResult::Ok);
    FrmPlanner& unopened = planner();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.textHas = {"Planner.Dat"}})));
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(unopened.LblCheck->text(), "");
    EXPECT_EQ(readFile("Planner.Dat"), before);
}
