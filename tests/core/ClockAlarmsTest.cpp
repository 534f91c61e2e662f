#include "clock/ClockAlarms.h"

#include "support/ClockRecords.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// Which alarms ring at `now`, as "24", "P" and "D" in that order.
QString Ringing(ClockAlarms& alarms, const QDateTime& now)
{
    const AlarmsCheck check = CheckAlarms(alarms, now);
    QString rings;
    const char* names[] = {"24", "P", "D"};
    for (size_t k = 0; k < check.alarms.size(); ++k)
        if (check.alarms[k].rings)
            rings += QLatin1String(names[k]);
    return rings;
}

ClockAlarms Loaded(const QByteArray& record, const QDateTime& lastStored, const QDateTime& now)
{
    ClockAlarms alarms;
    ReadClockRecord(alarms, record);
    ArmAtLoad(alarms, lastStored, now);
    return alarms;
}
} // namespace

TEST(ClockAlarms, TheRecordIsReadTrimmedAndStoredPadded)
{
    ClockAlarms alarms;
    ReadClockRecord(alarms, ClockRecord("  20:3:24", " 9:31:0:a", "   7:0:0:a"));
    EXPECT_EQ(alarms.alarmDate, "20:3:24");
    EXPECT_EQ(alarms.alarmTime, "9:31:0:a");
    EXPECT_EQ(alarms.programmedTime, "7:0:0:a");
    EXPECT_EQ(ClockRecordBytes(alarms), ClockRecord("20:3:24", "9:31:0:a", "7:0:0:a"));

    // A file shorter than its record, or empty, reads as no alarms; the 24-hour alarm is never stored.
    ReadClockRecord(alarms, QByteArray("9:3"));
    EXPECT_EQ(alarms.alarmDate, "9:3");
    EXPECT_EQ(alarms.programmedTime, "");
    ReadClockRecord(alarms, QByteArray());
    alarms.twentyFourHour = QStringLiteral("7:30:0 a");
    EXPECT_EQ(ClockRecordBytes(alarms), QByteArray(75, ' '));
}

TEST(ClockAlarms, TheLoadArmsWhatWasStored)
{
    // A programmed clock shows the picture; its ring missed since the last store comes at once.
    ClockAlarms missed = Loaded(ClockRecord("", "", "7:0:0:a"), At(14, 18, 0), At(15, 9, 0));
    EXPECT_TRUE(missed.pictureShown);
    EXPECT_EQ(Ringing(missed, At(15, 9, 0)), "P");

    ClockAlarms both = Loaded(ClockRecord("20:3:24", "9:31:0:p", "7:0:0:a"), At(15, 8, 0), At(15, 9, 0));
    EXPECT_EQ(Ringing(both, At(15, 9, 0, 1)), "");
    EXPECT_EQ(Ringing(both, At(16, 7, 0)), "P");
    EXPECT_EQ(Ringing(both, At(20, 21, 31)), "PD");

    // Texts that are no moment arm nothing and show no picture; a new file is no alarms.
    for (const QByteArray& record : {ClockRecord("99:99:99", "<b>9:31:0:a", ""), ClockRecord("20:3:24", "25:0:0:a", ""),
                                     QByteArray()}) {
        ClockAlarms none = Loaded(record, QDateTime(), At(15, 9, 0));
        EXPECT_FALSE(none.pictureShown);
        EXPECT_EQ(Ringing(none, At(21, 9, 0)), "");
    }
}

TEST(ClockAlarms, TheTwentyFourHourAlarmRingsAtItsTimeUntilStopped)
{
    ClockAlarms alarms;
    SetTwentyFourHour(alarms, QStringLiteral("7:30:0 a"), QTime(7, 30), At(15, 8, 0));
    EXPECT_TRUE(alarms.pictureShown);
    EXPECT_EQ(alarms.twentyFourHour, "7:30:0 a");
    EXPECT_EQ(Ringing(alarms, At(16, 7, 29, 59)), "");
    EXPECT_EQ(Ringing(alarms, At(16, 7, 30)), "24");

    // Set anew while it rings: the ring ends and it waits for the new time.
    SetTwentyFourHour(alarms, QStringLiteral("9:0:0 a"), QTime(9, 0), At(16, 7, 30, 1));
    EXPECT_EQ(Ringing(alarms, At(16, 7, 30, 2)), "");
    EXPECT_EQ(Ringing(alarms, At(16, 9, 0)), "24");

    StopTwentyFourHour(alarms);
    EXPECT_EQ(alarms.twentyFourHour, "");
    EXPECT_FALSE(alarms.pictureShown);
    EXPECT_EQ(Ringing(alarms, At(17, 9, 0)), "");
}

TEST(ClockAlarms, ADateIsPickedWhileTheDateAndTimeListIsOpenAndOnceMore)
{
    ClockAlarms alarms;
    CalendarClicked(alarms, QStringLiteral("20:3:24"));
    EXPECT_EQ(alarms.alarmDate, ""); // only looked up

    OpenTimeList(alarms, TimeList::DateAndTime);
    EXPECT_EQ(alarms.openList, TimeList::DateAndTime);
    CalendarClicked(alarms, QStringLiteral("20:3:24"));
    CalendarClicked(alarms, QStringLiteral("21:3:24"));
    EXPECT_EQ(alarms.alarmDate, "21:3:24");

    // The other list closes this one; the first click after that still picks, and ends the picking.
    OpenTimeList(alarms, TimeList::Programmed);
    EXPECT_EQ(alarms.openList, TimeList::Programmed);
    CalendarClicked(alarms, QStringLiteral("22:3:24"));
    CalendarClicked(alarms, QStringLiteral("23:3:24"));
    EXPECT_EQ(alarms.alarmDate, "22:3:24");
}

TEST(ClockAlarms, ATimeForTheDateAlarmNeedsADateAndSetsBothTogether)
{
    ClockAlarms alarms;
    OpenTimeList(alarms, TimeList::DateAndTime);
    EXPECT_FALSE(ChooseDateAlarmTime(alarms, QStringLiteral("9:31:0:a")));
    EXPECT_EQ(alarms.alarmTime, "");
    EXPECT_EQ(alarms.openList, TimeList::DateAndTime);

    // Picking a day rings nothing: the alarm is armed once its time is chosen.
    CalendarClicked(alarms, QStringLiteral("14:3:24"));
    EXPECT_EQ(Ringing(alarms, At(15, 9, 0)), "");
    EXPECT_TRUE(ChooseDateAlarmTime(alarms, QStringLiteral("9:31:0:a")));
    EXPECT_EQ(alarms.openList, TimeList::None);
    EXPECT_EQ(ClockRecordBytes(alarms), ClockRecord("14:3:24", "9:31:0:a", ""));
    EXPECT_EQ(Ringing(alarms, At(15, 9, 0, 1)), "D"); // a moment gone rings at once
    CalendarClicked(alarms, QStringLiteral("25:3:24"));
    EXPECT_EQ(alarms.alarmDate, "14:3:24"); // the picking ended with the choice

    StopDateAlarm(alarms);
    EXPECT_EQ(ClockRecordBytes(alarms), ClockRecord("", "", ""));
    EXPECT_EQ(Ringing(alarms, At(15, 9, 0, 2)), "");
}

TEST(ClockAlarms, CutSilencesTheProgrammedClockForThisRunOrForGood)
{
    const struct {
        const char* how;
        std::function<void(ClockAlarms&)> cut;
        const char* stored;
    } cases[] = {
        {"No", [](ClockAlarms& a) { CutProgrammedClock(a, false); }, "9:30:0:a"},
        {"Yes", [](ClockAlarms& a) { CutProgrammedClock(a, true); }, ""},
        {"Delete!", [](ClockAlarms& a) { DeleteProgrammedClock(a); }, ""},
    };
    for (const auto& c : cases) {
        ClockAlarms alarms;
        OpenTimeList(alarms, TimeList::Programmed);
        ChooseProgrammedTime(alarms, QStringLiteral("9:30:0:a"), At(15, 9, 0));
        EXPECT_EQ(alarms.openList, TimeList::None);
        EXPECT_FALSE(alarms.pictureShown) << c.how; // choosing a time shows no picture
        EXPECT_EQ(Ringing(alarms, At(15, 9, 30)), "P") << c.how;
        c.cut(alarms);
        EXPECT_EQ(alarms.programmedTime, "") << c.how;
        EXPECT_EQ(ClockRecordBytes(alarms), ClockRecord("", "", c.stored)) << c.how;
        EXPECT_EQ(Ringing(alarms, At(16, 9, 30)), "") << c.how;
    }

    // A time chosen anew after No is the one stored.
    ClockAlarms alarms;
    ChooseProgrammedTime(alarms, QStringLiteral("9:30:0:a"), At(15, 9, 0));
    CutProgrammedClock(alarms, false);
    ChooseProgrammedTime(alarms, QStringLiteral("8:0:0:p"), At(15, 9, 0));
    CutProgrammedClock(alarms, true);
    EXPECT_EQ(ClockRecordBytes(alarms), ClockRecord("", "", ""));
}

TEST(ClockAlarms, TheSoundEndsWhenNoAlarmBeepsAnyMore)
{
    ClockAlarms alarms = Loaded(ClockRecord("15:3:24", "9:30:0:a", "9:30:0:a"), At(15, 8, 0), At(15, 9, 0));
    EXPECT_FALSE(CheckAlarms(alarms, At(15, 9, 29)).soundEnds); // nothing was playing
    const AlarmsCheck first = CheckAlarms(alarms, At(15, 9, 30));
    EXPECT_TRUE(first.alarms[1].beeps && first.alarms[2].beeps);
    EXPECT_TRUE(alarms.soundPlaying);

    // One alarm stopped while the other still beeps: the sound goes on.
    StopDateAlarm(alarms);
    EXPECT_FALSE(SoundEndsWithRing(alarms));
    EXPECT_TRUE(alarms.soundPlaying);

    // The last beeping check, then the first quiet one ends the sound, once.
    for (int s = 1; s < cAlarm::kBeepingChecks; ++s)
        EXPECT_FALSE(CheckAlarms(alarms, At(15, 9, 30, 0).addSecs(s)).soundEnds);
    const AlarmsCheck quiet = CheckAlarms(alarms, At(15, 9, 40));
    EXPECT_TRUE(quiet.alarms[1].rings);
    EXPECT_FALSE(quiet.alarms[1].beeps);
    EXPECT_TRUE(quiet.soundEnds);
    EXPECT_FALSE(CheckAlarms(alarms, At(15, 9, 41)).soundEnds);
    EXPECT_FALSE(SoundEndsWithRing(alarms));

    // A ring stopped while it beeps alone ends the sound at once.
    SetTwentyFourHour(alarms, QStringLiteral("10:0:0 a"), QTime(10, 0), At(15, 9, 50));
    CheckAlarms(alarms, At(15, 10, 0));
    StopTwentyFourHour(alarms);
    EXPECT_TRUE(SoundEndsWithRing(alarms));
    EXPECT_FALSE(alarms.soundPlaying);
}
