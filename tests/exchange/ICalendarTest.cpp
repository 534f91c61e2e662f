/*
 * Tests the export of clock alarms, planner days and address-record alarm dates to an iCalendar
 * file. Each case builds the raw bytes of the data files (ClockFile, PlannerFile, Book) into a
 * CalendarData. CalendarFile turns that into file bytes and notes. Read parses the bytes back with
 * libical, checking what each component must hold, and reduces every VEVENT to a Found for
 * comparison. CheckWithPython gives a second, external reader and lets the test skip when it
 * cannot run. The folder tests write the data files into a temporary directory, call
 * ExportCalendar on it, and check what it refuses and that it leaves the directory as it was.
 */
#include "exchange/ICalendar.h"

#include "addressbook/AddressRecord.h"
#include "clock/AlarmMoments.h"
#include "planner/WeekCheck.h"
#include "shell/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>
#include <vector>

namespace {
// The zone of most exports. On 15 March 2024 Berlin is at UTC+1, so kNow's 08:00 UTC is 09:00
// there.
const QTimeZone kBerlin("Europe/Berlin");
// 09:00 in Berlin, on a Friday.
const QDateTime kNow(QDate(2024, 3, 15), QTime(8, 0), QTimeZone::utc());
// British and German short dates differ in order and separators, so an alarm date written in one
// is not read in the other.
const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// The three fields are the date-and-time alarm's date and time and the programmed clock's time; an
// empty field is a disarmed alarm, as the cases use them.
QByteArray ClockFile(const char* date, const char* time, const char* programmed)
{
    return EncodeRecord({QString::fromLatin1(date), QString::fromLatin1(time), QString::fromLatin1(programmed)},
                        kClockFields);
}

// Planner.Dat as the planner saves it: the days with CR LF line breaks, in the code page.
QByteArray PlannerFile(const char* checkDate, const std::vector<QString>& days)
{
    QStringList fields;
    // Exactly seven day fields are written, and days missing from `days` become empty text. The
    // cases show day k falling k days after the date one week before the stored week date, e.g.
    // "22:03:24" puts the first day on 15 March 2024 and the seventh on 21 March.
    for (size_t k = 0; k < 7; ++k)
        fields.append(StoredText(k < days.size() ? days[k] : QString()));
    // The three fields after the days: text that must never become an event, the week date, and an
    // empty last field.
    fields << QStringLiteral("reminders are no day") << QString::fromLatin1(checkDate) << QString();
    return EncodeRecord(fields, kPlannerFields);
}

// Only the names, the alarm date and the comments are set; the export builds its summary from the
// names, or from the record's number when both are empty.
AddressRecord Person(const char* first, const char* last, const QString& alarm, const char* notes = "")
{
    AddressRecord r;
    r.FirstName = QString::fromLatin1(first);
    r.LastName = QString::fromLatin1(last);
    r.AlarmDate = alarm;
    r.Comments = QString::fromLatin1(notes);
    return r;
}

// Records are laid end to end with nothing between them, so cutting bytes off the end (chopped)
// gives a book whose last record is short.
QByteArray Book(const std::vector<AddressRecord>& records)
{
    QByteArray bytes;
    for (const AddressRecord& r : records)
        bytes += r.Encode();
    return bytes;
}

// The day in a locale's short form, as the address book stores an alarm date.
QString ShortDate(const QDate& date, const QLocale& locale) { return locale.toString(date, QLocale::ShortFormat); }

// One event as a reader of the file finds it. `start`: "20240315T093100 Europe/Berlin" for a
// wall-clock time with its TZID, "20240315T083100Z" for UTC, "20240320" for a day.
struct Found {
    // Read fills the five fields from one VEVENT, and operator== compares all of them, so a case
    // that expects no DESCRIPTION must leave description empty.
    QString summary;
    QString start;
    // True only for an RRULE whose frequency is daily; an interval or count in the rule is not
    // compared.
    bool daily = false;
    // True only for a VALARM that has both an ACTION of DISPLAY and a TRIGGER of zero duration,
    // i.e. at the event's start.
    bool alarm = false;
    QString description;

    bool operator==(const Found&) const = default;
};

// gtest calls this to print a Found in a failure message, instead of dumping its bytes.
void PrintTo(const Found& f, std::ostream* os)
{
    *os << "{" << f.summary.toStdString() << " | " << f.start.toStdString() << (f.daily ? " | daily" : "")
        << (f.alarm ? " | alarm" : "") << " | " << f.description.toStdString() << "}";
}

// timezones counts VTIMEZONE components, so a file in UTC can be told apart from one that defines
// its zone.
struct ReadBack {
    std::vector<Found> events;
    int timezones = 0;
};

// The file as libical's own parser reads it back, after its checks of what each component must
// and may hold.
ReadBack Read(const QByteArray& bytes)
{
    ReadBack back;
    // QByteArray keeps a terminating zero after its data, so the whole file is parsed as one
    // string.
    icalcomponent* calendar = icalparser_parse_string(bytes.constData());
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
        ADD_FAILURE() << "libical reads no calendar";
        return back;
    }
    // icalrestriction_check returns 1 only when every component holds the properties the format
    // requires, each no more often than allowed.
    EXPECT_EQ(icalrestriction_check(calendar), 1);
    // libical records what it cannot parse as error properties inside the tree; the calendar is
    // printed so a failure shows where they sit.
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0) << icalcomponent_as_ical_string(calendar);
    back.timezones = icalcomponent_count_components(calendar, ICAL_VTIMEZONE_COMPONENT);
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Found f;
        f.summary = QString::fromUtf8(icalcomponent_get_summary(e));
        icalproperty* start = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        // The time's own text is "20240315T093100", ends in Z for UTC and has no T part for a
        // whole day; the TZID is appended after a space, giving the forms Found documents.
        f.start = QString::fromLatin1(icaltime_as_ical_string(icalproperty_get_dtstart(start)));
        if (icalparameter* tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER))
            f.start += QLatin1Char(' ') + QString::fromLatin1(icalparameter_get_tzid(tzid));
        if (icalproperty* rule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY))
            f.daily = icalproperty_get_rrule(rule).freq == ICAL_DAILY_RECURRENCE;
        if (icalcomponent* alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT)) {
            icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
            icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
            f.alarm = action && icalproperty_get_action(action) == ICAL_ACTION_DISPLAY && trigger &&
                      icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration) == 0;
        }
        // The DESCRIPTION property is looked for first, so an event without one keeps an empty
        // description.
        if (icalcomponent_get_first_property(e, ICAL_DESCRIPTION_PROPERTY))
            f.description = QString::fromUtf8(icalcomponent_get_description(e));
        back.events.push_back(f);
    }
    // Found holds its own QStrings, so nothing read from the tree is used after it is freed.
    icalcomponent_free(calendar);
    return back;
}

// What python3-icalendar finds in the file: one line an event, or why it is not sound.
struct PythonCheck {
    bool available = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Returns with available false, and the test then skips, when there is no interpreter or the file
// cannot be written.
PythonCheck CheckWithPython(const QByteArray& bytes)
{
    PythonCheck check;
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        return check;
    // The temporary directory and the file in it are removed when the function returns, after
    // python has exited.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("export.ics")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return check;
    file.close();
    QProcess python;
    // The checker script's path comes from the TOLVA_ICAL_CHECK macro; the script gets the file's
    // path as its only argument.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TOLVA_ICAL_CHECK), file.fileName()});
    // A timeout of -1 waits as long as the script runs, so its whole output is there to read.
    python.waitForFinished(-1);
    check.exitCode = python.exitCode();
    // Exit code 77 is taken to mean the checker could not run at all, and the test is skipped
    // rather than failed.
    check.available = check.exitCode != 77;
    check.out = QString::fromUtf8(python.readAllStandardOutput());
    check.err = QString::fromUtf8(python.readAllStandardError());
    return check;
}

// events are expected in the order they stand in the file, and each note is matched by substring
// against the note at the same position.
struct Case {
    const char* what;
    CalendarData data;
    std::vector<Found> events;
    std::vector<QString> notes; // a part of each note, in order
};

std::vector<Case> Cases()
{
    // 20 March 2024 in the British short form, the date the record cases expect as "20240320"; cut
    // after five characters it is only the day and month.
    const QString friday = ShortDate(QDate(2024, 3, 20), kBritish);
    // At kNow (Friday, 09:00 Berlin) the programmed clock "9:31:0:a" is still ahead and starts
    // today, while "8:15:0:a" has passed and starts on the 16th. "24:0:0 a" is the midnight that
    // ends the 15th. The date-and-time alarm fires once, with no rule. Planner days come out as
    // whole days without an alarm. Each damaged text is skipped and told in a note.
    return {
        {"no files at all", {}, {}, {}},
        {"every alarm disarmed, the planner empty", {.clock = ClockFile("", "", ""), .planner = PlannerFile("22:03:24", {})},
         {}, {}},
        {"the programmed clock later today",
         {.clock = ClockFile("", "", "9:31:0:a")},
         {{"Programmed clock", "20240315T093100 Europe/Berlin", true, true}},
         {}},
        {"the programmed clock already past today starts tomorrow",
         {.clock = ClockFile("", "", "8:15:0:a")},
         {{"Programmed clock", "20240316T081500 Europe/Berlin", true, true}},
         {}},
        {"the 24-hour alarm, afternoon and midnight forms",
         {.twentyFourHour = QStringLiteral("7:30:0 p")},
         {{"Clock alarm", "20240315T193000 Europe/Berlin", true, true}},
         {}},
        {"the 24-hour alarm at hour 24",
         {.twentyFourHour = QStringLiteral("24:0:0 a")},
         {{"Clock alarm", "20240316T000000 Europe/Berlin", true, true}},
         {}},
        {"the date-and-time alarm",
         {.clock = ClockFile("5:8:97", "9:31:0:p", "")},
         {{"Date and time alarm", "19970805T213100 Europe/Berlin", false, true}},
         {}},
        {"a date picked but no time chosen is no alarm", {.clock = ClockFile("5:8:97", "", "")}, {}, {}},
        {"damaged alarm texts are told and left out",
         {.clock = ClockFile("31:2:24", "9:31:0:p", "13:0:0:a"), .twentyFourHour = QStringLiteral("7:30 a")},
         {},
         {"Clock alarm: the time \"7:30 a\"", "Programmed clock: the time \"13:0:0:a\"",
          "Date and time alarm: \"31:2:24\" at \"9:31:0:p\""}},
        {"planner days with text, on the days of the stored week",
         {.planner = PlannerFile("22:03:24", {QStringLiteral("Dentist\nat ten"), QString(), QStringLiteral("  "),
                                              QString(), QString(), QString(), QStringLiteral("Sunday lunch")})},
         {{"Dentist", "20240315", false, false, "Dentist\nat ten"},
          {"Sunday lunch", "20240321", false, false, "Sunday lunch"}},
         {}},
        {"a planner day in Windows-1252 comes out in UTF-8, and control bytes are dropped",
         {.planner = PlannerFile("22:03:24", {QString::fromUtf8("Grüße – 5 € für Zoë\x07")})},
         {{QString::fromUtf8("Grüße – 5 € für Zoë"), "20240315", false, false, QString::fromUtf8("Grüße – 5 € für Zoë")}},
         {}},
        {"a week from the last century",
         {.planner = PlannerFile("11:08:97", {QString(), QString(), QStringLiteral("Wednesday")})},
         {{"Wednesday", "19970806", false, false, "Wednesday"}},
         {}},
        {"planner text without a week date",
         {.planner = PlannerFile("", {QStringLiteral("lost")})},
         {},
         {"Planner: the week's date \"\""}},
        {"record alarms, a damaged one told by number and name",
         {.records = Book({Person("Jane", "Smith", friday, "Ring about the\r\nbirthday"),
                           Person("Bob", "Jones", QStringLiteral("99/99/99")), Person("No", "Alarm", QString()),
                           Person("", "", friday)})},
         {{"Jane Smith", "20240320", false, true, "Ring about the\nbirthday"},
          {"Address record 4", "20240320", false, true}},
         {"Record 2 (Bob Jones): the alarm date \"99/99/99\""}},
        {"a last record more than half there counts; its alarm date lies beyond the cut, so it has none",
         {.records = Book({Person("Jane", "Smith", friday), Person("Cut", "Short", friday)}).chopped(100)},
         {{"Jane Smith", "20240320", false, true}},
         {}},
        {"a last record cut inside its alarm date: the part that is there is no date",
         {.records = Book({Person("Cut", "Short", friday)}).chopped(20)},
         {},
         {QStringLiteral("Record 1 (Cut Short): the alarm date \"") + friday.left(5) + QLatin1Char('"')}},
        {"an alarm date written in another locale is no date here",
         {.records = Book({Person("Hans", "Meier", ShortDate(QDate(2024, 3, 20), kGerman))})},
         {},
         {"Record 1 (Hans Meier)"}},
        {"two records that are the same give one event",
         {.records = Book({Person("Jane", "Smith", friday), Person("Jane", "Smith", friday)})},
         {{"Jane Smith", "20240320", false, true}},
         {"Jane Smith on 2024-03-20: the same as an event already exported"}},
    };
}
} // namespace

// Every case is run under kBerlin at kNow with British dates; SCOPED_TRACE names the failing case.
TEST(ICalendarExport, EachAlarmAndPlannerDayBecomesItsEvent)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const CalendarExport out = CalendarFile(c.data, kBerlin, kNow, kBritish);
        ASSERT_TRUE(out.ok()) << out.failure().text.toStdString();
        const ReadBack back = Read(out->bytes);
        EXPECT_EQ(back.events, c.events);
        // The zone's definition is there even with no event, which keeps an empty calendar one
        // with a component, as the format asks.
        EXPECT_EQ(back.timezones, 1);
        // The notes are printed when their count is wrong, since the text tells more than the
        // count.
        ASSERT_EQ(out->notes.size(), qsizetype(c.notes.size())) << out->notes.join(QLatin1Char('\n')).toStdString();
        for (size_t k = 0; k < c.notes.size(); ++k)
            EXPECT_TRUE(out->notes[qsizetype(k)].contains(c.notes[k]))
                << out->notes[qsizetype(k)].toStdString();
    }
}

TEST(ICalendarExport, AnotherReaderFindsTheSameEventsAtTheSameMoments)
{
    // Every kind of source at once, with planner text carrying commas, semicolons and a backslash,
    // which the format escapes.
    CalendarData data{
        .clock = ClockFile("5:8:97", "9:31:0:p", "9:31:0:a"),
        .planner = PlannerFile("22:03:24", {QString::fromUtf8("Grüße, Zoë; und ein \\ Strich"),
                                            // long enough to be folded, with many two- and three-byte characters
                                            QString::fromUtf8("é€").repeated(120)}),
        .records = Book({Person("Jane", "Smith", ShortDate(QDate(2024, 3, 20), kBritish))}),
        .twentyFourHour = QStringLiteral("7:30:0 p"),
    };
    const CalendarExport out = CalendarFile(data, kBerlin, kNow, kBritish);
    ASSERT_TRUE(out.ok());
    // Nothing in this data is damaged, so the export must not add a note.
    EXPECT_TRUE(out->notes.isEmpty());
    const PythonCheck python = CheckWithPython(out->bytes);
    if (!python.available)
        GTEST_SKIP() << "python3-icalendar is not installed (/usr/bin/python3 with python3-icalendar)";
    // Each output line gives the summary, the start, the rule and whether there is an alarm. 19:30
    // in Berlin on 15 March is 18:30Z at UTC+1, and 21:31 on 5 August 1997 is 19:31Z at UTC+2.
    // Planner days stay dates without a zone.
    ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
    // Berlin is an hour ahead of UTC in winter and two hours in summer.
    EXPECT_EQ(python.out, QString::fromUtf8("Clock alarm|20240315T183000Z|FREQ=DAILY|1\n"
                                            "Programmed clock|20240315T083100Z|FREQ=DAILY|1\n"
                                            "Date and time alarm|19970805T193100Z||1\n"
                                            "Grüße, Zoë; und ein \\ Strich|20240315||0\n") +
                              QString::fromUtf8("é€").repeated(120) +
                              QString::fromUtf8("|20240316||0\n"
                                                "Jane Smith|20240320||1\n"));

    // The calendar with no events must also be accepted by the second reader, and it lists no
    // line.
    const PythonCheck empty = CheckWithPython(CalendarFile({}, kBerlin, kNow)->bytes);
    EXPECT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out, QString());
}

TEST(ICalendarExport, ZonesWithoutAnOffsetOrUnknownToTheZoneDataGiveUtc)
{
    const CalendarData data{.clock = ClockFile("5:8:97", "9:31:0:p", "9:31:0:a")};
    // In UTC the export defines no zone, and the wall-clock times are written with Z unchanged.
    const CalendarExport utc = CalendarFile(data, QTimeZone::utc(), kNow);
    ASSERT_TRUE(utc.ok());
    const ReadBack back = Read(utc->bytes);
    EXPECT_EQ(back.timezones, 0);
    EXPECT_EQ(back.events, (std::vector<Found>{{"Programmed clock", "20240315T093100Z", true, true},
                                               {"Date and time alarm", "19970805T213100Z", false, true}}));
    EXPECT_TRUE(utc->notes.isEmpty());

    // A zone the system names by an offset alone: its times in UTC, and a word on what that means.
    const CalendarExport offset = CalendarFile(data, QTimeZone(5 * 3600), kNow);
    ASSERT_TRUE(offset.ok());
    EXPECT_EQ(Read(offset->bytes).events,
              (std::vector<Found>{{"Programmed clock", "20240316T043100Z", true, true},
                                  {"Date and time alarm", "19970805T163100Z", false, true}}));
    // The one note is the word on the times being given in UTC; nothing in the data is damaged.
    ASSERT_EQ(offset->notes.size(), 1);
    EXPECT_TRUE(offset->notes[0].contains(QLatin1String("UTC"))) << offset->notes[0].toStdString();
}

TEST(ICalendarExport, TheLocaleChangesNothingButHowAlarmDatesAreRead)
{
    // The same book written under British and under German settings: each alarm date in that
    // locale's short form, read back in it.
    const auto data = [](const QLocale& locale) {
        // The two books differ only in how the two alarm dates are written; the planner text mixes
        // both number forms and must stay text under either locale.
        return CalendarData{
            .clock = ClockFile("5:8:97", "9:31:0:p", "9:31:0:a"),
            .planner = PlannerFile("22:03:24", {QStringLiteral("1.000,5 or 1,000.5")}),
            .records = Book({Person("Jane", "Smith", ShortDate(QDate(2024, 3, 20), locale)),
                             Person("Old", "Date", ShortDate(QDate(1999, 12, 31), locale))}),
            .twentyFourHour = QStringLiteral("7:30:0 p"),
        };
    };
    const CalendarExport british = CalendarFile(data(kBritish), kBerlin, kNow, kBritish);
    const CalendarExport german = CalendarFile(data(kGerman), kBerlin, kNow, kGerman);
    ASSERT_TRUE(british.ok());
    EXPECT_TRUE(british->notes.isEmpty()) << british->notes.join(QLatin1Char('\n')).toStdString();
    // Equal bytes show the locale reaches nothing beyond the reading of alarm dates, the stamp
    // included, since both exports use kNow.
    EXPECT_EQ(german->bytes, british->bytes);
    EXPECT_EQ(german->notes, british->notes);
    // Six events: the clock alarm, the programmed clock, the date-and-time alarm, the planner day
    // and the two records.
    EXPECT_EQ(Read(german->bytes).events.size(), 6u);
}

TEST(ICalendarExport, TwoExportsOfTheSameFilesDifferOnlyInTheirStamp)
{
    const CalendarData data{.clock = ClockFile("5:8:97", "9:31:0:p", "9:31:0:a"),
                            .planner = PlannerFile("22:03:24", {QStringLiteral("note")}),
                            .records = Book({Person("Jane", "Smith", ShortDate(QDate(2024, 3, 20), kBritish))})};
    // Collects the UID lines, trimmed of the CR before each LF, in file order.
    const auto uids = [](const QByteArray& bytes) {
        QList<QByteArray> found;
        for (const QByteArray& line : bytes.split('\n'))
            if (line.startsWith("UID:"))
                found.append(line.trimmed());
        return found;
    };
    const CalendarExport first = CalendarFile(data, kBerlin, kNow, kBritish);
    const CalendarExport later = CalendarFile(data, kBerlin, kNow.addSecs(3600), kBritish);
    // Four events: the date-and-time alarm, the programmed clock, the planner note and Jane
    // Smith's alarm.
    EXPECT_EQ(uids(first->bytes).size(), 4);
    // The UIDs stay the same an hour later, so they depend on the data alone, while the bytes
    // still differ in their stamp.
    EXPECT_EQ(uids(first->bytes), uids(later->bytes));
    EXPECT_NE(first->bytes, later->bytes);
    // A second export at the same moment gives the very same bytes.
    EXPECT_EQ(CalendarFile(data, kBerlin, kNow, kBritish)->bytes, first->bytes);
}

class ICalendarFolder : public ::testing::Test {
protected:
    // An ASSERT in a void helper returns only from the helper, so the test goes on after it fails.
    void write(const char* name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // QDir::System also lists special files such as the pipe below.
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
};

TEST_F(ICalendarFolder, ReadsTheDataFilesAsTheyLieAndChangesNothing)
{
    const CalendarData data{.clock = ClockFile("5:8:97", "9:31:0:p", "9:31:0:a"),
                            .planner = PlannerFile("22:03:24", {QStringLiteral("note")}),
                            .records = Book({Person("Jane", "Smith", ShortDate(QDate(2024, 3, 20), QLocale()))})};
    write("Clock.Dat", data.clock);
    write("Planner.Dat", data.planner);
    write("Records.Dat", data.records);
    const CalendarExport out = ExportCalendar(dir.path(), kBerlin, kNow);
    ASSERT_TRUE(out.ok()) << out.failure().text.toStdString();
    EXPECT_EQ(out->bytes, CalendarFile(data, kBerlin, kNow, QLocale())->bytes);
    EXPECT_EQ(Read(out->bytes).events.size(), 4u);
    // The folder still holds just the three files: the export wrote into it no lock, journal or
    // copy.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Clock.Dat"), QStringLiteral("Planner.Dat"),
                                    QStringLiteral("Records.Dat")}));
}

TEST_F(ICalendarFolder, AFolderWithoutDataGivesAnEmptyCalendarAndCreatesNoFile)
{
    const CalendarExport out = ExportCalendar(dir.path(), kBerlin, kNow);
    ASSERT_TRUE(out.ok()) << out.failure().text.toStdString();
    EXPECT_TRUE(Read(out->bytes).events.empty());
    // Reading a folder with no data files must not create any.
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(ICalendarFolder, RefusesWhatIsNoDataFileOfTheProgramsWithAReason)
{
    // Returns the refusal's text, or an empty string when the export went through, so the
    // following checks fail too.
    const auto refused = [&](const char* why) {
        const CalendarExport out = ExportCalendar(dir.path(), kBerlin, kNow);
        EXPECT_FALSE(out.ok()) << why;
        return out.ok() ? QString() : out.failure().text;
    };
    EXPECT_TRUE(ExportCalendar(dir.filePath(QStringLiteral("nowhere")), kBerlin, kNow)
                    .failure()
                    .text.contains(QLatin1String("no folder")));

    // A journal left beside Planner.Dat makes the export refuse, and the refusal names the
    // journal.
    write("Planner.Dat-journal", "interrupted");
    EXPECT_TRUE(refused("a journal").contains(QLatin1String("Planner.Dat-journal")));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Planner.Dat-journal"))));

    // A pipe named as a data file is refused by its kind, before anything is read from it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Clock.Dat"))).constData(), 0600), 0);
    EXPECT_TRUE(refused("a pipe").contains(QLatin1String("Clock.Dat is not an ordinary file")));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Clock.Dat"))));

    // More records than the book ever holds (a sparse file: no disk is used).
    write("Records.Dat", QByteArray());
    // 32768 records' worth of bytes is refused as larger than the book holds.
    ASSERT_TRUE(QFile::resize(dir.filePath(QStringLiteral("Records.Dat")), qint64(32768) * kAddressRecordLength));
    EXPECT_TRUE(refused("too large").contains(QLatin1String("Records.Dat is larger")));
    // The most it holds is read.
    ASSERT_TRUE(QFile::resize(dir.filePath(QStringLiteral("Records.Dat")), qint64(32767) * kAddressRecordLength));
    // 32767 records' worth is still read, so the limit lies between the two sizes.
    EXPECT_TRUE(ExportCalendar(dir.path(), kBerlin, kNow).ok());
}
