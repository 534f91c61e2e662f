#pragma once
// Conversions between numbers, dates and texts that every window shares, so that all of them
// write, read back and compare values in exactly the same way.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// ---- numbers as text -------------------------------------------------------------------------

// "7", "-7", "0".
QString WholeText(qint64 value);
// " 7", "-7", " 0", " .5": one blank before a non-negative number, "." as the point, no "0"
// before the point of a fraction.
QString SignedText(double value);
// At most 15 significant digits, no trailing zeros, the locale's decimal separator:
// 12.5 -> "12.5", 1500 -> "1500", 58.333333333333336 -> "58.3333333333333".
QString GeneralText(double value, const QLocale& locale = QLocale());

// The leading number of a text: blanks skipped, sign, digits, one ".", exponent, up to the first
// other character; 0 when no digit leads. "12abc" -> 12, "1,000" -> 1, "abc" -> 0.
double LeadingNumber(const QString& text);
// The same reading, but with the locale's decimal separator in place of "." and its group
// separator between digits skipped, so that "1.000,5" reads as 1000.5 under a German locale.
double LeadingNumber(const QString& text, const QLocale& locale);
// The whole text, surrounding blanks aside, as a number in the locale's settings.
std::optional<double> StrictNumber(const QString& text, const QLocale& locale = QLocale());

// Nearest integer, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
qint64 RoundHalfEven(double value);
// The largest integer not above the value: 3.7 -> 3, -3.2 -> -4.
qint64 IntPart(double value);

// ---- dates -------------------------------------------------------------------------------------

// A date from parts with carries: month 13 is January of the next year, month 0 December of the
// year before, day 0 the last day of the month before.
QDate MakeDate(int year, int month, int day);
// Day, month and year separated by "/", ":", "-" or ".", blanks around separators ignored.
// Two-digit years: 69-99 -> 19xx, 00-68 -> 20xx.
std::optional<QDate> ReadDate(const QString& text);
// Formats by the pattern letters d dd dddd m mm mmm yy yyyy h s a/p, where m right after an hour
// (with only separators between) means minutes. "Short Date" gives the locale's short form.
QString FormatDate(const QDateTime& value, const QString& pattern, const QLocale& locale = QLocale());
QString FormatDate(const QDate& value, const QString& pattern, const QLocale& locale = QLocale());
// Weekday 1 (Sunday) to 7 (Saturday).
int Weekday(const QDate& date);

// ---- text ------------------------------------------------------------------------------------

// Upper case by the single-byte code page: only letters the data files can hold change.
QString UpperCase(const QString& text);
// Without leading and trailing blanks (only the blank, not tabs or line breaks).
QString TrimBlanks(const QString& text);
