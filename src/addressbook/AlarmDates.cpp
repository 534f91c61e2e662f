#include "AlarmDates.h"

#include "shell/Convert.h"

namespace {
const QString kShortDate = QStringLiteral("Short Date");

QString ShortDateOf(const QString& dayMonthYear)
{
    const std::optional<QDate> date = ReadDate(dayMonthYear);
    return date ? FormatDate(*date, kShortDate) : QString();
}
} // namespace

QString TodayText(const QDateTime& now) { return ShortDateOf(FormatDate(now, QStringLiteral("dd/ mm /yy"))); }

QString CalendarStartText(const QDateTime& now) { return FormatDate(now, QStringLiteral("dd:mm:yy")); }

QString CalendarPickText(const std::optional<QDate>& picked)
{
    return picked ? FormatDate(*picked, QStringLiteral("dd/mm/yy")) : QString();
}

QString AlarmText(const QString& calendarText) { return ShortDateOf(calendarText); }
