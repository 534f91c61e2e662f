/*
 * Tests the week check. The helpers build a stored week whose end date is a chosen text and whose
 * check day is a given start's weekday. CheckWeek compares that week with today and returns the
 * week to show, plus whether it must be saved. StoredWeek and WeekFields turn the week into record
 * fields and back. WeekStart puts the week's start seven days before its end date.
 */
#include "planner/WeekCheck.h"

#include <gtest/gtest.h>

namespace {
PlannerWeek WeekFrom(const QDate& start, const QString& endText)
{
    // Days are "day 1" to "day 7" so that the expected lists show each shift; the reminders must
    // come through every check unchanged.
    PlannerWeek week;
    for (int k = 0; k < 7; ++k)
        week.days[size_t(k)] = QStringLiteral("day %1").arg(k + 1);
    week.reminders = QStringLiteral("dentist");
    week.checkDate = endText;
    week.checkDay = start.toString(QStringLiteral("dddd"));
    return week;
}

// Entries not given stay empty, so Days({}) is a fully emptied week.
std::array<QString, 7> Days(std::initializer_list<const char*> texts)
{
    std::array<QString, 7> days;
    size_t k = 0;
    for (const char* text : texts)
        days[k++] = QString::fromLatin1(text);
    return days;
}
} // namespace

TEST(WeekCheck, WeekdayNamesStartToday)
{
    const std::array<QString, 7> names = WeekdayNames(QDate(2024, 3, 15));
    EXPECT_EQ(names[0], "Friday");
    EXPECT_EQ(names[1], "Saturday");
    EXPECT_EQ(names[6], "Thursday");
}

TEST(WeekCheck, TheDaysStillAheadScrollUpBesideTheirNames)
{
    // The start is seven days before the end date, so daysLater 1 drops "day 1", shifts the rest
    // up one place and leaves the last day empty.
    const QDate start(2024, 3, 15); // a Friday; the week ends on 22 March
    const PlannerWeek stored = WeekFrom(start, QStringLiteral("22:03:24"));
    const auto unchanged = stored.days;
    const struct {
        int daysLater;
        std::array<QString, 7> days;
        bool newWeek;
    } cases[] = {
        {0, unchanged, false},
        {1, Days({"day 2", "day 3", "day 4", "day 5", "day 6", "day 7", ""}), true},
        {3, Days({"day 4", "day 5", "day 6", "day 7", "", "", ""}), true},
        {6, Days({"day 7", "", "", "", "", "", ""}), true},
        {7, unchanged, false}, // the end date itself
        {8, Days({}), true},   // expired
        {30, Days({}), true},
    };
    for (const auto& c : cases) {
        // A saved week always restarts from today: its end date is today plus seven days and its
        // check day is today's name.
        const QDate today = start.addDays(c.daysLater);
        const WeekCheckResult result = CheckWeek(stored, today);
        EXPECT_EQ(result.week.days, c.days) << c.daysLater;
        EXPECT_EQ(result.save, c.newWeek) << c.daysLater;
        EXPECT_EQ(result.week.reminders, "dentist") << c.daysLater;
        if (c.newWeek) {
            EXPECT_EQ(result.week.checkDate, today.addDays(7).toString(QStringLiteral("dd:MM:yy"))) << c.daysLater;
            EXPECT_EQ(result.week.checkDay, today.toString(QStringLiteral("dddd"))) << c.daysLater;
        } else {
            EXPECT_EQ(result.week.checkDate, stored.checkDate);
            EXPECT_EQ(result.week.checkDay, stored.checkDay);
        }
    }
}

TEST(WeekCheck, TheWorkedWeekOfAugust1997)
{
    // The end date 11:08:97 puts the start on Monday 4 August. Wednesday the 6th is two days
    // later, so two days scroll off and the end becomes 13:08:97.
    PlannerWeek week = WeekFrom(QDate(1997, 8, 4), QStringLiteral("11:08:97"));
    ASSERT_EQ(week.checkDay, "Monday");
    WeekCheckResult wednesday = CheckWeek(week, QDate(1997, 8, 6));
    EXPECT_EQ(wednesday.week.days, Days({"day 3", "day 4", "day 5", "day 6", "day 7", "", ""}));
    EXPECT_EQ(wednesday.week.checkDate, "13:08:97");
    EXPECT_EQ(wednesday.week.checkDay, "Wednesday");
    // The end date itself needs no save; the day after it empties the week.
    EXPECT_FALSE(CheckWeek(week, QDate(1997, 8, 11)).save);
    WeekCheckResult tuesday = CheckWeek(week, QDate(1997, 8, 12));
    EXPECT_EQ(tuesday.week.days, Days({}));
    EXPECT_EQ(tuesday.week.checkDate, "19:08:97");
    EXPECT_EQ(tuesday.week.checkDay, "Tuesday");
}

TEST(WeekCheck, ANewWeekStartsWithoutEmptyingWhenThereIsNoneOrItsDateIsDamaged)
{
    const QDate today(2024, 3, 15);
    // An end date that is empty, not a date, an impossible day or in another layout is not treated
    // as expired: the texts stay and only the dates are renewed.
    for (const char* end : {"", "xx:yy:zz", "31:02:24", "22-03", "\x01\xff"}) {
        const PlannerWeek stored = WeekFrom(today.addDays(-3), QString::fromLatin1(end));
        const WeekCheckResult result = CheckWeek(stored, today);
        EXPECT_EQ(result.week.days, stored.days) << end;
        EXPECT_TRUE(result.save) << end;
        EXPECT_EQ(result.week.checkDate, "22:03:24") << end;
        EXPECT_EQ(result.week.checkDay, "Friday") << end;
    }
    // An end date further ahead than a week can be (the computer's date was put back).
    const PlannerWeek ahead = WeekFrom(today.addDays(5), QStringLiteral("27:03:24"));
    // Restarting from today brings the end date back to today plus seven days, here 22:03:24.
    const WeekCheckResult result = CheckWeek(ahead, today);
    EXPECT_EQ(result.week.days, ahead.days);
    EXPECT_EQ(result.week.checkDate, "22:03:24");
    EXPECT_TRUE(result.save);
}

TEST(WeekCheck, TheStoredWeekAndTheDayItStarted)
{
    QStringList fields;
    for (int k = 1; k <= 7; ++k)
        fields.append(QStringLiteral("  day %1\r\nline two  ").arg(k));
    fields << QStringLiteral("  reminders  ") << QStringLiteral("22:03:24   ") << QStringLiteral("Friday   ");
    // Each field is trimmed, and a stored CR LF is read as a single line break.
    const PlannerWeek week = StoredWeek(fields);
    EXPECT_EQ(week.days[0], "day 1\nline two");
    EXPECT_EQ(week.days[6], "day 7\nline two");
    EXPECT_EQ(week.reminders, "reminders");
    EXPECT_EQ(week.checkDate, "22:03:24");
    EXPECT_EQ(week.checkDay, "Friday");
    // Stored again, each field as it was less its blanks, the line breaks as two characters.
    QStringList trimmed;
    for (const QString& field : fields)
        trimmed.append(field.trimmed());
    EXPECT_EQ(WeekFields(week), trimmed);
    // A write and a read give back the same week.
    EXPECT_EQ(StoredWeek(WeekFields(week)), week);
    // A short or empty record reads as an empty week.
    EXPECT_EQ(StoredWeek({}), PlannerWeek{});
    EXPECT_EQ(WeekStart(week), QDate(2024, 3, 15));

    for (const char* end : {"", "31:02:24", "xx"}) {
        PlannerWeek damaged = week;
        damaged.checkDate = QString::fromLatin1(end);
        EXPECT_FALSE(WeekStart(damaged)) << end;
    }
    // Only the end date (field nine) decides the start, with the check day left empty.
    const PlannerWeek old = StoredWeek({QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                        QString(), QStringLiteral("11:08:97"), QString()});
    EXPECT_EQ(WeekStart(old), QDate(1997, 8, 4));
}
