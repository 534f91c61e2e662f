#pragma once
// The three date texts of the address book. The today text and the alarm text of the same day
// are made the same way (a two-digit-year text read back, then the short date form), so they are
// equal character for character: the alarm search at start-up relies on that.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// Today's date as the caption of LblDate shows it.
QString TodayText(const QDateTime& now);
// What LblCalendar shows at start-up, before any click on the calendar.
QString CalendarStartText(const QDateTime& now);
// What LblCalendar shows after a click on the calendar; empty when the click picked no day.
QString CalendarPickText(const std::optional<QDate>& picked);
// The alarm kept with a record for the calendar text; empty when that text holds no date.
QString AlarmText(const QString& calendarText);
// The day an alarm text stands for: the day whose short date text in the locale (the user's, as
// the alarm search compares) is exactly that text, the century of a two-digit year taken as the
// date texts take it. Nothing for a text that is no day's short date text.
std::optional<QDate> AlarmTextDate(const QString& alarmText, const QLocale& locale = QLocale());
