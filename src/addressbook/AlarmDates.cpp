#include "AlarmDates.h"

#include "shell/Convert.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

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

std::optional<QDate> AlarmTextDate(const QString& alarmText, const QLocale& locale)
{
    // The numbers of the text are taken in the order of day, month and year in the locale's short
    // pattern, and the day they give must write back as the very same text: a text written in
    // another locale, or a damaged one, is no day at all.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Where each of day (0), month (1) and year (2) stands in the pattern.
    std::array<std::pair<qsizetype, int>, 3> order{{{pattern.indexOf(QLatin1Char('d')), 0},
                                                    {pattern.indexOf(QLatin1Char('M')), 1},
                                                    {pattern.indexOf(QLatin1Char('y')), 2}}};
    if (std::any_of(order.begin(), order.end(), [](const auto& part) { return part.first < 0; }))
        return std::nullopt;
    std::sort(order.begin(), order.end());

    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    QStringList numbers;
    for (const QRegularExpressionMatch& match : number.globalMatch(alarmText))
        numbers.append(match.captured());
    if (numbers.size() != 3)
        return std::nullopt;
    std::array<QString, 3> parts;
    for (size_t k = 0; k < order.size(); ++k)
        parts[size_t(order[k].second)] = numbers[qsizetype(k)];
    const std::optional<QDate> date =
        ReadDate(parts[0] + QLatin1Char('/') + parts[1] + QLatin1Char('/') + parts[2]);
    if (!date || FormatDate(*date, kShortDate, locale) != alarmText)
        return std::nullopt;
    return date;
}
