#pragma once
// The rules of the planner's week: row 1 is the day the week started, and the week ends seven
// days after that start. Each load moves the week on to today.

#include "PlannerWeek.h"

#include <QDate>
#include <array>
#include <optional>

// The day the week started, row 1's day (row k is k - 1 days later); nothing before the first
// week or when its end date does not read as a date.
std::optional<QDate> WeekStart(const PlannerWeek& week);

struct WeekCheckResult {
    PlannerWeek week;
    bool save = false; // the week changed and is to be stored at once
};

// The weekday names of today and the six days after it, as the day rows show them.
std::array<QString, 7> WeekdayNames(const QDate& today);

// The week as it stands today:
//   no week yet, or an end date that does not read as a date: a week starts today and every text
//     stays where it is;
//   day 1 of the week, or day 8 (the end date itself): nothing changes;
//   days 2 to 7 (k = 1 to 6 days after the start): the texts of rows k+1 to 7 move up to rows 1 to
//     7-k, so each stays beside its own day, the k rows that come free at the bottom are emptied,
//     and the week starts again today;
//   past the end date: every row is emptied and a week starts today;
//   an end date more than seven days ahead (the computer's date was put back): a week starts today
//     and every text stays where it is.
// The reminders stay as they are, whatever happens to the days.
WeekCheckResult CheckWeek(const PlannerWeek& week, const QDate& today);
