/*
 * Drives the clock window as a user would, against a fake platform whose time, dialog answers,
 * sounds, stopped sounds and desktop notifications the fixture owns. Widgets are found by object
 * name; menu actions and buttons are fired directly, and time passes only when `tickAt` fires the
 * window's two timers by hand. `restart()` gives a fresh clock that reads `Clock.Dat` again, so
 * one test can follow alarms across runs. The file's three fields (alarm date, alarm time,
 * programmed time) are built by `ClockRecord` and compared byte for byte after each step that
 * should or should not store.
 */
#include "clock/FrmClock.h"
#include "planner/FrmPlanner.h"
#include "app/FrmHelp.h"
#include "shell/PictureBox.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/CalendarClicks.h"
#include "support/ClockRecords.h"
#include "support/Controls.h"
#include "support/Faults.h"
#include "support/MenuSwitch.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

using ::testing::Each;
using ::testing::ElementsAre;

// Each helper reaches a control by object name, so a renamed widget fails the lookup rather than
// silently testing nothing.
class ClockTest : public AppFixture {
protected:
    // A bare `clock()` call also makes the window load at the moment then in `platform.clock`,
    // reading `Clock.Dat`. That is why tests set the time or write the file first and then call it
    // alone.
    FrmClock& clock() { return app().clock(); }

    // The clock's controls by name.
    QString text(const char* label) { return Control<QLabel>(clock(), label).text(); }
    // Uses `isHidden` rather than `isVisible`, so a child reads the same while the whole window is
    // hidden, as the ringing tests arrange.
    bool hidden(const char* control) { return Control<QWidget>(clock(), control).isHidden(); }
    QListWidget& list(const char* name) { return Control<QListWidget>(clock(), name); }
    // Triggers the action directly; no menu is opened.
    void choose(const char* menuItem) { Control<QAction>(clock(), menuItem).trigger(); }
    void click(const char* button) { Control<QPushButton>(clock(), button).click(); }

    // One second of the clock's life at `moment`: the display tick, then the alarm check. Returns
    // the ring steps it gave: one alarm sound each.
    int tickAt(const QDateTime& moment)
    {
        // Set before either timer fires, so both handlers read the same second.
        platform.clock = moment;
        // Sounds from earlier steps are kept out of this step's count.
        const size_t before = platform.sounds.size();
        // Neither timer runs on its own; each call fires each one once, so a call stands for one
        // second whatever their intervals.
        Tick(Control<QTimer>(clock(), "TmrAlarmDate"));
        Tick(Control<QTimer>(clock(), "Timer1"));
        // Copies only the sounds added by these two firings; the cast matches the offset type the
        // iterator arithmetic takes.
        const std::vector<EventSound> played(platform.sounds.begin() + qsizetype(before), platform.sounds.end());
        // Any other sound fails here instead of being counted as a ring.
        EXPECT_THAT(played, Each(EventSound::AlarmClockElapsed));
        // Two alarms due in the same second give 2, as the stored-file and two-alarm tests expect.
        return int(played.size());
    }

    // Answers must be queued before the menu fires, because the boxes are answered from the queues
    // in the order they appear: Yes to "reset?", then hour, minute, half day.
    void set24(const char* hour, const char* minute, const char* halfDay)
    {
        platform.answerMessage(MsgResult::Yes);
        platform.answerInput(QString::fromLatin1(hour));
        platform.answerInput(QString::fromLatin1(minute));
        platform.answerInput(QString::fromLatin1(halfDay));
        choose("MnuSet24HClock");
        // Drops the four boxes so later `takeShown` checks see only their own.
        takeShown();
    }

    // A click on the calendar's cell of `day` (of the month on show), or on a cell by place.
    void clickDay(const QDate& day) { ClickCalendarDay(Control<cPictureBox>(clock(), "PicCalendar"), day); }
    void clickCell(int row, int col) { ClickCalendarCell(Control<cPictureBox>(clock(), "PicCalendar"), row, col); }

    // A click on the item of a time list that reads `text`.
    void chooseTime(const char* listName, const QString& text)
    {
        // The exact match makes "9:31:0:a" and "9:31:0:p" distinct items.
        QListWidget& timeList = list(listName);
        const QList<QListWidgetItem*> found = timeList.findItems(text, Qt::MatchExactly);
        // Failing here returns from the helper only; the missing text is printed so the log shows
        // which item was absent.
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // `setCurrentItem` alone emits no `itemClicked`, so the signal is sent by hand as a mouse
        // click would.
        timeList.setCurrentItem(found.front());
        emit timeList.itemClicked(found.front());
    }

    // The clock's Exit answered Yes: it stores the alarms and ends the program.
    void exitSaving()
    {
        // The Yes answers the "Quit?" box; without it the exit ends nothing.
        platform.answerMessage(MsgResult::Yes);
        choose("MnuExit");
    }

    // Sets when the clock last stored, which decides whether a programmed ring was missed while
    // the program was not running.
    void setFileTime(const QString& name, const QDateTime& when)
    {
        QFile file(path(name));
        // Qt sets a file's time only through an open file, so it is opened for writing first.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

// ---- the window -------------------------------------------------------------------------------

TEST_F(ClockTest, LoadShowsTodayAndTheTimeComesWithTheFirstTick)
{
    EXPECT_EQ(clock().windowTitle(), "Clock");
    EXPECT_EQ(text("LblAlarm"), "");
    // Date in day:month:two-digit-year form with no leading zeros: 15 March 2024 gives "15:3:24".
    EXPECT_EQ(text("LblDate"), "15:3:24");
    // The calendar label starts in the long weekday/month/year form.
    EXPECT_EQ(text("LblCalendar"), "Friday/Mar/24");
    const QTimer& timer1 = Control<QTimer>(clock(), "Timer1");
    const QTimer& display = Control<QTimer>(clock(), "TmrAlarmDate");
    EXPECT_TRUE(timer1.isActive());
    EXPECT_EQ(timer1.interval(), 1000);
    EXPECT_TRUE(display.isActive());
    EXPECT_EQ(display.interval(), 500);
    // Alarm icon, both time lists and all three stop buttons start hidden; none shows until
    // something is set or rings.
    for (const char* name : {"ImgAlarm", "List1", "List2", "Cmdoff", "CmdDateOff", "CmdSet"})
        EXPECT_TRUE(hidden(name)) << name;
    // The load leaves `Clock.Dat` present but empty when nothing has been stored.
    EXPECT_TRUE(fileExists("Clock.Dat"));
    EXPECT_EQ(readFile("Clock.Dat").size(), 0);

    // Twelve-hour display with no padding and a one-letter half day: 12:00:05 is "12:0:5 p",
    // 21:30:00 is "9:30:0 p", 23:59:59 is "11:59:59 p".
    const struct {
        QDateTime moment;
        const char* shown;
    } times[] = {{At(15, 9, 5, 7), "9:5:7 a"},
                 {At(15, 12, 0, 5), "12:0:5 p"},
                 {At(15, 21, 30, 0), "9:30:0 p"},
                 {At(15, 23, 59, 59), "11:59:59 p"}};
    for (const auto& t : times) {
        tickAt(t.moment);
        EXPECT_EQ(text("LblAlarm"), t.shown);
    }
}

TEST_F(ClockTest, TheDateFollowsTheDayInTheFormItHad)
{
    // The last second of the 15th, so the next tick crosses midnight.
    platform.clock = At(15, 23, 59, 59);
    const QLabel& date = Control<QLabel>(clock(), "LblDate");
    tickAt(At(16, 0, 0, 0));
    EXPECT_EQ(text("LblAlarm"), "12:0:0 a");
    // The date moves on by itself at midnight in the short form it had.
    EXPECT_EQ(date.text(), "16:3:24");

    // The second style turns the date into the long form at 10 points; later days keep that form.
    choose("MnuStyle2");
    EXPECT_EQ(date.text(), "Saturday/Mar/24");
    EXPECT_EQ(date.font().pointSizeF(), 10);
    tickAt(At(17, 0, 0, 1));
    EXPECT_EQ(date.text(), "Sunday/Mar/24");

    // The default style restores the short form at 12 points; the time label keeps the last tick's
    // text because the menu only restyles.
    choose("MnuDefault");
    EXPECT_EQ(date.text(), "17:3:24");
    EXPECT_EQ(date.font().pointSizeF(), 12);
    EXPECT_EQ(text("LblAlarm"), "12:0:1 a");
    tickAt(At(18, 0, 0, 0));
    EXPECT_EQ(date.text(), "18:3:24");
}

TEST_F(ClockTest, ColoursAndStyles)
{
    FrmClock& c = clock();
    const QLabel& date = Control<QLabel>(c, "LblDate");
    const QLabel& time = Control<QLabel>(c, "LblAlarm");
    // Background colour is read from the Window role of each widget's palette.
    auto back = [](const QWidget& w) { return w.palette().color(QPalette::Window); };
    choose("MnuStyles");
    EXPECT_EQ(back(*c.client()), QColor(Qt::black));
    EXPECT_EQ(back(date), QColor(Qt::yellow));
    EXPECT_EQ(time.palette().color(QPalette::WindowText), QColor(Qt::red));
    choose("MnuStyle2");
    EXPECT_EQ(back(*c.client()), QColor(Qt::blue));
    EXPECT_EQ(back(time), QColor(Qt::cyan));
    // The second style changes backgrounds but leaves the red text the first style gave the time.
    EXPECT_EQ(time.palette().color(QPalette::WindowText), QColor(Qt::red)); // kept
    choose("MnuDefault");
    EXPECT_EQ(back(*c.client()), QColor(Qt::cyan));
    EXPECT_EQ(back(date), QColor(Qt::white));
    // The colour menu draws from the fake random source, so the queued value fixes which colour
    // appears.
    random.queue({0.5}); // 7.5 rounds to 8: grey
    choose("MnuColour");
    EXPECT_EQ(back(*c.client()), QColor(0x80, 0x80, 0x80));
}

TEST_F(ClockTest, CalendarClicksShowTheDayOrNoDate)
{
    clickDay(QDate(2024, 3, 20));
    EXPECT_EQ(text("LblCalendar"), "20:3:24");
    // Row 1 holds the weekday initials, which are no day, so the label empties.
    clickCell(1, 3); // a weekday initial
    EXPECT_EQ(text("LblCalendar"), "");
    // Cell (0, 6) is the next-month arrow: March 2024 becomes April, and its first day is picked,
    // giving "1:4:24".
    clickCell(0, 6); // next month: its first day is picked
    EXPECT_EQ(text("LblCalendar"), "1:4:24");
    EXPECT_EQ(text("LblAlarmDate"), ""); // no alarm date is being picked
}

TEST_F(ClockTest, HelpAndSwitches)
{
    FrmClock& c = clock();
    c.show();
    choose("MnuHelp");
    // The help form's header and body are filled with the clock's own text.
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddressHeader").text().endsWith("\nClock!"));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress").text().contains("That's all there is to it."));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress").text().contains("on any date.  When setting"));
    // Opening help leaves the clock window on show.
    EXPECT_FALSE(c.isHidden());

    // Each of these menu items should switch to its matching window.
    ExpectSwitches(app(), c,
                   {{&Control<QAction>(c, "MnuPlanner"), &App::planner},
                    {&Control<QAction>(c, "MnuLottery"), &App::lottery},
                    {&Control<QAction>(c, "MnuFinance"), &App::finance},
                    {&Control<QAction>(c, "MnuRizuzAzuz"), &App::rizuzAzuz}});
    // Switching windows shows no boxes.
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(ClockTest, ExitAsksAndSavesOnlyOnYes)
{
    platform.answerMessage(MsgResult::No);
    choose("MnuExit");
    // The Yes/No box with Yes as default; No ends nothing and stores nothing.
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Exit All Programs!",
                                                .text = "Quit?",
                                                .icon = MsgIcon::Question,
                                                .buttons = MsgButtons::YesNo,
                                                .secondIsDefault = false})));
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(readFile("Clock.Dat").size(), 0);

    // A date picked for the date-and-time alarm, with no time chosen yet, is on show and stored.
    click("Command2");
    // Once `Command2` has opened the date-and-time list, a calendar click picks the alarm's date.
    clickDay(QDate(2024, 3, 20));
    exitSaving();
    EXPECT_TRUE(platform.ended);
    // The picked date is stored with both time fields empty.
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "", ""));
}

// ---- the 24-hour alarm ------------------------------------------------------------------------

TEST_F(ClockTest, TwentyFourHourAlarmAsksThreeQuestionsAndKeepsTheAnswersAsTyped)
{
    platform.clock = At(15, 8, 0);
    // Loads the window at 8:00 so the reset question is the first box.
    clock();
    platform.answerMessage(MsgResult::Yes);
    platform.answerInput("7");
    platform.answerInput("30");
    platform.answerInput("am");
    choose("MnuSet24HClock");
    // With no alarm set the question quotes 00:00:00, and No is its default; the three input boxes
    // follow only after Yes.
    EXPECT_THAT(takeShown(),
                ElementsAre(IsBox({.title = "  Alarm Settings",
                                   .text = "The alarm is set for 00:00:00 Do you wish to reset the alarm time?",
                                   .icon = MsgIcon::Question,
                                   .buttons = MsgButtons::YesNo,
                                   .secondIsDefault = true}),
                            IsBox({.title = "Enter The Hour 1 To 24", .text = "Enter Hour:", .defaultText = ""}),
                            IsBox({.title = "Enter minutes 1 To 60", .text = "Enter Minute After Hour:"}),
                            IsBox({.title = "Enter  a/p", .text = "AM or PM?"})));
    EXPECT_EQ(text("Label1"), "7:30:0 a");
    EXPECT_FALSE(hidden("ImgAlarm"));
    // The 24-hour alarm lives only in memory and is never written to `Clock.Dat`.
    EXPECT_EQ(readFile("Clock.Dat").size(), 0); // never stored

    platform.answerMessage(MsgResult::No);
    choose("MnuSet24HClock");
    // The question now quotes the alarm set; No leaves it in place.
    EXPECT_EQ(takeShown().at(0).text, "The alarm is set for 7:30:0 a Do you wish to reset the alarm time? ");
    EXPECT_EQ(text("Label1"), "7:30:0 a");
}

TEST_F(ClockTest, TwentyFourHourAlarmRingsWhenTheClockFirstReachesItsTime)
{
    // Each case sets the alarm at `setAt` and names the first moment it may ring. Worked numbers:
    // "9" "60" "a" carries into the hour and rings at 10:00; "24" "0" "p" rings at the next
    // midnight; "12" "5" "a" is 00:05, so from 23:50 it rings after the day turns.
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
        // A fresh clock per case, so an alarm set by one case cannot ring in the next.
        restart();
        platform.clock = k.setAt;
        set24(k.hour, k.minute, k.halfDay);
        // Texts that sort past the time text, and the second before: silence.
        for (const QDateTime& quiet : {k.setAt.addSecs(1), At(15, 10, 0), k.rings.addSecs(-1)})
            if (quiet > k.setAt && quiet < k.rings) {
                EXPECT_EQ(tickAt(quiet), 0) << quiet.toString().toStdString();
            }
        EXPECT_EQ(tickAt(k.rings), 1);
        // A ring brings up the stop button.
        EXPECT_FALSE(hidden("Cmdoff"));
    }
}

TEST_F(ClockTest, TwentyFourHourAlarmRefusesEveryInvalidAnswer)
{
    // Bad hours (25, -1, letters, empty), bad minutes (61, letters, empty) and bad half days ("x",
    // "7", empty, a leading space) each end the questions.
    const std::vector<std::vector<const char*>> answers = {
        {"25"}, {"-1"}, {"abc"}, {""}, {"7", "61"}, {"7", "x"}, {"7", ""},
        {"7", "30", "x"}, {"7", "30", "7"}, {"7", "30", ""}, {"7", "30", " am"},
    };
    clock();
    for (const auto& typed : answers) {
        platform.answerMessage(MsgResult::Yes);
        for (const char* answer : typed)
            platform.answerInput(QString::fromLatin1(answer));
        choose("MnuSet24HClock");
        // One box per answer plus the reset question shows the clock stops asking at the first bad
        // answer: {"7", "61"} gives three boxes.
        EXPECT_EQ(takeShown().size(), typed.size() + 1) << typed.back();
        EXPECT_EQ(text("Label1"), "") << typed.back();
        EXPECT_TRUE(hidden("ImgAlarm"));
    }
    // No alarm is kept from any refused attempt, so the next morning is silent.
    EXPECT_EQ(tickAt(At(16, 8, 59)), 0);
}

TEST_F(ClockTest, ARingBeepsForFiveMinutesThenTheButtonWaitsForOff)
{
    platform.clock = At(15, 8, 0);
    set24("8", "1", "a");
    // Hidden window: the ring must still sound and raise a notification.
    clock().hide(); // it rings behind other windows
    int beeps = 0;
    // 400 seconds run past the ring; the sound repeats only for `kBeepingChecks` checks, then
    // falls silent while the alarm stays set.
    for (int s = 0; s < 400; ++s)
        beeps += tickAt(At(15, 8, 1).addSecs(s));
    EXPECT_EQ(beeps, cAlarm::kBeepingChecks);
    EXPECT_FALSE(hidden("Cmdoff"));
    EXPECT_EQ(text("Label1"), "8:1:0 a");
    // The end of the beeping ends the sound once; the notification stays up with the button.
    EXPECT_THAT(platform.stopped, ElementsAre(EventSound::AlarmClockElapsed));
    EXPECT_EQ(platform.openNotifications().size(), 1u);

    click("Cmdoff");
    EXPECT_TRUE(platform.openNotifications().empty());
    // Off closes the notification without a second stop, since the sound had already ended.
    EXPECT_EQ(platform.stopped.size(), 1u); // nothing left to stop
    EXPECT_TRUE(hidden("Cmdoff"));
    EXPECT_TRUE(hidden("ImgAlarm"));
    EXPECT_EQ(text("Label1"), "");
    // The next day's 8:01 is silent: Off removes the alarm, not just this ring.
    EXPECT_EQ(tickAt(At(16, 8, 1)), 0);

    // Delete! does the same, and stops a ring that is still beeping.
    set24("9", "0", "a");
    EXPECT_EQ(tickAt(At(16, 9, 0)), 1);
    // Deleting while it still beeps stops the next second's ring at once.
    choose("MnuDelete1");
    EXPECT_EQ(tickAt(At(16, 9, 0, 1)), 0);
    EXPECT_TRUE(hidden("Cmdoff"));
    EXPECT_EQ(text("Label1"), "");
}

// ---- the programmed clock ---------------------------------------------------------------------

TEST_F(ClockTest, TimeListsAppendADayOfMinutesAtEachOpening)
{
    // At 9:30:25 the list begins at the next whole minute, 9:31, and wraps round to end at 9:30:
    // 1440 items, one per minute. Its items use "h:m:s:a", with a colon before the half day.
    platform.clock = At(15, 9, 30, 25);
    QListWidget& list1 = list("List1");
    QListWidget& list2 = list("List2");
    choose("MnuProgram");
    EXPECT_FALSE(list1.isHidden());
    EXPECT_TRUE(list2.isHidden());
    ASSERT_EQ(list1.count(), 1440);
    EXPECT_EQ(list1.item(0)->text(), "9:31:0:a");
    EXPECT_EQ(list1.item(1439)->text(), "9:30:0:a");
    EXPECT_EQ(list1.selectionMode(), QAbstractItemView::ExtendedSelection);
    // Each further opening appends another full day, so 1440 becomes 2880.
    click("CmdsetAlarm");
    EXPECT_EQ(list1.count(), 2880);

    click("Command2");
    EXPECT_TRUE(list1.isHidden());
    EXPECT_FALSE(list2.isHidden());
    // The date-and-time list holds 1441 items, its last one being the next whole minute.
    ASSERT_EQ(list2.count(), 1441);
    EXPECT_EQ(list2.item(1440)->text(), "9:31:0:a");
    // The date-and-time list being open, a day clicked on the calendar is the alarm's date.
    clickDay(QDate(2024, 3, 19));
    EXPECT_EQ(text("LblAlarmDate"), "19:3:24");

    // The list starts afresh rather than grow without end.
    for (int opening = 3; opening <= 22; ++opening)
        choose("MnuProgram");
    EXPECT_EQ(list1.count(), 22 * 1440);
    // The 23rd opening starts again from one day.
    choose("MnuProgram");
    EXPECT_EQ(list1.count(), 1440);
}

TEST_F(ClockTest, ProgrammedClockRingsEveryDayAtItsTime)
{
    platform.clock = At(15, 9, 30, 25);
    choose("MnuProgram");
    // Choosing a time closes the list, shows the time and stores it as the third field.
    chooseTime("List1", "9:31:0:a");
    EXPECT_EQ(text("LblClock"), "9:31:0:a");
    EXPECT_TRUE(hidden("List1"));
    EXPECT_TRUE(hidden("ImgAlarm"));
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:31:0:a"));

    // Rings at the chosen minute, not a second before.
    EXPECT_EQ(tickAt(At(15, 9, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(15, 9, 31, 0)), 1);
    EXPECT_FALSE(hidden("CmdDateOff"));
    // 10:0:0 a sorts before 9:31:0:a: still ringing, for it is rung by time and not by text.
    EXPECT_EQ(tickAt(At(15, 10, 0, 0)), 1);
    // Runs the beeping out, so the noon check below sees a quiet alarm.
    for (int s = 0; s < cAlarm::kBeepingChecks; ++s)
        tickAt(At(15, 10, 0, 1).addSecs(s));
    EXPECT_EQ(tickAt(At(15, 12, 0)), 0);
    // The stop button stays up after the beeping ends, until someone acts on it.
    EXPECT_FALSE(hidden("CmdDateOff"));
    // The programmed clock repeats daily: the next day's 9:31 rings again.
    EXPECT_EQ(tickAt(At(16, 9, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(16, 9, 31, 0)), 1);

    // Across midnight it rings after the day has turned.
    platform.clock = At(16, 23, 50);
    choose("MnuProgram");
    chooseTime("List1", "12:5:0:a");
    EXPECT_TRUE(hidden("CmdDateOff"));
    EXPECT_EQ(tickAt(At(16, 23, 59, 59)), 0);
    EXPECT_EQ(tickAt(At(17, 0, 5, 0)), 1);

    // Chosen when its minute has already gone today, it waits for tomorrow.
    platform.clock = At(17, 9, 45);
    choose("MnuProgram");
    chooseTime("List1", "9:40:0:a");
    EXPECT_EQ(tickAt(At(17, 9, 45, 1)), 0);
    EXPECT_EQ(tickAt(At(18, 9, 39, 59)), 0);
    EXPECT_EQ(tickAt(At(18, 9, 40, 0)), 1);
}

TEST_F(ClockTest, CutYesDeletesTheProgrammedClockAndNoSilencesItForThisRunOnly)
{
    platform.clock = At(15, 9, 0);
    // A programmed time stored before load is armed at load and shows the alarm icon.
    writeFile("Clock.Dat", ClockRecord("", "", "9:30:0:a"));
    clock();
    EXPECT_FALSE(hidden("ImgAlarm"));
    EXPECT_EQ(tickAt(At(15, 9, 30)), 1);

    // No silences the programmed clock for this run only: the label and icon clear, but the file
    // keeps the time.
    platform.answerMessage(MsgResult::No);
    click("CmdDateOff");
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Choose Yes Or No!", .text = "Delete Alarm?",
                                                .icon = MsgIcon::Information, .secondIsDefault = false})));
    EXPECT_EQ(text("LblClock"), "");
    EXPECT_TRUE(hidden("CmdDateOff"));
    EXPECT_TRUE(hidden("ImgAlarm"));
    EXPECT_EQ(tickAt(At(16, 9, 30)), 0); // silent for the rest of the run
    // An exit that saves keeps it, so it comes back at the next start.
    exitSaving();
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:30:0:a"));
    restart();
    platform.clock = At(17, 8, 0);
    EXPECT_EQ(text("LblClock"), "9:30:0:a");
    EXPECT_EQ(tickAt(At(17, 8, 0, 1)), 0);
    EXPECT_EQ(tickAt(At(17, 9, 30)), 1);

    // Yes deletes it from the file as well.
    platform.answerMessage(MsgResult::Yes);
    click("CmdDateOff");
    takeShown();
    EXPECT_EQ(text("LblClock"), "");
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", ""));
    EXPECT_EQ(tickAt(At(18, 9, 30)), 0);
}

TEST_F(ClockTest, DeleteProgrammedClockStoresItsEnd)
{
    platform.clock = At(15, 9, 0);
    // All three fields set; the delete menu below must clear only the programmed one.
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:a", "9:30:0:a"));
    clock(); // loaded at 9:00
    EXPECT_EQ(tickAt(At(15, 9, 30)), 1);
    choose("MnuDelete2");
    EXPECT_TRUE(hidden("CmdDateOff"));
    EXPECT_TRUE(hidden("ImgAlarm"));
    // The date alarm's two fields are stored untouched.
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "9:31:0:a", ""));
    EXPECT_EQ(tickAt(At(16, 9, 30)), 0);
}

TEST_F(ClockTest, AProgrammedRingMissedWhileTheProgramWasNotRunningComesAtStart)
{
    writeFile("Clock.Dat", ClockRecord("", "", "7:0:0:a"));
    // A file stored at 18:00 on the 14th and a start at 9:00 on the 15th mean the 7:00 ring fell
    // while the program was not running, so it rings at the first tick.
    setFileTime("Clock.Dat", At(14, 18, 0)); // last stored yesterday evening
    platform.clock = At(15, 9, 0);
    EXPECT_EQ(tickAt(At(15, 9, 0, 1)), 1);
    EXPECT_FALSE(hidden("CmdDateOff"));

    // Stored after this morning's ring: the program was running then, nothing is made up.
    restart();
    // Stored at 8:00, after the 7:00 ring: the ring came while the program ran, so none is made
    // up; the next is the 16th at 7:00.
    setFileTime("Clock.Dat", At(15, 8, 0));
    platform.clock = At(15, 9, 0);
    EXPECT_EQ(tickAt(At(15, 9, 0, 1)), 0);
    EXPECT_EQ(tickAt(At(16, 7, 0)), 1);

    // Rung in a run that then ended without storing anything: the next start knows it was rung.
    restart();
    // Stored at 6:00, the run rings at 7:00. The ring itself writes to `Clock.Dat`, so the restart
    // at 8:00 sees a store after 7:00 and stays silent.
    setFileTime("Clock.Dat", At(16, 6, 0));
    platform.clock = At(16, 6, 30);
    EXPECT_EQ(tickAt(At(16, 6, 30, 1)), 0);
    EXPECT_EQ(tickAt(At(16, 7, 0)), 1);
    restart();
    platform.clock = At(16, 8, 0);
    EXPECT_EQ(tickAt(At(16, 8, 0, 1)), 0);
    EXPECT_TRUE(hidden("CmdDateOff"));

    // Should the file not take the mark, the ring comes once more at the next start, and the
    // user is not troubled with a box over it.
    restart();
    setFileTime("Clock.Dat", At(16, 6, 0));
    platform.clock = At(16, 6, 30);
    clock();
    {
        // Writes fail only inside this block, so the ring cannot update the file.
        FailingFile failing(FileOp::Write, "Clock.Dat");
        EXPECT_EQ(tickAt(At(16, 7, 0)), 1);
    }
    // The failed write during a ring shows no box.
    EXPECT_TRUE(takeShown().empty());
    restart();
    platform.clock = At(16, 8, 0);
    // With the file still dated 6:00, the 8:00 start treats 7:00 as missed and rings again; the
    // contents are unchanged.
    EXPECT_EQ(tickAt(At(16, 8, 0, 1)), 1);
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "7:0:0:a"));
}

// ---- the date-and-time alarm ------------------------------------------------------------------

TEST_F(ClockTest, DateAndTimeAlarmRingsWhenItsDateAndTimeAreReached)
{
    platform.clock = At(15, 9, 0);
    click("Command2");
    // While picking, one calendar click sets both the looked-up day and the alarm's date.
    clickDay(QDate(2024, 3, 20));
    EXPECT_EQ(text("LblCalendar"), "20:3:24");
    EXPECT_EQ(text("LblAlarmDate"), "20:3:24");
    chooseTime("List2", "9:31:0:a");
    EXPECT_EQ(text("LblAlarmTime"), "9:31:0:a");
    EXPECT_TRUE(hidden("List2"));
    // Choosing a time stores date and time as the first two fields and closes the list.
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "9:31:0:a", ""));

    // The right time on the wrong day does not ring.
    EXPECT_EQ(tickAt(At(15, 9, 31)), 0); // its time, but not its date
    EXPECT_EQ(tickAt(At(20, 9, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(20, 9, 31)), 1);
    EXPECT_FALSE(hidden("CmdSet"));

    // The stop button removes the date-and-time alarm entirely and stores empty fields.
    click("CmdSet");
    EXPECT_TRUE(hidden("CmdSet"));
    EXPECT_EQ(text("LblAlarmDate"), "");
    EXPECT_EQ(text("LblAlarmTime"), "");
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", ""));
    EXPECT_EQ(tickAt(At(20, 9, 31, 1)), 0);
}

TEST_F(ClockTest, DateAndTimeAlarmRingsInARunStartedBeforeItsDateAndAfterAMissedMoment)
{
    // 9:31 p is 21:31 on 20 March.
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:p", ""));
    platform.clock = At(19, 8, 0); // the run starts the day before
    // The same time a day early stays silent.
    EXPECT_EQ(tickAt(At(19, 21, 31)), 0);
    EXPECT_EQ(tickAt(At(20, 21, 30, 59)), 0);
    EXPECT_EQ(tickAt(At(20, 21, 31)), 1);

    // The ring was never stopped and the program was not running since, so the next start rings at
    // once.
    restart(); // not stopped, and the program was not running: it rings at the next start
    platform.clock = At(22, 8, 0);
    EXPECT_EQ(tickAt(At(22, 8, 0, 1)), 1);
    // Deleting the date alarm clears its fields in the file and stops the ring.
    choose("MnuDelete3");
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", ""));
    EXPECT_EQ(tickAt(At(22, 8, 0, 2)), 0);
}

TEST_F(ClockTest, DateAndTimeAlarmSetForAMomentGoneRingsAtOnce)
{
    platform.clock = At(15, 9, 0);
    click("Command2");
    // 14 March is before the clock's date, so the alarm is due already and rings at the first
    // tick.
    clickDay(QDate(2024, 3, 14));
    chooseTime("List2", "9:31:0:a");
    EXPECT_EQ(tickAt(At(15, 9, 0, 1)), 1);
    EXPECT_FALSE(hidden("CmdSet"));
}

TEST_F(ClockTest, ATimeNeedsADateFirst)
{
    click("Command2");
    // Ok answers the "date first" box.
    platform.answerMessage(MsgResult::Ok);
    chooseTime("List2", "9:31:0:a");
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Enter Your Date!",
                                                .text = "Enter A Date First (Via The Calendar)!",
                                                .icon = MsgIcon::Information,
                                                .buttons = MsgButtons::Ok})));
    // The list stays open so a date can be picked and a time chosen again.
    EXPECT_FALSE(hidden("List2"));
    EXPECT_EQ(text("LblAlarmTime"), "");
    EXPECT_EQ(readFile("Clock.Dat").size(), 0);
}

TEST_F(ClockTest, ChoosingATimeKeepsTheDateOnShowAndEndsThePicking)
{
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:a", ""));
    click("Command2");
    // With no day picked, the stored date is paired with the new time.
    chooseTime("List2", "10:0:0:a"); // no day picked: the stored date stays
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("20:3:24", "10:0:0:a", ""));
    // The time ended the picking, so this click only updates the looked-up date.
    clickDay(QDate(2024, 3, 25)); // looking a date up changes no alarm
    EXPECT_EQ(text("LblCalendar"), "25:3:24");
    EXPECT_EQ(text("LblAlarmDate"), "20:3:24");
    EXPECT_EQ(tickAt(At(20, 10, 0)), 1);
}

TEST_F(ClockTest, PickingEndsAtTheFirstCalendarClickOnceTheListIsClosed)
{
    writeFile("Clock.Dat", ClockRecord("20:3:24", "9:31:0:a", ""));
    click("Command2");
    // Closing the list does not end the picking; the next calendar click still sets the alarm's
    // date.
    click("CmdsetAlarm"); // closes the date-and-time list, the picking goes on
    clickDay(QDate(2024, 3, 21));
    EXPECT_EQ(text("LblAlarmDate"), "21:3:24");
    // The first click after closing ended the picking, so a second click changes nothing.
    clickDay(QDate(2024, 3, 22));
    EXPECT_EQ(text("LblAlarmDate"), "21:3:24");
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
    click("Command2");
    // Today, the stored date and a past day: each moves the date label, but no tick rings for it.
    for (const int day : {15, 16, 14}) {
        clickDay(QDate(2024, 3, day));
        EXPECT_EQ(text("LblAlarmDate"), QStringLiteral("%1:3:24").arg(day));
        for (int second = 1; second <= 3; ++second)
            EXPECT_EQ(tickAt(At(15, 10, 0, second)), 0) << "day " << day;
    }
    // Nothing rang, so the stop button never came up.
    EXPECT_TRUE(hidden("CmdSet"));
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("16:3:24", "9:31:0:a", ""));
    EXPECT_EQ(tickAt(At(16, 9, 31)), 1); // the stored alarm rings at its moment

    // The day picked and the time chosen together make the new alarm.
    restart();
    platform.clock = At(15, 10, 0);
    click("Command2");
    // Picking the 17th and then choosing a time replaces the stored alarm with both together.
    clickDay(QDate(2024, 3, 17));
    chooseTime("List2", "9:31:0:a");
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("17:3:24", "9:31:0:a", ""));
    EXPECT_EQ(tickAt(At(16, 9, 31)), 0);
    EXPECT_EQ(tickAt(At(17, 9, 31)), 1);
}

// ---- what the desktop is told ------------------------------------------------------------------

TEST_F(ClockTest, EachAlarmRaisesItsNotificationAndItsStopButtonTakesItDown)
{
    // Each kind of alarm with the notification text it should raise, how to set it, when it rings
    // and how to stop it.
    const struct Case {
        const char* summary;
        const char* body;
        std::function<void()> set;
        QDateTime rings;
        std::function<void()> stop;
    } cases[] = {
        {"Clock alarm", "7:30:0 a", [this] { set24("7", "30", "am"); }, At(16, 7, 30), [this] { click("Cmdoff"); }},
        {"Programmed clock", "9:31:0:a",
         [this] {
             choose("MnuProgram");
             chooseTime("List1", QStringLiteral("9:31:0:a"));
         },
         At(15, 9, 31),
         [this] {
             platform.answerMessage(MsgResult::No);
             click("CmdDateOff");
             takeShown();
         }},
        {"Date and time alarm", "20:3:24 9:31:0:a",
         [this] {
             click("Command2");
             clickDay(QDate(2024, 3, 20));
             chooseTime("List2", QStringLiteral("9:31:0:a"));
         },
         At(20, 9, 31), [this] { click("CmdSet"); }},
    };
    for (const Case& k : cases) {
        restart();
        writeFile("Clock.Dat", QByteArray()); // "&CUT" answered No keeps its alarm stored
        platform.notifications.clear();
        platform.stopped.clear();
        platform.clock = At(15, 9, 0);
        // Hidden, so the ring must reach the desktop as a notification.
        clock().hide();
        k.set();
        // One second before the ring: no sound and no notification.
        EXPECT_EQ(tickAt(k.rings.addSecs(-1)), 0) << k.summary;
        EXPECT_TRUE(platform.notifications.empty()) << k.summary;

        EXPECT_EQ(tickAt(k.rings), 1) << k.summary;
        ASSERT_EQ(platform.notifications.size(), 1u) << k.summary;
        const RaisedNotification& raised = platform.notifications.front();
        EXPECT_EQ(raised.shown.summary, k.summary);
        EXPECT_EQ(raised.shown.body, k.body) << k.summary;
        EXPECT_EQ(raised.shown.actionLabel, "Show") << k.summary;
        // The next second rings again but raises no second notification.
        EXPECT_EQ(tickAt(k.rings.addSecs(1)), 1) << k.summary;
        EXPECT_EQ(platform.notifications.size(), 1u) << k.summary << ": one notification a ring";

        // Stopping takes the notification down and stops the sound exactly once; the next second
        // is silent.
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
    // Picking the notification's action shows the clock window.
    platform.pickNotificationAction(platform.notifications.front().id);
    EXPECT_TRUE(c.isVisible());
    // The ring goes on until the window's own button stops it.
    EXPECT_EQ(tickAt(At(15, 8, 2)), 1);
    click("Cmdoff");
    EXPECT_EQ(tickAt(At(15, 8, 3)), 0);
}

TEST_F(ClockTest, TheSoundGoesOnWhileAnotherAlarmStillRings)
{
    // Date alarm and programmed clock both due at 9:30 on the 15th.
    writeFile("Clock.Dat", ClockRecord("15:3:24", "9:30:0:a", "9:30:0:a"));
    platform.clock = At(15, 9, 0);
    clock(); // loaded at 9:00
    // Each ringing alarm adds its own sound and its own notification.
    EXPECT_EQ(tickAt(At(15, 9, 30)), 2);
    EXPECT_EQ(platform.openNotifications().size(), 2u);

    // Stopping one alarm leaves the sound on, because the other still rings.
    click("CmdSet");
    EXPECT_EQ(platform.openNotifications().size(), 1u);
    EXPECT_TRUE(platform.stopped.empty());
    EXPECT_EQ(tickAt(At(15, 9, 30, 1)), 1);

    // A programmed clock that rings again the next day, never stopped: the new ring's notification
    // takes the place of the old one.
    for (int s = 2; s <= cAlarm::kBeepingChecks + 1; ++s)
        tickAt(At(15, 9, 30, s));
    EXPECT_THAT(platform.stopped, ElementsAre(EventSound::AlarmClockElapsed));
    // The programmed clock rings the next day with its old notification still open.
    EXPECT_EQ(tickAt(At(16, 9, 30)), 1);
    ASSERT_EQ(platform.openNotifications().size(), 1u);
    // The only open notification is the newest: the old one was replaced, not added to.
    EXPECT_EQ(platform.openNotifications().front().id, platform.notifications.back().id);
    EXPECT_EQ(platform.notifications.back().shown.summary, "Programmed clock");
}

// ---- the file ---------------------------------------------------------------------------------

TEST_F(ClockTest, StoredAlarmsAreReadTrimmed)
{
    // Leading spaces in each stored field are dropped before the fields are shown and armed.
    writeFile("Clock.Dat", ClockRecord("  20:3:24", " 9:31:0:a", "   7:0:0:a"));
    EXPECT_EQ(text("LblAlarmDate"), "20:3:24");
    EXPECT_EQ(text("LblAlarmTime"), "9:31:0:a");
    EXPECT_EQ(text("LblClock"), "7:0:0:a");
    EXPECT_FALSE(hidden("ImgAlarm"));
    EXPECT_EQ(tickAt(At(16, 7, 0)), 1);
    EXPECT_EQ(tickAt(At(20, 9, 31)), 2); // two alarms, each with its ring step
}

TEST_F(ClockTest, DamagedFilesOpenWithoutACrash)
{
    // Bytes from a fixed formula, so every run feeds the same damaged file.
    QByteArray junk;
    for (int i = 0; i < 200; ++i)
        junk += char((i * 37 + 11) % 256);
    // Empty, truncated, all-zero, all-0xFF, random, and well-formed fields holding out-of-range
    // times and markup.
    const QByteArray files[] = {QByteArray(), QByteArray("9:3"), QByteArray(75, '\0'), QByteArray(74, '\xff'), junk,
                                ClockRecord("99:99:99", "<b>9:31:0:a", "25:0:0:a")};
    for (const QByteArray& bytes : files) {
        restart();
        writeFile("Clock.Dat", bytes);
        // An old file date means any stored programmed time counts as missed; none of these may
        // ring.
        setFileTime("Clock.Dat", At(1, 0, 0));
        // The time label is plain text, so markup read from the file is shown as typed, not
        // rendered.
        EXPECT_EQ(Control<QLabel>(clock(), "LblAlarmTime").textFormat(), Qt::PlainText);
        for (int s = 0; s < 3; ++s)
            tickAt(At(15, 9, 0, s));
        EXPECT_TRUE(hidden("CmdDateOff"));
        EXPECT_TRUE(hidden("CmdSet"));
        // Every damaged file still allows a normal saving exit.
        exitSaving();
        EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Exit All Programs!"})));
        EXPECT_TRUE(platform.ended);
        EXPECT_GE(readFile("Clock.Dat").size(), 75);
    }
}

TEST_F(ClockTest, AFailedWriteIsReportedAndAFileThatWillNotOpenEndsTheProgram)
{
    writeFile("Clock.Dat", ClockRecord("", "", "9:30:0:a"));
    clock();
    {
        // A failing write during delete shows a box naming the file and leaves the stored time as
        // it was.
        FailingFile failing(FileOp::Write, "Clock.Dat");
        platform.answerMessage(MsgResult::Ok);
        choose("MnuDelete2");
    }
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Clock.Dat"}})));
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:30:0:a"));
    {
        // Alarms the Exit could not store keep the program open.
        FailingFile failing(FileOp::Sync, "Clock.Dat");
        platform.answerMessage(MsgResult::Yes);
        platform.answerMessage(MsgResult::Ok);
        choose("MnuExit");
    }
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Exit All Programs!"}), IsBox({.title = "File Problem!"})));
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(readFile("Clock.Dat"), ClockRecord("", "", "9:30:0:a"));

    restart();
    // If the file will not open at load, a box names it and the program ends; no alarm is loaded,
    // so nothing rings.
    FailingFile failing(FileOp::Open, "Clock.Dat");
    platform.answerMessage(MsgResult::Ok);
    clock();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.textHas = {"Clock.Dat"}})));
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(tickAt(At(15, 9, 30)), 0);
    EXPECT_EQ(text("LblClock"), "");
}
