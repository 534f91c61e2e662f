/*
 * Reads the clock's typed answers and list items as times of day, turns them into moments, and
 * runs each alarm's ringing. The answer readers feed TwentyFourHourTime, and ListItemText and
 * ListItemTime read each other's output back for whole minutes. NextOccurrence and
 * ProgrammedDueAtStart give a cAlarm its due moment, which CheckAt compares with the current time
 * on each call.
 */
#include "AlarmMoments.h"

#include "shell/Convert.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace {
// Text that StrictNumber rejects, or a number outside low to high, gives nothing; both ends count,
// so 24 hours and 60 minutes pass.
std::optional<double> NumberIn(const QString& text, double low, double high)
{
    const std::optional<double> value = StrictNumber(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

constexpr int kSecondsADay = 24 * 60 * 60;
} // namespace

std::optional<double> HourAnswer(const QString& text) { return NumberIn(text, 0, 24); }

std::optional<double> MinuteAnswer(const QString& text) { return NumberIn(text, 0, 60); }

std::optional<QChar> HalfDayAnswer(const QString& text)
{
    if (text.isEmpty() || StrictNumber(text))
        return std::nullopt;
    // The letter keeps the case it was typed in; only the test ignores case.
    const QChar letter = text.front();
    const QChar lower = letter.toLower();
    if (lower != QLatin1Char('a') && lower != QLatin1Char('p'))
        return std::nullopt;
    return letter;
}

QString TwentyFourHourText(const QString& hour, const QString& minute, const QString& halfDay)
{
    return hour + QLatin1Char(':') + minute + QStringLiteral(":0 ") + halfDay.left(1);
}

QTime TwentyFourHourTime(double hour, double minute, QChar halfDay)
{
    double hourOfDay = hour;
    // Worked: 12 p folds to 0 and adds 12, which is noon; 0 a stays 0. At 13 or more the letter is
    // ignored, and 24 becomes 86400 seconds, which the modulo below folds to midnight.
    if (hour < 13) {
        hourOfDay = std::fmod(hour, 12.0);
        if (halfDay.toLower() == QLatin1Char('p'))
            hourOfDay += 12;
    }
    // Rounding to whole seconds turns 7.5 hours into 7:30, and 11:60 p into 86400 seconds, which
    // wraps to 0:00.
    const qint64 seconds = RoundHalfEven((hourOfDay * 60 + minute) * 60);
    return QTime(0, 0).addSecs(int(((seconds % kSecondsADay) + kSecondsADay) % kSecondsADay));
}

std::optional<QTime> TwentyFourHourTextTime(const QString& text)
{
    // "hour:minute:0 letter": the hour answer, a number, holds no colon; the rest ends in ":0 "
    // and the letter.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Worked: "7:30:0 a" has its colon at 1 and a size of 8; the slice from 4 is ":0 ", and the
    // minutes are the two characters from 2.
    if (colon < 0 || text.size() < colon + 5 || text.sliced(text.size() - 4, 3) != QLatin1String(":0 "))
        return std::nullopt;
    const std::optional<double> hour = HourAnswer(text.left(colon));
    const std::optional<double> minute = MinuteAnswer(text.sliced(colon + 1, text.size() - 4 - colon - 1));
    const std::optional<QChar> halfDay = HalfDayAnswer(text.right(1));
    if (!hour || !minute || !halfDay)
        return std::nullopt;
    return TwentyFourHourTime(*hour, *minute, *halfDay);
}

QString ListItemText(const QTime& time)
{
    // Built in one go rather than through the pattern reader: a list opening makes 1440 of them.
    int hour = time.hour() % 12;
    // Midnight and noon hours both print as 12, and the letter comes from the unfolded hour.
    if (hour == 0)
        hour = 12;
    char text[16];
    // Minutes are not padded; the longest item, such as "12:59:0:p", fits the buffer.
    const int length = std::snprintf(text, sizeof text, "%d:%d:0:%c", hour, time.minute(), time.hour() < 12 ? 'a' : 'p');
    return QString::fromLatin1(text, length);
}

std::optional<QTime> ListItemTime(const QString& item)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{1,2}):0:([ap])$"));
    const QRegularExpressionMatch match = pattern.match(item);
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // The pattern allows any two digits, so hour 0, hour 13 and minute 60 are refused here; hour %
    // 12 makes 12 a midnight and 12 p noon.
    if (hour < 1 || hour > 12 || minute > 59)
        return std::nullopt;
    const bool afternoon = match.captured(3) == QLatin1String("p");
    return QTime(hour % 12 + (afternoon ? 12 : 0), minute);
}

QStringList ListItems(const QTime& from, int count)
{
    QStringList items;
    items.reserve(count);
    // Seconds are dropped so each item is a whole minute; addSecs wraps, so an opening at 23:59
    // starts at "12:0:0:a".
    const QTime minute(from.hour(), from.minute());
    for (int k = 1; k <= count; ++k)
        items.append(ListItemText(minute.addSecs(60 * k)));
    return items;
}

QDateTime NextOccurrence(const QTime& time, const QDateTime& from)
{
    QDateTime next(from.date(), time);
    // A time equal to from's own time counts as past and moves to the next day.
    if (next <= from)
        next = QDateTime(from.date().addDays(1), time);
    return next;
}

std::optional<QDateTime> DateAlarmMoment(const QString& dateText, const QString& timeText)
{
    const std::optional<QDate> date = ReadDate(dateText);
    const std::optional<QTime> time = ListItemTime(timeText);
    if (!date || !time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

QDateTime ProgrammedDueAtStart(const QTime& time, const QDateTime& lastStored, const QDateTime& start)
{
    // The last moment before the start at which it was due to ring.
    QDateTime last(start.date(), time);
    // Worked: with a start at 08:00 and a time of 09:00, the last ring was due yesterday at 09:00;
    // if that is after lastStored, it was missed and falls due at start. An invalid lastStored
    // makes up no ring.
    if (last > start)
        last = QDateTime(start.date().addDays(-1), time);
    if (lastStored.isValid() && last > lastStored)
        return start;
    return NextOccurrence(time, start);
}

void cAlarm::ArmOnce(const QDateTime& due)
{
    // Arming clears any ringing and any daily time first.
    Disarm();
    due_ = due;
}

void cAlarm::ArmDaily(const QTime& time, const QDateTime& firstDue)
{
    Disarm();
    due_ = firstDue;
    dailyTime_ = time;
}

void cAlarm::Disarm()
{
    due_ = QDateTime();
    dailyTime_ = QTime();
    ringing_ = false;
    beepsLeft_ = 0;
}

cAlarm::Check cAlarm::CheckAt(const QDateTime& now)
{
    // A moment that has passed starts the ring at the first check after it, however late that
    // check comes.
    const bool starts = due_.isValid() && now >= due_;
    if (starts) {
        ringing_ = true;
        beepsLeft_ = kBeepingChecks;
        // A daily alarm rearms from now, so several missed days start only one ring.
        due_ = dailyTime_.isValid() ? NextOccurrence(dailyTime_, now) : QDateTime();
    }
    if (!ringing_)
        return {};
    // With no beeps left, checks still report ringing until Disarm is called.
    const bool beeps = beepsLeft_ > 0;
    if (beeps)
        --beepsLeft_;
    return {.rings = true, .beeps = beeps, .starts = starts};
}
