/*
 * Tests how typed hour, minute and half-day answers become a time of day and its stored text, and
 * how the minute list items are written and read back. It also covers the next occurrence of a
 * time, the moment built from a date text and a time text, and the programmed ring missed while
 * the program was not running. The last tests drive one cAlarm through repeated CheckAt calls, one
 * per second, to show when it rings, beeps, starts and moves its due moment.
 */
#include "clock/AlarmMoments.h"
#include "shell/Convert.h"

#include <gtest/gtest.h>

namespace {
// Builds a local date-time from its parts; the second defaults to zero.
QDateTime At(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}
} // namespace

TEST(TwentyFourHourAlarm, AnswersMapToATimeOfDay)
{
    // Hour and minute are doubles so that fractional answers are tried too; the half-day letter is
    // given in either case.
    const struct {
        double hour;
        double minute;
        char halfDay;
        QTime time;
    } cases[] = {
        {7, 30, 'a', QTime(7, 30)},   {7, 30, 'p', QTime(19, 30)},  {7, 30, 'A', QTime(7, 30)},
        {7, 30, 'P', QTime(19, 30)},  {12, 0, 'a', QTime(0, 0)},    {12, 0, 'p', QTime(12, 0)},
        {12, 45, 'a', QTime(0, 45)},  {0, 15, 'a', QTime(0, 15)},   {0, 15, 'p', QTime(12, 15)},
        {11, 59, 'p', QTime(23, 59)}, {13, 0, 'a', QTime(13, 0)},   {13, 0, 'p', QTime(13, 0)},
        {23, 59, 'a', QTime(23, 59)}, {24, 0, 'a', QTime(0, 0)},    {24, 0, 'p', QTime(0, 0)},
        {24, 30, 'p', QTime(0, 30)},  {7, 60, 'a', QTime(8, 0)},    {11, 60, 'a', QTime(12, 0)},
        {11, 60, 'p', QTime(0, 0)},   {24, 60, 'a', QTime(1, 0)},   {0, 0, 'a', QTime(0, 0)},
        {7.5, 0, 'a', QTime(7, 30)},  {12.5, 0, 'a', QTime(0, 30)}, {7, 30.5, 'a', QTime(7, 30, 30)},
    };
    // The rules the table shows: 12 a is midnight and 12 p is noon, 0 p is noon, hours 13 to 23
    // ignore the letter, 24 wraps to midnight, a minute of 60 carries into the hour (11:60 p
    // becomes 0:00), and fractions carry into smaller units (7.5 hours is 7:30, 30.5 minutes adds
    // 30 seconds).
    for (const auto& c : cases)
        EXPECT_EQ(TwentyFourHourTime(c.hour, c.minute, QLatin1Char(c.halfDay)), c.time)
            << c.hour << " " << c.minute << " " << c.halfDay;
}

TEST(TwentyFourHourAlarm, EachAnswerIsCheckedAndTheTextKeepsThemAsTyped)
{
    // A whole number from 0 to 24 is accepted, leading zeros included; signs, decimals, empty text
    // and trailing letters are refused.
    EXPECT_EQ(HourAnswer(QStringLiteral("7")), 7);
    EXPECT_EQ(HourAnswer(QStringLiteral("07")), 7);
    EXPECT_EQ(HourAnswer(QStringLiteral("0")), 0);
    EXPECT_EQ(HourAnswer(QStringLiteral("24")), 24);
    for (const char* refused : {"25", "-1", "", "abc", "7a", "24.5"})
        EXPECT_FALSE(HourAnswer(QString::fromLatin1(refused))) << refused;
    // Minutes accept 0 to 60, so that 60 can carry into the hour.
    EXPECT_EQ(MinuteAnswer(QStringLiteral("60")), 60);
    EXPECT_EQ(MinuteAnswer(QStringLiteral("0")), 0);
    for (const char* refused : {"61", "-5", "", "half"})
        EXPECT_FALSE(MinuteAnswer(QString::fromLatin1(refused))) << refused;

    // The half-day answer is its first letter, kept in the case typed; only "a" or "p", alone or
    // followed by "m", is accepted, with no leading blank.
    EXPECT_EQ(HalfDayAnswer(QStringLiteral("am")), QLatin1Char('a'));
    EXPECT_EQ(HalfDayAnswer(QStringLiteral("PM")), QLatin1Char('P'));
    EXPECT_EQ(HalfDayAnswer(QStringLiteral("p")), QLatin1Char('p'));
    for (const char* refused : {"", "7", "x", "morning", " am", "12"})
        EXPECT_FALSE(HalfDayAnswer(QString::fromLatin1(refused))) << refused;

    // The text keeps hour and minute exactly as typed, leading zero included, adds a zero second
    // and the half-day letter after one blank.
    EXPECT_EQ(TwentyFourHourText(QStringLiteral("7"), QStringLiteral("30"), QStringLiteral("am")), "7:30:0 a");
    EXPECT_EQ(TwentyFourHourText(QStringLiteral("07"), QStringLiteral("5"), QStringLiteral("PM")), "07:5:0 P");
}

TEST(TwentyFourHourAlarm, TheTextReadsBackAsTheTimeItsAnswersMean)
{
    // Reading the text back applies the same carries as TwentyFourHourTime: "07:5:0 P" is 19:05
    // and "7:60:0 a" is 8:00.
    const struct {
        const char* text;
        QTime time;
    } cases[] = {{"7:30:0 a", QTime(7, 30)}, {"07:5:0 P", QTime(19, 5)}, {"24:0:0 a", QTime(0, 0)},
                 {"7:60:0 a", QTime(8, 0)},  {"0:15:0 p", QTime(12, 15)}, {"13:0:0 a", QTime(13, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(TwentyFourHourTextTime(QString::fromLatin1(c.text)), c.time) << c.text;
    // Refused: a missing second field, a missing or unknown letter, an hour over 24, an empty
    // field, a colon in place of the blank, and letters in place of numbers.
    for (const char* no : {"", "7:30 a", "7:30:0 ", "7:30:0 x", "25:0:0 a", ":30:0 a", "7::0 a", "7:30:0:a", "a:b:0 a"})
        EXPECT_FALSE(TwentyFourHourTextTime(QString::fromLatin1(no))) << no;
}

TEST(TimeLists, ItemsAreTheMinutesOfADayFromTheNextOne)
{
    // The direct formatting agrees with the date pattern, minute by minute round the clock.
    for (int m = 0; m < 24 * 60; ++m) {
        // ASSERT stops at the first failing minute, so one fault does not report 1440 times.
        const QTime t = QTime(0, 0).addSecs(60 * m);
        const QString text = ListItemText(t);
        ASSERT_EQ(text, FormatDate(QDateTime(QDate(2024, 3, 15), t), QStringLiteral("h:m:0:a/p"))) << m;
        ASSERT_EQ(ListItemTime(text), t) << text.toStdString();
    }
    // List items use twelve-hour hours with no leading zeros: noon is "12:0:0:p", five past
    // midnight "12:5:0:a".
    EXPECT_EQ(ListItemText(QTime(12, 0)), "12:0:0:p");
    EXPECT_EQ(ListItemText(QTime(0, 5)), "12:5:0:a");

    // The list starts at the first whole minute after the given time: 9:30:25 gives 9:31. 9:31 is
    // minute 571 of the day, so item 868 is minute 1439, 23:59, and item 869 wraps to midnight;
    // the 1440th item is 9:30.
    const QStringList items = ListItems(QTime(9, 30, 25), 1440);
    ASSERT_EQ(items.size(), 1440);
    EXPECT_EQ(items.front(), "9:31:0:a");
    EXPECT_EQ(items[868], "11:59:0:p");
    EXPECT_EQ(items[869], "12:0:0:a");
    EXPECT_EQ(items.back(), "9:30:0:a");
    // From 23:59:59 the first item is midnight, and 1441 items run a full day plus one, so the
    // last equals the first.
    const QStringList day = ListItems(QTime(23, 59, 59), 1441);
    EXPECT_EQ(day.front(), "12:0:0:a");
    EXPECT_EQ(day.back(), day.front());

    // Refused: a blank before the letter, hours 13 or 0 that twelve-hour text never holds, minute
    // 60, an unknown letter and a nonzero second.
    for (const char* other : {"", "7:30:0 a", "13:0:0:a", "0:5:0:a", "9:60:0:p", "9:31:0:x", "9:31:5:a", "junk"})
        EXPECT_FALSE(ListItemTime(QString::fromLatin1(other))) << other;
}

TEST(AlarmMoments, NextOccurrenceIsStrictlyLaterAndCrossesMidnight)
{
    // The next occurrence is strictly after now: 9:30 has passed at 9:30:25, and 9:30:25 itself
    // equals now, so both move to the next day.
    const QDateTime now = At(2024, 3, 15, 9, 30, 25);
    EXPECT_EQ(NextOccurrence(QTime(9, 31), now), At(2024, 3, 15, 9, 31));
    EXPECT_EQ(NextOccurrence(QTime(9, 30), now), At(2024, 3, 16, 9, 30));
    EXPECT_EQ(NextOccurrence(QTime(9, 30, 25), now), At(2024, 3, 16, 9, 30, 25));
    EXPECT_EQ(NextOccurrence(QTime(0, 5), At(2024, 3, 31, 23, 50)), At(2024, 4, 1, 0, 5));
    EXPECT_EQ(NextOccurrence(QTime(0, 0), At(2024, 12, 31, 23, 59, 59)), At(2025, 1, 1, 0, 0));
}

TEST(AlarmMoments, DateAndTimeTextsMakeOneMoment)
{
    // The date text is day:month:two-digit year, so "97" is 1997 and "24" is 2024; the time text
    // is in list-item form.
    EXPECT_EQ(DateAlarmMoment(QStringLiteral("5:8:97"), QStringLiteral("9:31:0:a")), At(1997, 8, 5, 9, 31));
    EXPECT_EQ(DateAlarmMoment(QStringLiteral("20:3:24"), QStringLiteral("12:5:0:a")), At(2024, 3, 20, 0, 5));
    EXPECT_FALSE(DateAlarmMoment(QString(), QStringLiteral("9:31:0:a")));
    EXPECT_FALSE(DateAlarmMoment(QStringLiteral("20:3:24"), QString()));
    EXPECT_FALSE(DateAlarmMoment(QStringLiteral("31:2:24"), QStringLiteral("9:31:0:a")));
    EXPECT_FALSE(DateAlarmMoment(QStringLiteral("\x01\x7f junk"), QStringLiteral("9:31:0:a")));
}

TEST(AlarmMoments, AProgrammedRingMissedWhileTheProgramWasNotRunningIsMadeUpAtStart)
{
    // The ring that may have been missed is the latest ring at or before the start: 7:00 today
    // when starting at 9:00.
    const QTime seven(7, 0);
    const QDateTime start = At(2024, 3, 15, 9, 0);
    // If the last store is before that ring, the ring is due at once, at the start. A store at or
    // after it, an invalid store or a store later than the start gives the next occurrence after
    // the start.
    const struct {
        QDateTime lastStored;
        QDateTime due;
    } cases[] = {
        {At(2024, 3, 14, 18, 0), start},                  // this morning's ring fell in the gap
        {At(2024, 3, 11, 18, 0), start},                  // several missed: one ring
        {At(2024, 3, 15, 8, 0), At(2024, 3, 16, 7, 0)},   // the program ran past this morning's
        {At(2024, 3, 15, 7, 0), At(2024, 3, 16, 7, 0)},   // stored in the very second it rang
        {QDateTime(), At(2024, 3, 16, 7, 0)},             // nothing known: no ring made up
        {At(2025, 1, 1, 0, 0), At(2024, 3, 16, 7, 0)},    // stored "later" than now: the clock was put back
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgrammedDueAtStart(seven, c.lastStored, start), c.due) << c.lastStored.toString().toStdString();
    // Started before the time of day: yesterday's ring is the one that may have been missed.
    const QDateTime early = At(2024, 3, 15, 6, 0);
    // Starting at 6:00, the latest ring is yesterday's 7:00. A store at 8:00 yesterday came after
    // it, so the next ring is today's; a store at 6:00 came before it, so the ring is due at once.
    EXPECT_EQ(ProgrammedDueAtStart(seven, At(2024, 3, 14, 8, 0), early), At(2024, 3, 15, 7, 0));
    EXPECT_EQ(ProgrammedDueAtStart(seven, At(2024, 3, 14, 6, 0), early), early);
}

TEST(AlarmRinging, OnceRingsAtItsMomentBeepsForAWhileAndStaysUntilDisarmed)
{
    cAlarm alarm;
    const QDateTime due = At(2024, 3, 15, 7, 30);
    // An alarm never armed does not ring at any moment.
    EXPECT_FALSE(alarm.CheckAt(due).rings); // not armed
    alarm.ArmOnce(due);
    EXPECT_FALSE(alarm.CheckAt(due.addSecs(-1)).rings);
    cAlarm::Check check = alarm.CheckAt(due);
    EXPECT_TRUE(check.rings);
    EXPECT_TRUE(check.beeps);
    EXPECT_TRUE(check.starts);
    // A once alarm has no further moment after it starts, so its due moment becomes invalid.
    EXPECT_FALSE(alarm.due().isValid());
    // Counts the first check, then adds the beeps of 399 more checks a second apart; rings stays
    // true all the while, but only kBeepingChecks checks beep.
    int beeping = 1;
    for (int s = 1; s < 400; ++s) {
        check = alarm.CheckAt(due.addSecs(s));
        EXPECT_TRUE(check.rings);
        EXPECT_FALSE(check.starts); // it started once, at its moment
        beeping += check.beeps;
    }
    EXPECT_EQ(beeping, cAlarm::kBeepingChecks);
    // Once rung, it does not ring again the next day.
    alarm.CheckAt(due.addDays(1));
    EXPECT_FALSE(alarm.CheckAt(due.addDays(1)).beeps);
    alarm.Disarm();
    EXPECT_FALSE(alarm.CheckAt(due.addDays(1)).rings);
}

TEST(AlarmRinging, DailyRingsEveryDayAndBeepsAfreshEachTime)
{
    cAlarm alarm;
    const QTime seven(7, 0);
    // Armed with now exactly at 7:00, the check at 7:00 starts the ring, and the due moment moves
    // to the next day's 7:00.
    alarm.ArmDaily(seven, At(2024, 3, 15, 7, 0));
    EXPECT_TRUE(alarm.CheckAt(At(2024, 3, 15, 7, 0, 0)).beeps);
    EXPECT_EQ(alarm.due(), At(2024, 3, 16, 7, 0));
    // Runs out the beeping checks; a later check still rings but no longer beeps.
    for (int s = 1; s <= cAlarm::kBeepingChecks; ++s)
        alarm.CheckAt(At(2024, 3, 15, 7, 0).addSecs(s));
    const cAlarm::Check quiet = alarm.CheckAt(At(2024, 3, 15, 12, 0));
    EXPECT_TRUE(quiet.rings);
    EXPECT_FALSE(quiet.beeps);
    EXPECT_TRUE(alarm.CheckAt(At(2024, 3, 16, 7, 0, 1)).beeps);
    EXPECT_EQ(alarm.due(), At(2024, 3, 17, 7, 0));
    // A machine that slept for days rings once when it wakes, and waits for the next morning.
    EXPECT_TRUE(alarm.CheckAt(At(2024, 3, 20, 9, 0)).beeps);
    EXPECT_EQ(alarm.due(), At(2024, 3, 21, 7, 0));
    // Arming anew ends the ringing.
    alarm.ArmDaily(seven, At(2024, 3, 21, 7, 0));
    // A new ArmDaily clears the ring, so a check before the new due moment does not ring.
    EXPECT_FALSE(alarm.CheckAt(At(2024, 3, 20, 9, 0, 1)).rings);
}
