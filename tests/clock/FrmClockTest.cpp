#include "clock/FrmClock.h"
#include "planner/FrmPlanner.h"
#include "app/FrmHelp.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/Controls.h"
#include "support/Faults.h"
#include "support/MenuSwitch.h"

#include <QFile>
#include <functional>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using ::testing::Each;
using ::testing::ElementsAre;

namespace {
QDateTime At(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
}

QByteArray ClockRecord(const char* date, const char* time, const char* programmed)
{
    QByteArray record;
    for (const char* field : {date, time, programmed})
        record += QByteArray(field).leftJustified(25, ' ');
    return record;
}
} // namespace

class ClockTest : public AppFixture {
protected:
    FrmClock& clock() { return app().clock(); }

    // One second of the clock's life at `moment`: the display tick, then the alarm check. Returns
    // the ring steps it gave: one alarm sound each.
    int tickAt(const QDateTime& moment)
    {
        platform.clock = moment;
        const size_t before = platform.sounds.size();
        clock().TmrAlarmDate_Timer();
        clock().Timer1_Timer();
        const std::vector<EventSound> played(platform.sounds.begin() + qsizetype(before), platform.sounds.end());
        EXPECT_THAT(played, Each(EventSound::AlarmClockElapsed));
        return int(played.size());
    }

    void set24(const char* hour, const char* minute, const char* halfDay)
    {
        platform.answerMessage(MsgResult::Yes);
        platform.answerInput(QString::fromLatin1(hour));
        platform.answerInput(QString::fromLatin1(minute));
        platform.answerInput(QString::fromLatin1(halfDay));
        clock().MnuSet24HClock_Click();
        takeShown();
    }

    // A click on the calendar's cell of `day` (of the month on show).
    void clickDay(const QDate& day)
    {
        const int offset = cCalenda::FirstColumn(day.month(), day.year()) + day.day() - 1;
        clickCell(2 + offset / 7, offset % 7);
    }
    void clickCell(int row, int col)
    {
        const cCalenda& calendar = clock().calendar;
        emit clock().PicCalendar->MouseDown(1, 0, (col + 0.5) * calendar.CellWidth(), (row + 0.5) * calendar.CellHeight());
    }

    void choose(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.front());
        emit list->itemClicked(found.front());
    }

    void setFileTime(const QString& name, const QDateTime& when)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

// ---- the window -------------------------------------------------------------------------------

TEST_F(ClockTest, LoadShowsTodayAndTheTimeComesWithTheFirstTick)
{
    FrmClock& c = clock();
    EXPECT_EQ(c.windowTitle(), "Clock");
    EXPECT_EQ(c.LblAlarm->text(), "");
    EXPECT_EQ(c.LblDate->text(), "15:3:24");
    EXPECT_EQ(c.LblCalendar->text(), "Friday/Mar/24");
    EXPECT_TRUE(c.Timer1.isActive());
    EXPECT_EQ(c.Timer1.interval(), 1000);
    EXPECT_TRUE(c.TmrAlarmDate.isActive());
    EXPECT_EQ(c.TmrAlarmDate.interval(), 500);
    for (QWidget* hidden : {static_cast<QWidget*>(c.ImgAlarm), static_cast<QWidget*>(c.List1),
                            static_cast<QWidget*>(c.List2), static_cast<QWidget*>(c.Cmdoff),
                            static_cast<QWidget*>(c.CmdDateOff), static_cast<QWidget*>(c.CmdSet)})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(fileExists("Clock.Dat"));
    EXPECT_EQ(readFile("Clock.Dat").size(), 0);

    const struct {
        QDateTime moment;
        const char* shown;
    } times[] = {{At(15, 9, 5, 7), "9:5:7 a"},
                 {At(15, 12, 0, 5), "12:0:5 p"},
                 {At(15, 21, 30, 0), "9:30:0 p"},
                 {At(15, 23, 59, 59), "11:59:59 p"}};
    for (const auto& t : times) {
        tickAt(t.moment);
        EXPECT_EQ(c.LblAlarm->text(), t.shown);
    }
}

TEST_F(ClockTest, TheDateFollowsTheDayInTheFormItHad)
{
    platform.clock = At(15, 23, 59, 59);
    FrmClock& c = clock();
    tickAt(At(16, 0, 0, 0));
    EXPECT_EQ(c.LblAlarm->text(), "12:0:0 a");
    EXPECT_EQ(c.LblDate->text(), "16:3:24");

    c.MnuStyle2_Click();
    EXPECT_EQ(c.LblDate->text(), "Saturday/Mar/24");
    EXPECT_EQ(c.LblDate->font().pointSizeF(), 10);
    tickAt(At(17, 0, 0, 1));
    EXPECT_EQ(c.LblDate->text(), "Sunday/Mar/24");

    c.MnuDefault_Click();
    EXPECT_EQ(c.LblDate->text(), "17:3:24");
    EXPECT_EQ(c.LblDate->font().pointSizeF(), 12);
    EXPECT_EQ(c.LblAlarm->text(), "12:0:1 a");
    tickAt(At(18, 0, 0, 0));
    EXPECT_EQ(c.LblDate->text(), "18:3:24");
}

TEST_F(ClockTest, ColoursAndStyles)
{
    FrmClock& c = clock();
    auto back = [](QWidget* w) { return w->palette().color(QPalette::Window); };
    c.MnuStyles_Click();
    EXPECT_EQ(back(c.client()), QColor(Qt::black));
    EXPECT_EQ(back(c.LblDate), QColor(Qt::yellow));
    EXPECT_EQ(c.LblAlarm->palette().color(QPalette::WindowText), QColor(Qt::red));
    c.MnuStyle2_Click();
    EXPECT_EQ(back(c.client()), QColor(Qt::blue));
    EXPECT_EQ(back(c.LblAlarm), QColor(Qt::cyan));
    EXPECT_EQ(c.LblAlarm->palette().color(QPalette::WindowText), QColor(Qt::red)); // kept
    c.MnuDefault_Click();
    EXPECT_EQ(back(c.client()), QColor(Qt::cyan));
    EXPECT_EQ(back(c.LblDate), QColor(Qt::white));
    random.queue({0.5}); // 7.5 rounds to 8: grey
    c.MnuColour_Click();
    EXPECT_EQ(back(c.client()), QColor(0x80, 0x80, 0x80));
}

TEST_F(ClockTest, CalendarClicksShowTheDayOrNoDate)
{
    FrmClock& c = clock();
    clickDay(QDate(2024, 3, 20));
    EXPECT_EQ(c.LblCalendar->text(), "20:3:24");
    clickCell(1, 3); // a weekday initial
    EXPECT_EQ(c.LblCalendar->text(), "");
    clickCell(0, 6); // next month: its first day is picked
    EXPECT_EQ(c.LblCalendar->text(), "1:4:24");
    EXPECT_EQ(c.LblAlarmDate->text(), ""); // no alarm date is being picked
}

TEST_F(ClockTest, HelpAndSwitches)
{
    FrmClock& c = clock();
    c.show();
    c.MnuHelp_Click();
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddressHeader").text().endsWith("\nClock!"));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress").text().contains("That's all there is to it."));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress").text().contains("on any date.  When setting"));
    EXPECT_FALSE(c.isHidden());

    ExpectSwitches(app(), c,
                   {{c.MnuPlanner, &App::planner},
                    {c.MnuLottery, &App::lottery},
                    {c.MnuFinance, &App::finance},
                    {c.MnuRizuzAzuz, &App::rizuzAzuz}});
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(ClockTest, ExitAsksAndSavesOnlyOnYes)
{
    FrmClock& c = clock();
    platform.answerMessage(MsgResult::No);
    c.MnuExit_Click();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Exit All Programs!",
                                                .text = "Quit?",
                                                .icon = MsgIcon::Question,
                                                .buttons = MsgButtons::YesNo,
                                                .secondIsDefault = false})));
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(readFile("Clock.Dat").size(), 0);

    c.LblAlarmDate->setText("20:3:24");
    platform.answerMessage(MsgResult::Yes);
    c.MnuExit_Click();
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "", ""));
}

// ---- the 24-hour alarm ------------------------------------------------------------------------

TEST_F(ClockTest, TwentyFourHourAlarmAsksThreeQuestionsAndKeepsTheAnswersAsTyped)
{
    platform.clock = At(15, 8, 0);
    FrmClock& c = clock();
    platform.answerMessage(MsgResult::Yes);
    platform.answerInput("7");
    platform.answerInput("30");
    platform.answerInput("am");
    c.MnuSet24HClock_Click();
    EXPECT_THAT(takeShown(),
                ElementsAre(IsBox({.title = "  Alarm Settings",
                                   .text = "The alarm is set for 00:00:00 Do you wish to reset the alarm time?",
                                   .icon = MsgIcon::Question,
                                   .buttons = MsgButtons::YesNo,
                                   .secondIsDefault = true}),
                            IsBox({.title = "Enter The Hour 1 To 24", .text = "Enter Hour:", .defaultText = ""}),
                            IsBox({.title = "Enter minutes 1 To 60", .text = "Enter Minute After Hour:"}),
                            IsBox({.title = "Enter  a/p", .text = "AM or PM?"})));
    EXPECT_EQ(c.Label1->text(), "7:30:0 a");
    EXPECT_FALSE(c.ImgAlarm->isHidden());
    EXPECT_EQ(readFile("Clock.Dat").size(), 0); // never stored

    platform.answerMessage(MsgResult::No);
    c.MnuSet24HClock_Click();
    EXPECT_EQ(takeShown().at(0).text, "The alarm is set for 7:30:0 a Do you wish to reset the alarm time? ");
    EXPECT_EQ(c.Label1->text(), "7:30:0 a");
}

TEST_F(ClockTest, TwentyFourHourAlarmRingsWhenTheClockFirstReachesItsTime)
{
    const struct {
        QDateTime setAt;
        const char* hour;
        const char* minute;
        const char* halfDay;
        QDateTime rings;
    } cases[] = {
        {At(15, 8, 0), "7", "30", "a", At(16, 7, 30)},  // already past today: tomorrow morning
        {At(15, 6, 0), "7", "30", "a", At(15, 7, 30)},  // later today
        {At(15, 23, 50), "12", "5", "a", At(16, 0, 5)}, // across midnight
        {At(15, 9, 0), "9", "0", "p", At(15, 21, 0)},
        {At(15, 9, 0), "24", "0", "p", At(16, 0, 0)},
        {At(15, 9, 0), "9", "60", "a", At(15, 10, 0)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.setAt.toString().toStdString() + " " + k.hour + ":" + k.minute + " " + k.halfDay);
        restart();
        platform.clock = k.setAt;
        set24(k.hour, k.minute, k.halfDay);
        // Texts that sort past the time text, and the second before: silence.
        for (const QDateTime& quiet : {k.setAt.addSecs(1), At(15, 10, 0), k.rings.addSecs(-1)})
            if (quiet > k.setAt && quiet < k.rings) {
                EXPECT_EQ(tickAt(quiet), 0) << quiet.toString().toStdString();
            }
        EXPECT_EQ(tickAt(k.rings), 1);
        EXPECT_FALSE(clock().Cmdoff->isHidden());
    }
}

TEST_F(ClockTest, TwentyFourHourAlarmRefusesEveryInvalidAnswer)
{
    const std::vector<std::vector<const char*>> answers = {
        {"25"}, {"-1"}, {"abc"}, {""}, {"7", "61"}, {"7", "x"}, {"7", ""},
        {"7", "30", "x"}, {"7", "30", "7"}, {"7", "30", ""}, {"7", "30", " am"},
    };
    FrmClock& c = clock();
    for (const auto& typed : answers) {
        platform.answerMessage(MsgResult::Yes);
        for (const char* answer : typed)
            platform.answerInput(QString::fromLatin1(answer));
        c.MnuSet24HClock_Click();
        EXPECT_EQ(takeShown().size(), typed.size() + 1) << typed.back();
        EXPECT_EQ(c.Label1->text(), "") << typed.back();
        EXPECT_TRUE(c.ImgAlarm->isHidden());
    }
    EXPECT_EQ(tickAt(At(16, 8, 59)), 0);
}

TEST_F(ClockTest, ARingBeepsForFiveMinutesThenTheButtonWaitsForOff)
{
    platform.clock = At(15, 8, 0);
    FrmClock& c = clock();
    set24("8", "1", "a");
    c.hide(); // it rings behind other windows
    int beeps = 0;
    for (int s = 0; s < 400; ++s)
        beeps += tickAt(At(15, 8, 1).addSecs(s));
    EXPECT_EQ(beeps, cAlarm::kBeepingChecks);
    EXPECT_FALSE(c.Cmdoff->isHidden());
    EXPECT_EQ(c.Label1->text(), "8:1:0 a");
    // The end of the beeping ends the sound once; the notification stays up with the button.
    EXPECT_THAT(platform.stopped, ElementsAre(EventSound::AlarmClockElapsed));
    EXPECT_EQ(platform.openNotifications().size(), 1u);

    c.Cmdoff->click();
    EXPECT_TRUE(platform.openNotifications().empty());
    EXPECT_EQ(platform.stopped.size(), 1u); // nothing left to stop
    EXPECT_TRUE(c.Cmdoff->isHidden());
    EXPECT_TRUE(c.ImgAlarm->isHidden());
    EXPECT_EQ(c.Label1->text(), "");
    EXPECT_EQ(tickAt(At(16, 8, 1)), 0);

    // Delete! does the same, and stops a ring that is still beeping.
    set24("9", "0", "a");
    EXPECT_EQ(tickAt(At(16, 9, 0)), 1);
    c.MnuDelete1_Click();
    EXPECT_EQ(tickAt(At(16, 9, 0, 1)), 0);
    EXPECT_TRUE(c.Cmdoff->isHidden());
}

// ---- the programmed clock ---------------------------------------------------------------------

TEST_F(ClockTest, TimeListsAppendADayOfMinutesAtEachOpening)
{
    platform.clock = At(15, 9, 30, 25);
    FrmClock& c = clock();
    c.MnuProgram_Click();
    EXPECT_FALSE(c.List1->isHidden());
    EXPECT_TRUE(c.List2->isHidden());
    ASSERT_EQ(c.List1->count(), 1440);
    EXPECT_EQ(c.List1->item(0)->text(), "9:31:0:a");
    EXPECT_EQ(c.List1->item(1439)->text(), "9:30:0:a");
    EXPECT_EQ(c.List1->selectionMode(), QAbstractItemView::ExtendedSelection);
    c.CmdsetAlarm->click();
    EXPECT_EQ(c.List1->count(), 2880);

    c.Command2->click();
    EXPECT_TRUE(c.List1->isHidden());
    EXPECT_FALSE(c.List2->isHidden());
    ASSERT_EQ(c.List2->count(), 1441);
    EXPECT_EQ(c.List2->item(1440)->text(), "9:31:0:a");
    EXPECT_TRUE(c.pickingAlarmDate);

    // The list starts afresh rather than grow without end.
    for (int opening = 3; opening <= 22; ++opening)
        c.MnuProgram_Click();
    EXPECT_EQ(c.List1->count(), 22 * 1440);
    c.MnuProgram_Click();
    EXPECT_EQ(c.List1->count(), 1440);
}

TEST_F(ClockTest, ProgrammedClockRingsEveryDayAtItsTime)
{
    platform.clock = At(15, 9, 30, 25);
    FrmClock& c = clock();
    c.MnuProgram_Click();
    choose(c.List1, "9:31:0:a");
    EXPECT_EQ(c.LblClock->text(), "9:31:0:a");
    EXPECT_TRUE(c.List1->isHidden());
    EXPECT_TRUE(c.ImgAlarm->isHidden());
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:31:0:a"));

    EXPECT_EQ(tickAt(At(15, 9, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(15, 9, 31, 0)), 1);
    EXPECT_FALSE(c.CmdDateOff->isHidden());
    // 10:0:0 a sorts before 9:31:0:a: still ringing, for it is rung by time and not by text.
    EXPECT_EQ(tickAt(At(15, 10, 0, 0)), 1);
    for (int s = 0; s < cAlarm::kBeepingChecks; ++s)
        tickAt(At(15, 10, 0, 1).addSecs(s));
    EXPECT_EQ(tickAt(At(15, 12, 0)), 0);
    EXPECT_FALSE(c.CmdDateOff->isHidden());
    EXPECT_EQ(tickAt(At(16, 9, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(16, 9, 31, 0)), 1);

    // Across midnight it rings after the day has turned.
    platform.clock = At(16, 23, 50);
    c.MnuProgram_Click();
    choose(c.List1, "12:5:0:a");
    EXPECT_TRUE(c.CmdDateOff->isHidden());
    EXPECT_EQ(tickAt(At(16, 23, 59, 59)), 0);
    EXPECT_EQ(tickAt(At(17, 0, 5, 0)), 1);

    // Chosen when its minute has already gone today, it waits for tomorrow.
    platform.clock = At(17, 9, 45);
    c.MnuProgram_Click();
    choose(c.List1, "9:40:0:a");
    EXPECT_EQ(tickAt(At(17, 9, 45, 1)), 0);
    EXPECT_EQ(tickAt(At(18, 9, 39, 59)), 0);
    EXPECT_EQ(tickAt(At(18, 9, 40, 0)), 1);
}

TEST_F(ClockTest, CutYesDeletesTheProgrammedClockAndNoSilencesItForThisRunOnly)
{
    platform.clock = At(15, 9, 0);
    writeFile("Clock.Dat", ClockRecord("", "", "9:30:0:a"));
    FrmClock& c = clock();
    EXPECT_FALSE(c.ImgAlarm->isHidden());
    EXPECT_EQ(tickAt(At(15, 9, 30)), 1);

    platform.answerMessage(MsgResult::No);
    c.CmdDateOff->click();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Choose Yes Or No!", .text = "Delete Alarm?",
                                                .icon = MsgIcon::Information, .secondIsDefault = false})));
    EXPECT_EQ(c.LblClock->text(), "");
    EXPECT_TRUE(c.CmdDateOff->isHidden());
    EXPECT_TRUE(c.ImgAlarm->isHidden());
    EXPECT_EQ(tickAt(At(16, 9, 30)), 0); // silent for the rest of the run
    // An exit that saves keeps it, so it comes back at the next start.
    c.SaveClock();
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:30:0:a"));
    restart();
    platform.clock = At(17, 8, 0);
    EXPECT_EQ(clock().LblClock->text(), "9:30:0:a");
    EXPECT_EQ(tickAt(At(17, 8, 0, 1)), 0);
    EXPECT_EQ(tickAt(At(17, 9, 30)), 1);

    platform.answerMessage(MsgResult::Yes);
    clock().CmdDateOff->click();
    takeShown();
    EXPECT_EQ(clock().LblClock->text(), "");
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", ""));
    EXPECT_EQ(tickAt(At(18, 9, 30)), 0);
}

TEST_F(ClockTest, DeleteProgrammedClockStoresItsEnd)
{
    platform.clock = At(15, 9, 0);
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:a", "9:30:0:a"));
    FrmClock& c = clock();
    EXPECT_EQ(tickAt(At(15, 9, 30)), 1);
    c.MnuDelete2_Click();
    EXPECT_TRUE(c.CmdDateOff->isHidden());
    EXPECT_TRUE(c.ImgAlarm->isHidden());
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "9:31:0:a", ""));
    EXPECT_EQ(tickAt(At(16, 9, 30)), 0);
}

TEST_F(ClockTest, AProgrammedRingMissedWhileTheProgramWasNotRunningComesAtStart)
{
    writeFile("Clock.Dat", ClockRecord("", "", "7:0:0:a"));
    setFileTime("Clock.Dat", At(14, 18, 0)); // last stored yesterday evening
    platform.clock = At(15, 9, 0);
    EXPECT_EQ(tickAt(At(15, 9, 0, 1)), 1);
    EXPECT_FALSE(clock().CmdDateOff->isHidden());

    // Stored after this morning's ring: the program was running then, nothing is made up.
    restart();
    setFileTime("Clock.Dat", At(15, 8, 0));
    platform.clock = At(15, 9, 0);
    EXPECT_EQ(tickAt(At(15, 9, 0, 1)), 0);
    EXPECT_EQ(tickAt(At(16, 7, 0)), 1);

    // Rung in a run that then ended without storing anything: the next start knows it was rung.
    restart();
    setFileTime("Clock.Dat", At(16, 6, 0));
    platform.clock = At(16, 6, 30);
    EXPECT_EQ(tickAt(At(16, 6, 30, 1)), 0);
    EXPECT_EQ(tickAt(At(16, 7, 0)), 1);
    restart();
    platform.clock = At(16, 8, 0);
    EXPECT_EQ(tickAt(At(16, 8, 0, 1)), 0);
    EXPECT_TRUE(clock().CmdDateOff->isHidden());
}

// ---- the date-and-time alarm ------------------------------------------------------------------

TEST_F(ClockTest, DateAndTimeAlarmRingsWhenItsDateAndTimeAreReached)
{
    platform.clock = At(15, 9, 0);
    FrmClock& c = clock();
    c.Command2->click();
    clickDay(QDate(2024, 3, 20));
    EXPECT_EQ(c.LblCalendar->text(), "20:3:24");
    EXPECT_EQ(c.LblAlarmDate->text(), "20:3:24");
    choose(c.List2, "9:31:0:a");
    EXPECT_EQ(c.LblAlarmTime->text(), "9:31:0:a");
    EXPECT_TRUE(c.List2->isHidden());
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "9:31:0:a", ""));

    EXPECT_EQ(tickAt(At(15, 9, 31)), 0); // its time, but not its date
    EXPECT_EQ(tickAt(At(20, 9, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(20, 9, 31)), 1);
    EXPECT_FALSE(c.CmdSet->isHidden());

    c.CmdSet->click();
    EXPECT_TRUE(c.CmdSet->isHidden());
    EXPECT_EQ(c.LblAlarmDate->text(), "");
    EXPECT_EQ(c.LblAlarmTime->text(), "");
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", ""));
    EXPECT_EQ(tickAt(At(20, 9, 31, 1)), 0);
}

TEST_F(ClockTest, DateAndTimeAlarmRingsInARunStartedBeforeItsDateAndAfterAMissedMoment)
{
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:p", ""));
    platform.clock = At(19, 8, 0); // the run starts the day before
    EXPECT_EQ(tickAt(At(19, 21, 31)), 0);
    EXPECT_EQ(tickAt(At(20, 21, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(20, 21, 31)), 1);

    restart(); // not stopped, and the program was not running: it rings at the next start
    platform.clock = At(22, 8, 0);
    EXPECT_EQ(tickAt(At(22, 8, 0, 1)), 1);
    clock().MnuDelete3_Click();
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", ""));
    EXPECT_EQ(tickAt(At(22, 8, 0, 2)), 0);
}

TEST_F(ClockTest, DateAndTimeAlarmSetForAMomentGoneRingsAtOnce)
{
    platform.clock = At(15, 9, 0);
    FrmClock& c = clock();
    c.Command2->click();
    clickDay(QDate(2024, 3, 14));
    choose(c.List2, "9:31:0:a");
    EXPECT_EQ(tickAt(At(15, 9, 0, 1)), 1);
    EXPECT_FALSE(c.CmdSet->isHidden());
}

TEST_F(ClockTest, ATimeNeedsADateFirst)
{
    FrmClock& c = clock();
    c.Command2->click();
    platform.answerMessage(MsgResult::Ok);
    choose(c.List2, "9:31:0:a");
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Enter Your Date!",
                                                .text = "Enter A Date First (Via The Calendar)!",
                                                .icon = MsgIcon::Information,
                                                .buttons = MsgButtons::Ok})));
    EXPECT_FALSE(c.List2->isHidden());
    EXPECT_EQ(c.LblAlarmTime->text(), "");
    EXPECT_EQ(readFile("Clock.Dat").size(), 0);
}

TEST_F(ClockTest, ChoosingATimeKeepsTheDateOnShowAndEndsThePicking)
{
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:a", ""));
    FrmClock& c = clock();
    c.Command2->click();
    choose(c.List2, "10:0:0:a"); // no day picked: the stored date stays
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "10:0:0:a", ""));
    EXPECT_FALSE(c.pickingAlarmDate);
    clickDay(QDate(2024, 3, 25)); // looking a date up changes no alarm
    EXPECT_EQ(c.LblCalendar->text(), "25:3:24");
    EXPECT_EQ(c.LblAlarmDate->text(), "20:3:24");
    EXPECT_EQ(tickAt(At(20, 10, 0)), 1);
}

TEST_F(ClockTest, PickingEndsAtTheFirstCalendarClickOnceTheListIsClosed)
{
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:a", ""));
    FrmClock& c = clock();
    c.Command2->click();
    c.CmdsetAlarm->click(); // closes the date-and-time list, the picking goes on
    clickDay(QDate(2024, 3, 21));
    EXPECT_EQ(c.LblAlarmDate->text(), "21:3:24");
    EXPECT_FALSE(c.pickingAlarmDate);
    clickDay(QDate(2024, 3, 22));
    EXPECT_EQ(c.LblAlarmDate->text(), "21:3:24");
    // No time was chosen for the day picked, so the stored alarm stands, unchanged.
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "9:31:0:a", ""));
    EXPECT_EQ(tickAt(At(20, 9, 31)), 1);
}

// A calendar click while the date-and-time list is open rings nothing and stores nothing: with an
// alarm stored for tomorrow at a time already gone today, a click on today once armed today's
// gone moment and rang at once, and "S&et" then lost the stored alarm.
TEST_F(ClockTest, PickingADayWhileTheListIsOpenRingsAndStoresNothing)
{
    writeFile("Clock.Dat", ClockRecord("16:3:24", "9:31:0:a", ""));
    platform.clock = At(15, 10, 0);
    FrmClock& c = clock();
    c.Command2->click();
    for (const int day : {15, 16, 14}) {
        clickDay(QDate(2024, 3, day));
        EXPECT_EQ(c.LblAlarmDate->text(), QStringLiteral("%1:3:24").arg(day));
        for (int second = 1; second <= 3; ++second)
            EXPECT_EQ(tickAt(At(15, 10, 0, second)), 0) << "day " << day;
    }
    EXPECT_TRUE(c.CmdSet->isHidden());
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("16:3:24", "9:31:0:a", ""));
    EXPECT_EQ(tickAt(At(16, 9, 31)), 1); // the stored alarm rings at its moment

    // The day picked and the time chosen together make the new alarm.
    restart();
    platform.clock = At(15, 10, 0);
    clock().Command2->click();
    clickDay(QDate(2024, 3, 17));
    choose(clock().List2, "9:31:0:a");
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("17:3:24", "9:31:0:a", ""));
    EXPECT_EQ(tickAt(At(16, 9, 31)), 0);
    EXPECT_EQ(tickAt(At(17, 9, 31)), 1);
}

// ---- what the desktop is told ------------------------------------------------------------------

TEST_F(ClockTest, EachAlarmRaisesItsNotificationAndItsStopButtonTakesItDown)
{
    const struct Case {
        const char* summary;
        const char* body;
        std::function<void()> set;
        QDateTime rings;
        std::function<void()> stop;
    } cases[] = {
        {"Clock alarm", "7:30:0 a", [this] { set24("7", "30", "am"); }, At(16, 7, 30),
         [this] { clock().Cmdoff->click(); }},
        {"Programmed clock", "9:31:0:a",
         [this] {
             clock().MnuProgram_Click();
             choose(clock().List1, QStringLiteral("9:31:0:a"));
         },
         At(15, 9, 31),
         [this] {
             platform.answerMessage(MsgResult::No);
             clock().CmdDateOff->click();
             takeShown();
         }},
        {"Date and time alarm", "20:3:24 9:31:0:a",
         [this] {
             clock().Command2->click();
             clickDay(QDate(2024, 3, 20));
             choose(clock().List2, QStringLiteral("9:31:0:a"));
         },
         At(20, 9, 31), [this] { clock().CmdSet->click(); }},
    };
    for (const Case& k : cases) {
        restart();
        writeFile("Clock.Dat", QByteArray()); // "&CUT" answered No keeps its alarm stored
        platform.notifications.clear();
        platform.stopped.clear();
        platform.clock = At(15, 9, 0);
        clock().hide();
        k.set();
        EXPECT_EQ(tickAt(k.rings.addSecs(-1)), 0) << k.summary;
        EXPECT_TRUE(platform.notifications.empty()) << k.summary;

        EXPECT_EQ(tickAt(k.rings), 1) << k.summary;
        ASSERT_EQ(platform.notifications.size(), 1u) << k.summary;
        const RaisedNotification& raised = platform.notifications.front();
        EXPECT_EQ(raised.shown.summary, k.summary);
        EXPECT_EQ(raised.shown.body, k.body) << k.summary;
        EXPECT_EQ(raised.shown.actionLabel, "Show") << k.summary;
        EXPECT_EQ(tickAt(k.rings.addSecs(1)), 1) << k.summary;
        EXPECT_EQ(platform.notifications.size(), 1u) << k.summary << ": one notification a ring";

        k.stop();
        EXPECT_TRUE(platform.openNotifications().empty()) << k.summary;
        EXPECT_THAT(platform.stopped, ElementsAre(EventSound::AlarmClockElapsed)) << k.summary;
        EXPECT_EQ(tickAt(k.rings.addSecs(2)), 0) << k.summary;
        EXPECT_EQ(platform.stopped.size(), 1u) << k.summary;
    }
}

TEST_F(ClockTest, TheNotificationsActionBringsTheClockToTheFront)
{
    platform.clock = At(15, 8, 0);
    FrmClock& c = clock();
    set24("8", "1", "a");
    c.hide();
    tickAt(At(15, 8, 1));
    ASSERT_EQ(platform.openNotifications().size(), 1u);
    platform.pickNotificationAction(platform.notifications.front().id);
    EXPECT_TRUE(c.isVisible());
    // The ring goes on until the window's own button stops it.
    EXPECT_EQ(tickAt(At(15, 8, 2)), 1);
    c.Cmdoff->click();
    EXPECT_EQ(tickAt(At(15, 8, 3)), 0);
}

TEST_F(ClockTest, TheSoundGoesOnWhileAnotherAlarmStillRings)
{
    writeFile("Clock.Dat", ClockRecord("15:3:24", "9:30:0:a", "9:30:0:a"));
    platform.clock = At(15, 9, 0);
    FrmClock& c = clock();
    EXPECT_EQ(tickAt(At(15, 9, 30)), 2);
    EXPECT_EQ(platform.openNotifications().size(), 2u);

    c.CmdSet->click();
    EXPECT_EQ(platform.openNotifications().size(), 1u);
    EXPECT_TRUE(platform.stopped.empty());
    EXPECT_EQ(tickAt(At(15, 9, 30, 1)), 1);

    // A programmed clock that rings again the next day, never stopped: the new ring's notification
    // takes the place of the old one.
    for (int s = 2; s <= cAlarm::kBeepingChecks + 1; ++s)
        tickAt(At(15, 9, 30, s));
    EXPECT_THAT(platform.stopped, ElementsAre(EventSound::AlarmClockElapsed));
    EXPECT_EQ(tickAt(At(16, 9, 30)), 1);
    ASSERT_EQ(platform.openNotifications().size(), 1u);
    EXPECT_EQ(platform.openNotifications().front().id, platform.notifications.back().id);
    EXPECT_EQ(platform.notifications.back().shown.summary, "Programmed clock");
}

// ---- the file ---------------------------------------------------------------------------------

TEST_F(ClockTest, StoredAlarmsAreReadTrimmed)
{
    writeFile("Clock.Dat", ClockRecord("  20:3:24", " 9:31:0:a", "   7:0:0:a"));
    FrmClock& c = clock();
    EXPECT_EQ(c.LblAlarmDate->text(), "20:3:24");
    EXPECT_EQ(c.LblAlarmTime->text(), "9:31:0:a");
    EXPECT_EQ(c.LblClock->text(), "7:0:0:a");
    EXPECT_FALSE(c.ImgAlarm->isHidden());
    EXPECT_EQ(tickAt(At(16, 7, 0)), 1);
    EXPECT_EQ(tickAt(At(20, 9, 31)), 2); // two alarms, each with its ring step
}

TEST_F(ClockTest, DamagedFilesOpenWithoutACrash)
{
    QByteArray junk;
    for (int i = 0; i < 200; ++i)
        junk += char((i * 37 + 11) % 256);
    const QByteArray files[] = {QByteArray(), QByteArray("9:3"), QByteArray(75, '\0'), QByteArray(74, '\xff'), junk,
                                ClockRecord("99:99:99", "<b>9:31:0:a", "25:0:0:a")};
    for (const QByteArray& bytes : files) {
        restart();
        writeFile("Clock.Dat", bytes);
        setFileTime("Clock.Dat", At(1, 0, 0));
        FrmClock& c = clock();
        EXPECT_EQ(c.LblAlarmTime->textFormat(), Qt::PlainText);
        for (int s = 0; s < 3; ++s)
            tickAt(At(15, 9, 0, s));
        EXPECT_TRUE(c.CmdDateOff->isHidden());
        EXPECT_TRUE(c.CmdSet->isHidden());
        c.SaveClock();
        EXPECT_GE(readFile("Clock.Dat").size(), 75);
    }
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(ClockTest, AFailedWriteIsReportedAndAFileThatWillNotOpenEndsTheProgram)
{
    writeFile("Clock.Dat", ClockRecord("", "", "9:30:0:a"));
    FrmClock& c = clock();
    {
        FailingFile failing(FileOp::Write, "Clock.Dat");
        platform.answerMessage(MsgResult::Ok);
        c.MnuDelete2_Click();
    }
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Clock.Dat"}})));
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:30:0:a"));
    {
        FailingFile failing(FileOp::Sync, "Clock.Dat");
        platform.answerMessage(MsgResult::Ok);
        c.SaveClock();
    }
    EXPECT_EQ(takeShown().size(), 1u);
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:30:0:a"));

    restart();
    FailingFile failing(FileOp::Open, "Clock.Dat");
    platform.answerMessage(MsgResult::Ok);
    FrmClock& unopened = clock();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.textHas = {"Clock.Dat"}})));
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(tickAt(At(15, 9, 30)), 0);
    EXPECT_EQ(unopened.LblClock->text(), "");
}
