#pragma once
// The clock's three alarms as the user sets, sees and stores them, and their ringing: the 24-hour
// alarm (not stored), the programmed clock that rings every day, and the date-and-time alarm. The
// clock window draws this into its labels, buttons and lists and changes it only through the rules
// below, one for each thing the user does.

#include "AlarmMoments.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>

// The three alarms, in the order they are checked.
enum class AlarmKind { TwentyFourHour, Programmed, DateAndTime };
inline constexpr std::array kAlarmKinds = {AlarmKind::TwentyFourHour, AlarmKind::Programmed, AlarmKind::DateAndTime};

// The time list that lies open over the 24-hour alarm's label, if any.
enum class TimeList { None, Programmed, DateAndTime };

struct ClockAlarms {
    // The alarms' texts as they are shown: the 24-hour alarm ("7:30:0 a"), the programmed clock
    // ("9:31:0:a"), and the date-and-time alarm's date ("5:8:97") and time ("9:31:0:a"). Empty:
    // not set.
    QString twentyFourHour;
    QString programmedTime;
    QString alarmDate;
    QString alarmTime;
    // A programmed clock silenced by "&CUT" answered No: gone from the screen for this run, but
    // still stored, so it comes back at the next start.
    QString silencedProgrammedTime;

    // The alarm picture is on show.
    bool pictureShown = false;
    TimeList openList = TimeList::None;
    // The date-and-time list was opened: a click on the calendar also picks the alarm's date.
    bool pickingAlarmDate = false;

    // When each rings, and whether it rings now.
    cAlarm twentyFourHourAlarm;
    cAlarm programmedAlarm;
    cAlarm dateAlarm;
    // A ring step started the alarm sound and nothing has ended it yet.
    bool soundPlaying = false;
};

cAlarm& AlarmOf(ClockAlarms& alarms, AlarmKind kind);
const cAlarm& AlarmOf(const ClockAlarms& alarms, AlarmKind kind);
// Which alarm rings, in the words of the desktop's notification, and its time as shown.
QString AlarmName(AlarmKind kind);
QString RingText(const ClockAlarms& alarms, AlarmKind kind);

// ---- Clock.Dat ----------------------------------------------------------------------------------

// The stored alarms from the file's record, each text without its padding blanks.
void ReadClockRecord(ClockAlarms& alarms, const QByteArray& record);
// The record that stores them: the date-and-time alarm and the programmed clock, also one that
// is silenced for this run only.
QByteArray ClockRecordBytes(const ClockAlarms& alarms);

// ---- what the user does -----------------------------------------------------------------------

// The load, once the stored alarms were read at `now`: the picture shows a stored programmed
// clock, which is armed to make up a ring missed since the alarms were last stored (an invalid
// `lastStored`: never), and the date-and-time alarm is armed for its moment.
void ArmAtLoad(ClockAlarms& alarms, const QDateTime& lastStored, const QDateTime& now);

// The 24-hour alarm set to the answers' text, which mean the time of day `time`; it rings when
// the clock next reaches it.
void SetTwentyFourHour(ClockAlarms& alarms, const QString& text, const QTime& time, const QDateTime& now);
// "OFF" and its Delete! entry.
void StopTwentyFourHour(ClockAlarms& alarms);

// A time list opened; opening the date-and-time list starts picking the alarm's date.
void OpenTimeList(ClockAlarms& alarms, TimeList list);
// A click on the calendar's day whose text is now shown: the alarm's date while it is picked.
// The picking ends at a click made while the date-and-time list is closed.
void CalendarClicked(ClockAlarms& alarms, const QString& shownDate);

// A time chosen in the programmed clock's list: it rings every day from its next coming.
void ChooseProgrammedTime(ClockAlarms& alarms, const QString& item, const QDateTime& now);
// The alarm picture goes as "&CUT" asks whether to delete the programmed clock.
void HideAlarmPicture(ClockAlarms& alarms);
// "&CUT" answered: for good (Yes), or for the rest of this run (No).
void CutProgrammedClock(ClockAlarms& alarms, bool forGood);
// Its Delete! entry.
void DeleteProgrammedClock(ClockAlarms& alarms);

// A time chosen in the date-and-time list: false, and nothing changed, while no date is shown;
// else the alarm is set for the date shown and that time, and the picking ends.
bool ChooseDateAlarmTime(ClockAlarms& alarms, const QString& item);
// "S&et" and its Delete! entry.
void StopDateAlarm(ClockAlarms& alarms);

// ---- ringing ----------------------------------------------------------------------------------

// One check of the three alarms, once a second.
struct AlarmsCheck {
    std::array<cAlarm::Check, 3> alarms; // by AlarmKind
    // The sound that earlier checks started ends now: no alarm beeps any more.
    bool soundEnds = false;
};
AlarmsCheck CheckAlarms(ClockAlarms& alarms, const QDateTime& now);

// The ring of an alarm that was stopped, deleted or set anew has ended: true when the sound must
// stop now, as no other alarm still beeps.
bool SoundEndsWithRing(ClockAlarms& alarms);
