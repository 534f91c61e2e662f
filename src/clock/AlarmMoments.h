#pragma once
// When the clock's alarms ring. The alarm texts the user sees ("7:30:0 a", "9:31:0:a", "5:8:97")
// are kept as they are shown and stored; the ringing is decided on the moments they stand for, so
// an alarm rings when the clock reaches its time and not when one text happens to sort past
// another.

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The fields of Clock.Dat's one record: the date-and-time alarm's date and time, and the
// programmed clock's time.
inline constexpr int kClockFields[] = {25, 25, 25};

// The alarms' names, as the desktop's notifications and an exported calendar give them.
inline const QString kTwentyFourHourName = QStringLiteral("Clock alarm");
inline const QString kProgrammedClockName = QStringLiteral("Programmed clock");
inline const QString kDateAlarmName = QStringLiteral("Date and time alarm");

// ---- the three answers of "Set 24 Hour Clock" ---------------------------------------------------

// Each answer is checked as soon as it is typed; nothing means the action ends.
// The hour: a number, 0 to 24.
std::optional<double> HourAnswer(const QString& text);
// The minutes after the hour: a number, 0 to 60.
std::optional<double> MinuteAnswer(const QString& text);
// Morning or afternoon: an answer that is not a number and starts with a or p (either case).
std::optional<QChar> HalfDayAnswer(const QString& text);

// The alarm's text: the answers as typed, joined as "hour:minute:0 letter" ("7:30:0 a").
QString TwentyFourHourText(const QString& hour, const QString& minute, const QString& halfDay);

// The time of day the answers mean:
//   hours below 13 are on the 12-hour clock: 12 (and 0) a is the midnight hour, 12 (and 0) p the
//   noon hour, 1 to 11 p are 13 to 23;
//   hours 13 to 24 are on the 24-hour clock whatever the letter, and 24 is midnight;
//   60 minutes carry into the next hour (11:60 p is midnight), and a fraction of an hour counts
//   as minutes (7.5 a is 7:30).
QTime TwentyFourHourTime(double hour, double minute, QChar halfDay);
// The time of day of an alarm's text, read as its answers were when they were typed; nothing for
// a text that no three answers make.
std::optional<QTime> TwentyFourHourTextTime(const QString& text);

// ---- the time lists ----------------------------------------------------------------------------

// A list item: "9:31:0:a", "12:0:0:p" (noon), "12:5:0:a" (five past midnight).
QString ListItemText(const QTime& time);
// The time of day of a list item, or nothing for a text that is not one.
std::optional<QTime> ListItemTime(const QString& item);
// The items of one opening of a list: `count` minutes, from the minute after `from`'s minute.
QStringList ListItems(const QTime& from, int count);

// ---- moments ----------------------------------------------------------------------------------

// The first moment after `from` at which the clock shows `time`.
QDateTime NextOccurrence(const QTime& time, const QDateTime& from);
// The date-and-time alarm's moment from its two texts ("5:8:97" and "9:31:0:a"), or nothing when
// either text is not one.
std::optional<QDateTime> DateAlarmMoment(const QString& dateText, const QString& timeText);
// When a programmed clock loaded at `start` first rings. The alarms were last stored at
// `lastStored` (the program ran until then); a ring that fell due after that and before `start`
// was missed, and is made up for at once.
QDateTime ProgrammedDueAtStart(const QTime& time, const QDateTime& lastStored, const QDateTime& start);

// ---- ringing ----------------------------------------------------------------------------------

// One alarm's ringing. Armed, it rings when its moment comes; ringing, it beeps at each check for
// a while (kBeepingChecks checks, five minutes at one a second) and then goes quiet, but stays
// ringing (its stop button stays) until it is disarmed. A daily alarm arms itself for the next
// day as it starts ringing.
class cAlarm {
public:
    static constexpr int kBeepingChecks = 300;

    struct Check {
        bool rings = false;  // show the stop button
        bool beeps = false;  // beep at this check
        bool starts = false; // its moment came at this check
    };

    void ArmOnce(const QDateTime& due);
    void ArmDaily(const QTime& time, const QDateTime& firstDue);
    // Stopped or deleted: silent, and no moment to wait for.
    void Disarm();

    Check CheckAt(const QDateTime& now);

    bool ringing() const { return ringing_; }
    // Ringing, and not yet quiet: its checks still beep.
    bool beeping() const { return ringing_ && beepsLeft_ > 0; }
    // The moment it next starts ringing; invalid when it waits for none.
    const QDateTime& due() const { return due_; }

private:
    QDateTime due_;
    QTime dailyTime_; // null for an alarm that rings once
    bool ringing_ = false;
    int beepsLeft_ = 0;
};
