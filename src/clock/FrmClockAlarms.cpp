// The clock's alarms as the user sets and stops them: the Set Clock and Delete! entries, the time
// lists, and the stop buttons.

#include "FrmClock.h"

#include "shell/ImageBox.h"
#include "shell/Platform.h"
#include "shell/WindowHost.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// A list grows by a day of times at every opening; past this many items it starts afresh.
constexpr int kListLimit = 32767;
} // namespace

// Each handler in this file first changes alarms_ through a ClockAlarms rule and then calls this,
// so the labels, picture, buttons and lists follow alarms_ alone.
void FrmClock::DrawAlarms()
{
    Label1->setText(alarms_.twentyFourHour);
    LblClock->setText(alarms_.programmedTime);
    LblAlarmDate->setText(alarms_.alarmDate);
    LblAlarmTime->setText(alarms_.alarmTime);
    ImgAlarm->setVisible(alarms_.pictureShown);
    // A stop button is on show while its alarm rings.
    for (const cRinger& ringer : ringers_)
        ringer.stopButton->setVisible(AlarmOf(alarms_, ringer.kind).ringing());
    // openList holds one value, so at most one list is visible.
    List1->setVisible(alarms_.openList == TimeList::Programmed);
    List2->setVisible(alarms_.openList == TimeList::DateAndTime);
}

// ---- the 24-hour alarm ------------------------------------------------------------------------

void FrmClock::MnuSet24HClock_Click()
{
    Platform& platform = host.platform;
    const QString& current = alarms_.twentyFourHour;
    // An empty alarm is offered as midnight. The box defaults to No, so Enter keeps the alarm.
    const QString question =
        current.isEmpty()
            ? QStringLiteral("The alarm is set for 00:00:00 Do you wish to reset the alarm time?")
            : QStringLiteral("The alarm is set for ") + current + QStringLiteral(" Do you wish to reset the alarm time? ");
    if (platform.messageBox({.title = QStringLiteral("  Alarm Settings"),
                             .text = question,
                             .icon = MsgIcon::Question,
                             .buttons = MsgButtons::YesNo,
                             .secondIsDefault = true}) != MsgResult::Yes)
        return;

    const QString hourText =
        platform.inputBox({.prompt = QStringLiteral("Enter Hour:"), .title = QStringLiteral("Enter The Hour 1 To 24")});
    // Each answer goes through its own parser; a rejected answer ends the handler there, leaving
    // the alarm as it was.
    const std::optional<double> hour = HourAnswer(hourText);
    if (!hour)
        return;
    const QString minuteText = platform.inputBox(
        {.prompt = QStringLiteral("Enter Minute After Hour:"), .title = QStringLiteral("Enter minutes 1 To 60")});
    const std::optional<double> minute = MinuteAnswer(minuteText);
    if (!minute)
        return;
    const QString halfDayText =
        platform.inputBox({.prompt = QStringLiteral("AM or PM?"), .title = QStringLiteral("Enter  a/p")});
    const std::optional<QChar> halfDay = HalfDayAnswer(halfDayText);
    if (!halfDay)
        return;

    // The text shows the answers as typed, while the time comes from the parsed values. EndRing
    // then stops any ring of the old setting.
    SetTwentyFourHour(alarms_, TwentyFourHourText(hourText, minuteText, halfDayText),
                      TwentyFourHourTime(*hour, *minute, *halfDay), platform.now());
    DrawAlarms();
    EndRing(AlarmKind::TwentyFourHour);
}

void FrmClock::Cmdoff_Click()
{
    StopTwentyFourHour(alarms_);
    DrawAlarms();
    EndRing(AlarmKind::TwentyFourHour);
}

// ---- the time lists ---------------------------------------------------------------------------

void FrmClock::AddTimeListDay(QListWidget* list, int count)
{
    // Each opening appends one more day of times, starting at the current time. Take List1 at 1440
    // items per opening: after 22 openings it holds 31680, and the 23rd would reach 33120, above
    // 32767, so the list is first cleared and holds 1440.
    if (list->count() + count > kListLimit)
        list->clear();
    // One insertion of the whole day: the list lays itself out once, not 1440 times.
    list->addItems(ListItems(host.platform.now().time(), count));
}

void FrmClock::MnuProgram_Click()
{
    OpenTimeList(alarms_, TimeList::Programmed);
    DrawAlarms();
    List1->raise(); // over Label1
    AddTimeListDay(List1, 1440);
}

void FrmClock::MnuDateAndTime_Click()
{
    OpenTimeList(alarms_, TimeList::DateAndTime);
    DrawAlarms();
    List2->raise(); // over Label1
    // 1441: the last item repeats the clock time of the first, a day later.
    AddTimeListDay(List2, 1441);
}

// ---- the programmed clock ---------------------------------------------------------------------

void FrmClock::List1_Click()
{
    const QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    // The clicked text becomes the daily time, and the new value is stored at once so it survives
    // an end of the program.
    ChooseProgrammedTime(alarms_, item->text(), host.platform.now());
    DrawAlarms();
    SaveClock();
    EndRing(AlarmKind::Programmed);
}

void FrmClock::CmdDateOff_Click()
{
    // The picture goes before the question is asked, whatever the answer turns out to be.
    HideAlarmPicture(alarms_);
    DrawAlarms();
    const MsgResult answer = host.platform.messageBox({.title = QStringLiteral("Choose Yes Or No!"),
                                                       .text = QStringLiteral("Delete Alarm?"),
                                                       .icon = MsgIcon::Information,
                                                       .buttons = MsgButtons::YesNo});
    CutProgrammedClock(alarms_, answer == MsgResult::Yes);
    DrawAlarms();
    // Only Yes stores. After No the file still holds the time, so the programmed clock returns at
    // the next start.
    if (answer == MsgResult::Yes)
        SaveClock();
    EndRing(AlarmKind::Programmed);
}

void FrmClock::MnuDelete2_Click()
{
    DeleteProgrammedClock(alarms_);
    DrawAlarms();
    SaveClock();
    EndRing(AlarmKind::Programmed);
}

// ---- the date-and-time alarm ------------------------------------------------------------------

void FrmClock::List2_Click()
{
    const QListWidgetItem* item = List2->currentItem();
    // With a date set but no current item nothing happens. With no date, an absent item is passed
    // as an empty text and the rule refuses it, so the user is told to pick a date first.
    if (!alarms_.alarmDate.isEmpty() && !item)
        return;
    if (!ChooseDateAlarmTime(alarms_, item ? item->text() : QString())) {
        host.platform.messageBox({.title = QStringLiteral("Enter Your Date!"),
                                  .text = QStringLiteral("Enter A Date First (Via The Calendar)!"),
                                  .icon = MsgIcon::Information});
        return;
    }
    DrawAlarms();
    SaveClock();
    EndRing(AlarmKind::DateAndTime);
}

void FrmClock::CmdSet_Click()
{
    // Clears the alarm and stores the result, as the Delete! entry does through this same handler.
    StopDateAlarm(alarms_);
    DrawAlarms();
    SaveClock();
    EndRing(AlarmKind::DateAndTime);
}
