/*
 * Converts between Planner.Dat's record fields and a PlannerWeek. StoredWeek strips the padding
 * and turns stored breaks into box breaks, and WeekFields puts them back in field order.
 */
#include "PlannerWeek.h"

#include "shell/Convert.h"

QString StoredText(const QString& shown)
{
    QString text = shown;
    // Each line feed gains a carriage return: "a\nb" is stored as "a\r\nb".
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString ShownText(const QString& stored)
{
    QString text = stored;
    // Pairs are replaced first, so "\r\n" gives one break; a lone "\r" left when the width cut the
    // pair also becomes a break.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

PlannerWeek StoredWeek(const QStringList& fields)
{
    PlannerWeek week;
    for (size_t k = 0; k < week.days.size(); ++k)
        week.days[k] = ShownText(TrimBlanks(fields.value(qsizetype(k))));
    week.reminders = TrimBlanks(fields.value(7));
    week.checkDate = TrimBlanks(fields.value(8));
    week.checkDay = TrimBlanks(fields.value(9));
    return week;
}

QStringList WeekFields(const PlannerWeek& week)
{
    QStringList fields;
    for (const QString& day : week.days)
        fields.append(StoredText(day));
    fields << week.reminders << week.checkDate << week.checkDay;
    return fields;
}
