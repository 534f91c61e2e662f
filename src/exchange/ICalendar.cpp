#include "ICalendar.h"

#include "addressbook/AddressRecord.h"
#include "addressbook/AlarmDates.h"
#include "clock/AlarmMoments.h"
#include "planner/WeekCheck.h"
#include "shell/Convert.h"
#include "shell/RecordFile.h"
#include "shell/SystemLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libical/ical.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// libical's functions, from the library opened at the first export: only the export command
// writes iCalendar, and loading the library with the program would cost every start of the
// windows part of the time their first screen takes to come up.
struct Ical {
    cSystemLibrary library{"libical.so.3"};
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_add_component);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_add_property);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_as_ical_string_r);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_free);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_get_first_property);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_new_clone);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_new_valarm);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_new_vcalendar);
    SYSTEM_LIBRARY_FUNCTION(icalcomponent_new_vevent);
    SYSTEM_LIBRARY_FUNCTION(icaldurationtype_null_duration);
    SYSTEM_LIBRARY_FUNCTION(icalerror_strerror);
    SYSTEM_LIBRARY_FUNCTION(icalmemory_free_buffer);
    SYSTEM_LIBRARY_FUNCTION(icalparameter_new_tzid);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_add_parameter);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_action);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_calscale);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_description);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_dtend);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_dtstamp);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_dtstart);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_prodid);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_rrule);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_summary);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_transp);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_trigger);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_uid);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_new_version);
    SYSTEM_LIBRARY_FUNCTION(icalproperty_set_tzid);
    SYSTEM_LIBRARY_FUNCTION(icalrecurrencetype_clear);
    SYSTEM_LIBRARY_FUNCTION(icaltime_null_date);
    SYSTEM_LIBRARY_FUNCTION(icaltime_null_time);
    SYSTEM_LIBRARY_FUNCTION(icaltime_set_timezone);
    SYSTEM_LIBRARY_FUNCTION(icaltimezone_get_builtin_timezone);
    SYSTEM_LIBRARY_FUNCTION(icaltimezone_get_component);
    SYSTEM_LIBRARY_FUNCTION(icaltimezone_get_utc_timezone);
    SYSTEM_LIBRARY_FUNCTION(icaltimezone_truncate_vtimezone);
    SYSTEM_LIBRARY_FUNCTION(icalerrno_return);
};

// The library, opened at the first call; CalendarFile checks that it has every function before
// anything else uses it.
const Ical& ical()
{
    static const Ical library;
    return library;
}

struct ComponentFree {
    void operator()(icalcomponent* component) const { ical().icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Text for a property: UTF-8, without the control characters a text value cannot hold (a hostile
// or damaged data file may have any byte); line breaks and tabs stay, a lone carriage return
// counting as a line break.
QByteArray Utf8(const QString& text)
{
    QString clean = text;
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    clean.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) ||
                                        c.unicode() == 0x7F; });
    return clean.toUtf8();
}

// ---- the zone --------------------------------------------------------------------------------

// Where the times go: wall-clock times under a TZID with its VTIMEZONE, or UTC.
struct Zone {
    QTimeZone qt;
    icaltimezone* ical = nullptr; // the system's zone data for it; null: UTC times
    QByteArray tzid;
};

bool AlwaysUtc(const QTimeZone& zone)
{
    // The offset of a zone without daylight saving may still have changed once; the years an
    // export can touch are the ones that count.
    const QDateTime from(QDate(1969, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(2069, 1, 1), QTime(0, 0), QTimeZone::utc());
    return zone.offsetFromUtc(from) == 0 && zone.offsetFromUtc(to) == 0 &&
           zone.transitions(from, to).isEmpty();
}

Zone ZoneFor(const QTimeZone& zone, QStringList& notes)
{
    Zone z{.qt = zone};
    if (!zone.isValid() || AlwaysUtc(zone))
        return z;
    z.ical = ical().icaltimezone_get_builtin_timezone(zone.id().constData());
    if (z.ical && ical().icaltimezone_get_component(z.ical)) {
        // Known by its own name rather than the library's prefixed one.
        z.tzid = zone.id();
        return z;
    }
    z.ical = nullptr;
    notes.append(QStringLiteral("The time zone %1 is not in the system's zone data: the times are given in UTC, "
                                "so a daily alarm keeps its UTC time when the clocks change.")
                     .arg(QString::fromUtf8(zone.id())));
    return z;
}

icaltimetype IcalDate(const QDate& date)
{
    icaltimetype t = ical().icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

icaltimetype IcalUtc(const QDateTime& moment)
{
    const QDateTime utc = moment.toUTC();
    icaltimetype t = ical().icaltime_null_time();
    t.year = utc.date().year();
    t.month = utc.date().month();
    t.day = utc.date().day();
    t.hour = utc.time().hour();
    t.minute = utc.time().minute();
    t.second = utc.time().second();
    return ical().icaltime_set_timezone(&t, ical().icaltimezone_get_utc_timezone());
}

// DTSTART of a time of day on a date in the zone: the wall-clock time under the zone's TZID, or the
// moment it stands for in UTC.
icalproperty* StartAt(const Zone& zone, const QDate& date, const QTime& time)
{
    if (!zone.ical)
        return ical().icalproperty_new_dtstart(IcalUtc(QDateTime(date, time, zone.qt)));
    icaltimetype t = ical().icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = time.second();
    icalproperty* start = ical().icalproperty_new_dtstart(t);
    ical().icalproperty_add_parameter(start, ical().icalparameter_new_tzid(zone.tzid.constData()));
    return start;
}

// The zone's definition, from the day before the earliest time exported on: the history before it
// would only make the file longer.
Component TimezoneComponent(const Zone& zone, const QDate& earliest)
{
    Component vtimezone(ical().icalcomponent_new_clone(ical().icaltimezone_get_component(zone.ical)));
    const QDateTime from(earliest.addDays(-1), QTime(0, 0), QTimeZone::utc());
    ical().icaltimezone_truncate_vtimezone(vtimezone.get(), IcalUtc(from), ical().icaltime_null_time(), 0);
    icalproperty* tzid = ical().icalcomponent_get_first_property(vtimezone.get(), ICAL_TZID_PROPERTY);
    ical().icalproperty_set_tzid(tzid, zone.tzid.constData());
    return vtimezone;
}

// ---- events ----------------------------------------------------------------------------------

// An event as the export gathers it, before it becomes a component.
struct Event {
    QString kind;    // what it comes from, for its UID
    QString summary;
    QString description;
    QDate date;
    QTime time;       // null: an all-day event
    bool daily = false;
    bool alarm = false;
};

QByteArray Uid(const Event& e)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& part : {e.kind, e.summary, e.description, e.daily ? QString() : e.date.toString(Qt::ISODate),
                                e.time.toString(Qt::ISODate)})
        hash.addData(Utf8(part) + '\n');
    return hash.result().toHex() + "@tolva-pim";
}

Component EventComponent(const Event& e, const Zone& zone, const icaltimetype& stamp)
{
    Component event(ical().icalcomponent_new_vevent());
    icalcomponent* v = event.get();
    ical().icalcomponent_add_property(v, ical().icalproperty_new_uid(Uid(e).constData()));
    ical().icalcomponent_add_property(v, ical().icalproperty_new_dtstamp(stamp));
    if (e.time.isNull()) {
        ical().icalcomponent_add_property(v, ical().icalproperty_new_dtstart(IcalDate(e.date)));
        ical().icalcomponent_add_property(v, ical().icalproperty_new_dtend(IcalDate(e.date.addDays(1))));
        // A day's note or an alarm date keeps no time of the day busy.
        ical().icalcomponent_add_property(v, ical().icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    } else {
        ical().icalcomponent_add_property(v, StartAt(zone, e.date, e.time));
    }
    if (e.daily) {
        icalrecurrencetype daily;
        ical().icalrecurrencetype_clear(&daily);
        daily.freq = ICAL_DAILY_RECURRENCE;
        ical().icalcomponent_add_property(v, ical().icalproperty_new_rrule(daily));
    }
    ical().icalcomponent_add_property(v, ical().icalproperty_new_summary(Utf8(e.summary).constData()));
    if (!e.description.isEmpty())
        ical().icalcomponent_add_property(v, ical().icalproperty_new_description(Utf8(e.description).constData()));
    if (e.alarm) {
        icalcomponent* alarm = ical().icalcomponent_new_valarm();
        ical().icalcomponent_add_property(alarm, ical().icalproperty_new_action(ICAL_ACTION_DISPLAY));
        ical().icalcomponent_add_property(alarm, ical().icalproperty_new_description(Utf8(e.summary).constData()));
        icaltriggertype atStart{};
        atStart.time = ical().icaltime_null_time();
        atStart.duration = ical().icaldurationtype_null_duration();
        ical().icalcomponent_add_property(alarm, ical().icalproperty_new_trigger(atStart));
        ical().icalcomponent_add_component(v, alarm);
    }
    return event;
}

// ---- what the files hold ---------------------------------------------------------------------

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The day after `now`'s wall-clock time in the zone on which the clock first shows `time`.
QDate FirstDay(const QTime& time, const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime local = now.toTimeZone(zone);
    return time > local.time() ? local.date() : local.date().addDays(1);
}

void ClockEvents(const CalendarData& data, const QDateTime& now, const QTimeZone& zone, QList<Event>& events,
                 QStringList& notes)
{
    const auto daily = [&](const QString& name, const QString& text, const std::optional<QTime>& time) {
        if (text.isEmpty())
            return;
        if (!time) {
            notes.append(QStringLiteral("%1: the time %2 does not read as a time; left out.").arg(name, Quoted(text)));
            return;
        }
        events.append({.kind = name, .summary = name, .date = FirstDay(*time, now, zone), .time = *time,
                       .daily = true, .alarm = true});
    };
    daily(kTwentyFourHourName, data.twentyFourHour, TwentyFourHourTextTime(data.twentyFourHour));

    const QStringList fields = DecodeRecord(data.clock.left(RecordLength(kClockFields)), kClockFields);
    const QString programmed = TrimBlanks(fields[2]);
    daily(kProgrammedClockName, programmed, ListItemTime(programmed));

    const QString dateText = TrimBlanks(fields[0]);
    const QString timeText = TrimBlanks(fields[1]);
    if (dateText.isEmpty() || timeText.isEmpty())
        return;
    const std::optional<QDate> date = ReadDate(dateText);
    const std::optional<QTime> time = ListItemTime(timeText);
    if (!date || !time) {
        notes.append(QStringLiteral("%1: %2 at %3 does not read as a date and a time; left out.")
                         .arg(kDateAlarmName, Quoted(dateText), Quoted(timeText)));
        return;
    }
    events.append({.kind = kDateAlarmName, .summary = kDateAlarmName, .date = *date, .time = *time, .alarm = true});
}

// The first line of a text that holds something, as a title.
QString FirstLine(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return QString();
}

void PlannerEvents(const CalendarData& data, QList<Event>& events, QStringList& notes)
{
    const PlannerWeek week = StoredWeek(DecodeRecord(data.planner.left(RecordLength(kPlannerFields)), kPlannerFields));
    const bool anyText =
        std::any_of(week.days.begin(), week.days.end(), [](const QString& day) { return !day.trimmed().isEmpty(); });
    if (!anyText)
        return;
    const std::optional<QDate> start = WeekStart(week);
    if (!start) {
        notes.append(QStringLiteral("Planner: the week's date %1 does not read as a date, so its days have none; "
                                    "left out.")
                         .arg(Quoted(week.checkDate)));
        return;
    }
    for (size_t row = 0; row < week.days.size(); ++row) {
        const QString& text = week.days[row];
        if (text.trimmed().isEmpty())
            continue;
        events.append({.kind = QStringLiteral("Planner"), .summary = FirstLine(text), .description = text,
                       .date = start->addDays(qint64(row))});
    }
}

QString RecordName(const AddressRecord& record, int number)
{
    const QString name = (TrimBlanks(record.FirstName) + QLatin1Char(' ') + TrimBlanks(record.LastName)).trimmed();
    return name.isEmpty() ? QStringLiteral("Address record %1").arg(number) : name;
}

void RecordEvents(const CalendarData& data, const QLocale& locale, QList<Event>& events, QStringList& notes)
{
    const int count = data.records.isEmpty() ? 0 : RecordCountForLength(data.records.size());
    for (int n = 1; n <= count; ++n) {
        // A last record more than half there counts, the rest of it read as zero bytes as the
        // book reads it.
        const QByteArray bytes = data.records.mid(qsizetype(n - 1) * kAddressRecordLength, kAddressRecordLength)
                                     .leftJustified(kAddressRecordLength, '\0');
        const QString alarmText = FieldText(bytes, kAlarmDateOffset, kAlarmDateWidth);
        if (alarmText.isEmpty())
            continue;
        const AddressRecord record = AddressRecord::Decode(bytes);
        const QString name = RecordName(record, n);
        const std::optional<QDate> date = AlarmTextDate(alarmText, locale);
        if (!date) {
            notes.append(QStringLiteral("Record %1 (%2): the alarm date %3 is no date in the short form of these "
                                        "settings; left out.")
                             .arg(n)
                             .arg(name, Quoted(alarmText)));
            continue;
        }
        events.append({.kind = QStringLiteral("Record alarm"), .summary = name,
                       .description = NotesForBox(TrimBlanks(record.Comments)), .date = *date, .alarm = true});
    }
}

// ---- reading the folder ----------------------------------------------------------------------

// A data file's bytes, read as it lies: a missing file holds nothing. At most `most` bytes are
// wanted; a larger file is no file of the program's when `refuseLarger` says so.
Result<QByteArray> ReadDataFile(const QString& path, qint64 most, bool refuseLarger)
{
    const QString name = QFileInfo(path).fileName();
    if (QFileInfo::exists(cRecordFile::journalName(path)) || QFileInfo(cRecordFile::journalName(path)).isSymLink())
        return Failure{QStringLiteral("A save to %1 was interrupted or is under way (%2 lies beside it). Start the "
                                      "program once, so that it puts the file right, and export again.")
                           .arg(name, QFileInfo(cRecordFile::journalName(path)).fileName())};
    const auto unreadable = [&name](int error) {
        return Failure{QStringLiteral("%1 cannot be read: %2.").arg(name, Failure::FromErrno(error).text), error};
    };
    // As the windows open it: a link or a file someone else placed under the name could carry any
    // file of the user's into the calendar.
    const Result<QString> place = cRecordFile::ownPlace(path);
    if (!place)
        return Failure{QStringLiteral("%1 is not used: %2.").arg(name, place.failure().text)};
    // O_NONBLOCK: a pipe placed under the name must not stop the export; it is refused below.
    const int fd = ::open(QFile::encodeName(*place).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return QByteArray();
        return unreadable(errno);
    }
    struct stat st {};
    const bool ordinary = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ordinary || (refuseLarger && st.st_size > most)) {
        ::close(fd);
        return Failure{ordinary ? QStringLiteral("%1 is larger than the program ever makes it.").arg(name)
                                : QStringLiteral("%1 is not an ordinary file.").arg(name)};
    }
    QByteArray bytes(qsizetype(std::min<qint64>(st.st_size, most)), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return unreadable(error);
        }
        if (got == 0)
            break; // it grew shorter while being read: what there was
        done += got;
    }
    bytes.truncate(done);
    ::close(fd);
    return bytes;
}
} // namespace

CalendarExport CalendarFile(const CalendarData& data, const QTimeZone& zone, const QDateTime& now, const QLocale& locale)
{
    if (!ical().library.Complete())
        return Failure{QStringLiteral("The iCalendar library cannot be used: %1.")
                           .arg(QString::fromLocal8Bit(ical().library.Problem()))};
    Calendar out;
    const Zone z = ZoneFor(zone, out.notes);
    const QTimeZone wallZone = z.qt.isValid() ? z.qt : QTimeZone::utc();

    QList<Event> events;
    ClockEvents(data, now, wallZone, events, out.notes);
    PlannerEvents(data, events, out.notes);
    RecordEvents(data, locale, events, out.notes);

    Component calendar(ical().icalcomponent_new_vcalendar());
    ical().icalcomponent_add_property(calendar.get(), ical().icalproperty_new_version("2.0"));
    ical().icalcomponent_add_property(calendar.get(),
                                      ical().icalproperty_new_prodid("-//Tolva PIM//Tolva PIM 1.0//EN"));
    ical().icalcomponent_add_property(calendar.get(), ical().icalproperty_new_calscale("GREGORIAN"));
    if (z.ical) {
        QDate earliest = now.toTimeZone(wallZone).date();
        for (const Event& e : events)
            if (!e.time.isNull())
                earliest = std::min(earliest, e.date);
        ical().icalcomponent_add_component(calendar.get(), TimezoneComponent(z, earliest).release());
    }
    const icaltimetype stamp = IcalUtc(now);
    QSet<QByteArray> uids;
    for (const Event& e : events) {
        const QByteArray uid = Uid(e);
        if (uids.contains(uid)) {
            out.notes.append(QStringLiteral("%1 on %2: the same as an event already exported; exported once.")
                                 .arg(e.summary, e.date.toString(Qt::ISODate)));
            continue;
        }
        uids.insert(uid);
        ical().icalcomponent_add_component(calendar.get(), EventComponent(e, z, stamp).release());
    }

    char* text = ical().icalcomponent_as_ical_string_r(calendar.get());
    if (!text)
        return Failure{QStringLiteral("The calendar could not be written: %1.")
                           .arg(QString::fromUtf8(ical().icalerror_strerror(*ical().icalerrno_return())))};
    out.bytes = QByteArray(text);
    ical().icalmemory_free_buffer(text);
    return out;
}

CalendarExport ExportCalendar(const QString& folder, const QTimeZone& zone, const QDateTime& now)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return Failure{QStringLiteral("There is no folder %1.").arg(folder)};
    const QDir dir(folder);
    CalendarData data;
    const struct {
        const char* name;
        QByteArray* bytes;
        qint64 most;
        bool refuseLarger; // the clock and the planner use their first record only, whatever follows it
    } files[] = {
        {"Clock.Dat", &data.clock, RecordLength(kClockFields), false},
        {"Planner.Dat", &data.planner, RecordLength(kPlannerFields), false},
        // A last record more than half there still counts as one.
        {"Records.Dat", &data.records, qint64(kMostRecords) * kAddressRecordLength + kAddressRecordLength / 2, true},
    };
    for (const auto& file : files) {
        Result<QByteArray> bytes = ReadDataFile(dir.filePath(QString::fromLatin1(file.name)), file.most, file.refuseLarger);
        if (!bytes)
            return bytes.failure();
        *file.bytes = *std::move(bytes);
    }
    return CalendarFile(data, zone, now);
}
