#include "ClockAlarms.h"

#include "shell/Convert.h"
#include "shell/RecordFile.h"

#include <utility>

cAlarm& AlarmOf(ClockAlarms& alarms, AlarmKind kind)
{
    return const_cast<cAlarm&>(AlarmOf(std::as_const(alarms), kind));
}

const cAlarm& AlarmOf(const ClockAlarms& alarms, AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::TwentyFourHour:
        return alarms.twentyFourHourAlarm;
    case AlarmKind::Programmed:
        return alarms.programmedAlarm;
    case AlarmKind::DateAndTime:
        break;
    }
    return alarms.dateAlarm;
}

QString AlarmName(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::TwentyFourHour:
        return kTwentyFourHourName;
    case AlarmKind::Programmed:
        return kProgrammedClockName;
    case AlarmKind::DateAndTime:
        break;
    }
    return kDateAlarmName;
}

QString RingText(const ClockAlarms& alarms, AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::TwentyFourHour:
        return alarms.twentyFourHour;
    case AlarmKind::Programmed:
        return alarms.programmedTime;
    case AlarmKind::DateAndTime:
        break;
    }
    return alarms.alarmDate + QLatin1Char(' ') + alarms.alarmTime;
}

// ---- Clock.Dat ----------------------------------------------------------------------------------

void ReadClockRecord(ClockAlarms& alarms, const QByteArray& record)
{
    const QStringList fields = DecodeRecord(record, kClockFields);
    alarms.alarmDate = TrimBlanks(fields[0]);
    alarms.alarmTime = TrimBlanks(fields[1]);
    alarms.programmedTime = TrimBlanks(fields[2]);
}

QByteArray ClockRecordBytes(const ClockAlarms& alarms)
{
    const QString programmed = alarms.programmedTime.isEmpty() ? alarms.silencedProgrammedTime : alarms.programmedTime;
    return EncodeRecord({alarms.alarmDate, alarms.alarmTime, programmed}, kClockFields);
}

// ---- what the user does -----------------------------------------------------------------------

namespace {
void ArmDateAlarm(ClockAlarms& alarms)
{
    const std::optional<QDateTime> moment = DateAlarmMoment(alarms.alarmDate, alarms.alarmTime);
    if (moment)
        alarms.dateAlarm.ArmOnce(*moment);
    else
        alarms.dateAlarm.Disarm();
}
} // namespace

void ArmAtLoad(ClockAlarms& alarms, const QDateTime& lastStored, const QDateTime& now)
{
    alarms.pictureShown = !alarms.programmedTime.isEmpty();
    const std::optional<QTime> time = ListItemTime(alarms.programmedTime);
    if (time)
        alarms.programmedAlarm.ArmDaily(*time, ProgrammedDueAtStart(*time, lastStored, now));
    else
        alarms.programmedAlarm.Disarm();
    alarms.pickingAlarmDate = false;
    ArmDateAlarm(alarms);
}

void SetTwentyFourHour(ClockAlarms& alarms, const QString& text, const QTime& time, const QDateTime& now)
{
    alarms.pictureShown = true;
    alarms.twentyFourHour = text;
    // A new time ends any ringing of the old one.
    alarms.twentyFourHourAlarm.ArmOnce(NextOccurrence(time, now));
}

void StopTwentyFourHour(ClockAlarms& alarms)
{
    alarms.twentyFourHour.clear();
    alarms.pictureShown = false;
    alarms.twentyFourHourAlarm.Disarm();
}

void OpenTimeList(ClockAlarms& alarms, TimeList list)
{
    alarms.openList = list;
    if (list == TimeList::DateAndTime)
        alarms.pickingAlarmDate = true;
}

void CalendarClicked(ClockAlarms& alarms, const QString& shownDate)
{
    // Picking a day only shows it: the alarm is armed from its date and time together once a
    // time is chosen in the list, so a stored alarm neither rings nor changes while a date is picked.
    if (alarms.pickingAlarmDate)
        alarms.alarmDate = shownDate;
    if (alarms.openList != TimeList::DateAndTime)
        alarms.pickingAlarmDate = false;
}

void ChooseProgrammedTime(ClockAlarms& alarms, const QString& item, const QDateTime& now)
{
    alarms.programmedTime = item;
    alarms.silencedProgrammedTime.clear();
    alarms.openList = TimeList::None;
    const std::optional<QTime> time = ListItemTime(item);
    if (time)
        alarms.programmedAlarm.ArmDaily(*time, NextOccurrence(*time, now));
    else
        alarms.programmedAlarm.Disarm();
}

void HideAlarmPicture(ClockAlarms& alarms) { alarms.pictureShown = false; }

void CutProgrammedClock(ClockAlarms& alarms, bool forGood)
{
    alarms.pictureShown = false;
    if (forGood) {
        alarms.programmedTime.clear();
        alarms.silencedProgrammedTime.clear();
    } else if (!alarms.programmedTime.isEmpty()) {
        alarms.silencedProgrammedTime = alarms.programmedTime;
        alarms.programmedTime.clear();
    }
    alarms.programmedAlarm.Disarm();
}

void DeleteProgrammedClock(ClockAlarms& alarms)
{
    alarms.pictureShown = false;
    alarms.programmedTime.clear();
    alarms.silencedProgrammedTime.clear();
    alarms.programmedAlarm.Disarm();
}

bool ChooseDateAlarmTime(ClockAlarms& alarms, const QString& item)
{
    if (alarms.alarmDate.isEmpty())
        return false;
    // The date is the one on show: picked on the calendar in this run, or the stored one.
    alarms.alarmTime = item;
    alarms.openList = TimeList::None;
    // The alarm is set: later clicks on the calendar only look dates up.
    alarms.pickingAlarmDate = false;
    ArmDateAlarm(alarms);
    return true;
}

void StopDateAlarm(ClockAlarms& alarms)
{
    alarms.pictureShown = false;
    alarms.alarmDate.clear();
    alarms.alarmTime.clear();
    alarms.dateAlarm.Disarm();
}

// ---- ringing ----------------------------------------------------------------------------------

AlarmsCheck CheckAlarms(ClockAlarms& alarms, const QDateTime& now)
{
    AlarmsCheck check;
    bool beeps = false;
    for (size_t k = 0; k < kAlarmKinds.size(); ++k) {
        check.alarms[k] = AlarmOf(alarms, kAlarmKinds[k]).CheckAt(now);
        beeps |= check.alarms[k].beeps;
    }
    // The sound of a ring step may outlast it; once no alarm beeps, as when the beeping of a ring
    // comes to its end, it ends too.
    check.soundEnds = !beeps && alarms.soundPlaying;
    alarms.soundPlaying = beeps;
    return check;
}

bool SoundEndsWithRing(ClockAlarms& alarms)
{
    for (AlarmKind kind : kAlarmKinds)
        if (AlarmOf(alarms, kind).beeping())
            return false;
    return std::exchange(alarms.soundPlaying, false);
}
