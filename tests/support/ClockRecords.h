#pragma once
// What the clock's tests, with and without its window, build their times and Clock.Dat records from.

#include <QByteArray>
#include <QDateTime>

// A moment in March 2024, the month the clock's tests live in.
inline QDateTime At(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
}

// Clock.Dat's record: the alarm date, the alarm time and the programmed time, 25 bytes each.
inline QByteArray ClockRecord(const char* date, const char* time, const char* programmed)
{
    QByteArray record;
    for (const char* field : {date, time, programmed})
        record += QByteArray(field).leftJustified(25, ' ');
    return record;
}
