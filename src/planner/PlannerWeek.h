#pragma once
// What the planner holds: the seven day texts, the reminders line and the week they belong to,
// as Planner.Dat's one record keeps them. The window shows this and reads the user's typing back
// into it; the week check (WeekCheck.h) moves it on to today.

#include <QString>
#include <QStringList>
#include <array>

// The fields of Planner.Dat's one record: Day1 to Day7, Reminders, CheckDate, CheckDay.
inline constexpr int kPlannerFields[] = {500, 500, 500, 500, 500, 500, 500, 250, 100, 100};

struct PlannerWeek {
    std::array<QString, 7> days; // Text1 to Text7, row 1 for the day the week started
    QString reminders;           // Text8: never emptied by the week check
    QString checkDate;           // the week's end, "dd:mm:yy"; empty before the first week
    QString checkDay;            // the weekday name of the week's first day
    bool operator==(const PlannerWeek&) const = default;
};

// Line breaks are stored as carriage return and line feed; a break cut in half by the field's
// width still reads as one.
QString StoredText(const QString& shown);
QString ShownText(const QString& stored);

// The week of Planner.Dat's record, its fields as stored: each without its padding blanks, the
// days with their line breaks as a box shows them. Missing fields read as empty.
PlannerWeek StoredWeek(const QStringList& fields);
// The record's fields for the week, in the order of kPlannerFields, line breaks as stored; each
// is cut to its width when the record is written.
QStringList WeekFields(const PlannerWeek& week);
