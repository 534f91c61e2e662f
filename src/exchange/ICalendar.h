#pragma once
// The clock's alarms, the planner's days and the address book's date alarms as one iCalendar file
// (RFC 5545), for the calendar of a phone or another desktop program. It reads the data files
// only: nothing is written, created or played back, and no window or display is needed.
//
// What becomes what:
//   the programmed clock (and the 24-hour alarm, when the clock hands it over): an event that
//     repeats every day at its time, from its next time after `now` on, with a display alarm at
//     that time;
//   the date-and-time alarm: one event at its date and time with a display alarm; one in the past
//     is exported as it stands, as the clock rings it at its next start;
//   each planner day whose text is not blank: an all-day event on its day, the text's first line
//     as its title and the whole text as its description. Row 1 is the day the stored week
//     started (its end date, "dd:mm:yy", less seven days) and row k the k - 1 days after it, as
//     the file holds them; the week is not moved on to today first, so each text keeps the day it
//     was written for;
//   each address record with an alarm date: an all-day event on that day named after the record
//     (first and last name), its notes as the description, with a display alarm as the day begins.
// An alarm whose text is empty is not set and exports nothing, and so does a date-and-time alarm
// with only one of its two texts (a date picked, no time chosen yet). A text that is set but does
// not read as a time or date, a planner week without a readable date, and an alarm date that is
// no day are left out and named in `notes`; the rest is exported all the same.
//
// Dates in the files: the clock's "d:m:yy", the planner's "dd:mm:yy" and two-digit years in
// general are read as the windows read them (69 to 99 are 1969 to 1999, 00 to 68 are 2000 to
// 2068). A record's alarm date is kept as the short date text of the user's settings ("15/03/2024",
// "15.03.24"), so it is read in the locale given, as the address book compares it; a text that is
// not that locale's short date of any day is left out and named.
//
// Times: wall-clock times in `zone`, with TZID and the zone's VTIMEZONE (from the system's zone
// data, from shortly before the earliest time exported on). A zone that never differs from UTC,
// or one the system's zone data does not name, gives UTC times instead; for the latter a note says
// that daily alarms then keep their UTC time across daylight-saving changes. No time is floating.
// All-day events carry dates, which have no time to float.
//
// The file is UTF-8 with CRLF line ends and lines folded at 75 octets; the data files' Windows-1252
// text is converted. Each event's UID is drawn from what it holds (kind, text, date), so two
// exports of the same files give the same UIDs and a calendar that imports both keeps one copy;
// two records that give the very same event are exported once. Only DTSTAMP (and the first day of
// a daily alarm) follows `now`.

#include "shell/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// The data files' bytes as stored.
struct CalendarData {
    QByteArray clock;    // Clock.Dat (its record 1); empty when there is none
    QByteArray planner;  // Planner.Dat (its record 1)
    QByteArray records;  // the whole of Records.Dat
    // The 24-hour alarm as the clock shows it ("7:30:0 a"), empty when none is set. No file holds
    // it: it lives only while the clock runs, so only the running program can hand it over.
    QString twentyFourHour;
};

struct Calendar {
    // The iCalendar file.
    QByteArray bytes;
    // What was left out and why, one line each, for the user.
    QStringList notes;
};
// The calendar, or why there is no file, in a sentence for the user.
using CalendarExport = Result<Calendar>;

// The file for data already read. `now` gives DTSTAMP and the first day of the daily alarms;
// `locale` is the one the record's alarm dates were written in. The file is written with the
// system's iCalendar library (libical), opened at the first call rather than loaded with the
// program; the error where it cannot be opened or lacks a function says why.
CalendarExport CalendarFile(const CalendarData& data, const QTimeZone& zone, const QDateTime& now,
                            const QLocale& locale = QLocale());

// The file for the data folder (the folder the program works in): Clock.Dat, Planner.Dat and
// Records.Dat read as they lie (a missing one holds nothing), the alarm dates in the user's own
// locale. Errors, with nothing exported: the folder is missing; a data file is not an ordinary
// file, cannot be read, or is larger than the program ever makes it; a save to a data file was
// interrupted or is under way (its journal lies beside it: the program puts it right at its next
// start). A folder with no data at all gives a calendar with no events.
CalendarExport ExportCalendar(const QString& folder, const QTimeZone& zone,
                              const QDateTime& now = QDateTime::currentDateTimeUtc());
