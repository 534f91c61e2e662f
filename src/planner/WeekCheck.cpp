/*
 * Applies the week rules to a PlannerWeek and today's date. The stored end date gives the start,
 * and the days since then decide whether the rows are kept, scrolled or cleared. Every restart
 * goes through NewWeek, which sets the new end and first weekday and asks for a save.
 */
#include "WeekCheck.h"

#include "shell/Convert.h"

namespace {
constexpr int kDays = 7;

WeekCheckResult NewWeek(PlannerWeek week, const QDate& today)
{
    // The end is stored, not the start: seven days on, as dd:mm:yy, and WeekStart subtracts seven
    // again.
    week.checkDate = FormatDate(today.addDays(kDays), QStringLiteral("dd:mm:yy"));
    week.checkDay = FormatDate(today, QStringLiteral("dddd"));
    return {.week = week, .save = true};
}
} // namespace

std::optional<QDate> WeekStart(const PlannerWeek& week)
{
    const std::optional<QDate> end = ReadDate(week.checkDate);
    if (!end)
        return std::nullopt;
    return end->addDays(-kDays);
}

std::array<QString, 7> WeekdayNames(const QDate& today)
{
    std::array<QString, 7> names;
    for (int k = 0; k < kDays; ++k)
        names[size_t(k)] = FormatDate(today.addDays(k), QStringLiteral("dddd"));
    return names;
}

WeekCheckResult CheckWeek(const PlannerWeek& week, const QDate& today)
{
    if (week.checkDate.isEmpty())
        return NewWeek(week, today);
    const std::optional<QDate> start = WeekStart(week);
    if (!start)
        return NewWeek(week, today); // a damaged end date: nothing the user typed is lost

    const qint64 passed = start->daysTo(today); // days since the week started
    // Passed 7 is the end date itself, which is left as it stands.
    if (passed == 0 || passed == kDays)
        return {.week = week, .save = false};
    if (passed > kDays) {
        PlannerWeek expired = week;
        expired.days.fill(QString());
        return NewWeek(expired, today);
    }
    if (passed < 0)
        return NewWeek(week, today);

    PlannerWeek scrolled = week;
    // For passed = 2, row 0 takes day 2 and row 4 takes day 6; rows 5 and 6 would read days 7 and
    // 8, so they are emptied.
    for (int row = 0; row < kDays; ++row) {
        const qint64 from = row + passed;
        scrolled.days[size_t(row)] = from < kDays ? week.days[size_t(from)] : QString();
    }
    return NewWeek(scrolled, today);
}
