// Feeds arbitrary bytes to everything that reads bytes or text from outside the program. The
// first byte picks the reader and the rest is what it reads: a text (in the code page or in
// UTF-8) for the number and date readings, the date patterns and the clock's answers, or the
// bytes of one data file, read back the way its window reads it and exported as a calendar, a
// picture file played as a metafile, the SVG a metafile's player could return, or a vCard file as
// the import reads it. One reader an input keeps each
// run short, so the fuzzer tries thousands of inputs a second.

#include "addressbook/AddressRecord.h"
#include "addressbook/AlarmDates.h"
#include "addressbook/HiddenPassword.h"
#include "clock/AlarmMoments.h"
#include "exchange/ICalendar.h"
#include "exchange/VCard.h"
#include "game/GameRules.h"
#include "planner/WeekCheck.h"
#include "shell/Codepage.h"
#include "shell/Convert.h"
#include "shell/Metafile.h"
#include "shell/RecordFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
const QDateTime kNow(QDate(2024, 3, 15), QTime(9, 0, 0));
// No window reads a number or a date from a text longer than a few hundred characters.
constexpr qsizetype kLongestText = 300;

// A typed or stored text: the number readings in two locales, reading it as a date and using it as
// a date pattern, and the clock's answers to its questions.
void ReadText(const QString& text)
{
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    static const QLocale german(QLocale::German, QLocale::Germany);
    const double number = LeadingNumber(text);
    (void)LeadingNumber(text, german);
    (void)StrictNumber(text, english);
    (void)StrictNumber(text, german);
    (void)SignedText(number);
    (void)GeneralText(number, german);
    (void)WholeText(RoundHalfEven(number));
    (void)UpperCase(TrimBlanks(text));
    if (const auto date = ReadDate(text))
        (void)FormatDate(*date, QStringLiteral("Short Date"));
    (void)AlarmText(text);
    (void)AlarmTextDate(text);
    (void)AlarmTextDate(text, german);
    (void)TwentyFourHourTextTime(text);
    // As a date pattern, on a date-time and on one that holds no date.
    (void)FormatDate(QDateTime(QDate(1997, 7, 5), QTime(15, 5, 7)), text.left(64));
    (void)FormatDate(QDateTime(), text.left(64));
    (void)HourAnswer(text);
    (void)MinuteAnswer(text);
    (void)HalfDayAnswer(text);
    (void)ListItemTime(text);
}

// A folder of the fuzzer's own, on a memory disk where there is one, for the readers that walk a
// real file.
QString ScratchPath(const QString& name)
{
    static QTemporaryDir folder((QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                                : QDir::tempPath()) +
                                QStringLiteral("/fuzz_inputs-XXXXXX"));
    return folder.filePath(name);
}

// The data file's bytes exported as a calendar, as `tolva export ical` does; the file must come
// out whole.
void Export(const CalendarData& data)
{
    static const QTimeZone berlin("Europe/Berlin");
    const CalendarExport out = CalendarFile(data, berlin, kNow);
    if (!out.ok() || !out->bytes.startsWith("BEGIN:VCALENDAR\r\n") || !out->bytes.endsWith("END:VCALENDAR\r\n"))
        abort();
}

// Records.Dat: its first records as the book shows them, then the whole file as the start-up's
// alarm search, the last-name search and Delete's copy walk it.
void ReadRecords(const QByteArray& bytes)
{
    const int count = RecordCountForLength(bytes.size());
    for (int n = 0; n < std::min(count, 3); ++n) {
        const AddressRecord record = AddressRecord::Decode(bytes.mid(qsizetype(n) * kAddressRecordLength, kAddressRecordLength));
        for (const QString* field : {&record.LastName, &record.FirstName, &record.Address1, &record.Address2,
                                     &record.State, &record.Zip, &record.PhoneNumber, &record.AlarmDate})
            (void)TrimBlanks(*field);
        (void)NotesForBox(TrimBlanks(record.Comments));
    }

    const QString name = ScratchPath(QStringLiteral("Records.Dat"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            abort();
    }
    cRecordFile records;
    if (!records.open(name, kAddressRecordLength))
        abort();
    const Result<QByteArray> last = records.read(count);
    if (!last)
        abort();
    (void)FindLastName(records, count, UpperCase(FieldText(*last, 0, kLastNameWidth)));
    (void)FindAlarmDate(records, count, TodayText(kNow));
    const QString tmpName = ScratchPath(QStringLiteral("Records.Tmp"));
    (void)cRecordFile::remove(tmpName);
    cRecordFile tmp;
    if (!tmp.open(tmpName, kAddressRecordLength, cRecordFile::Durability::Scratch) ||
        !CopyAllBut(records, count, (count + 1) / 2, tmp))
        abort();
    if (tmp.sizeInBytes() != qint64(count - 1) * kAddressRecordLength)
        abort();
    Export({.records = bytes});
}

// Hidden.Dat: the password field is told apart as a verifier or an older plain password. Only a
// plain one is compared here: checking a verifier works out an Argon2 hash, far too slow a run.
void ReadHidden(const QByteArray& bytes)
{
    const QStringList fields = DecodeRecord(bytes, kHiddenWidths);
    const QString password = TrimBlanks(fields[0]);
    if (!IsVerifier(password))
        (void)PasswordMatches(password, fields[1].left(25));
    (void)NotesForBox(TrimBlanks(fields[1]));
}

// Clock.Dat: the date-and-time alarm and the programmed clock, armed as the clock's load arms them.
void ReadClock(const QByteArray& bytes)
{
    const QStringList fields = DecodeRecord(bytes, kClockFields);
    const QString date = TrimBlanks(fields[0]);
    const QString time = TrimBlanks(fields[1]);
    const QString programmed = TrimBlanks(fields[2]);
    if (const auto moment = DateAlarmMoment(date, time)) {
        cAlarm alarm;
        alarm.ArmOnce(*moment);
        (void)alarm.CheckAt(kNow);
    }
    if (const auto at = ListItemTime(programmed))
        (void)ProgrammedDueAtStart(*at, kNow.addDays(-3), kNow);
    Export({.clock = bytes, .twentyFourHour = FromCp1252(bytes.left(25))});
}

// Planner.Dat: the seven days, the reminders and the week check, moved on to today.
void ReadPlanner(const QByteArray& bytes)
{
    const QStringList fields = DecodeRecord(bytes, kPlannerFields);
    const PlannerWeek week = StoredWeek(fields);
    (void)TrimBlanks(fields[7]);
    const WeekCheckResult result = CheckWeek(week, kNow.date());
    for (const QString& day : result.week.days)
        (void)StoredText(day);
    Export({.planner = bytes});
}

// Football.Dat: the team a saved row names, the last final position and the capital.
void ReadFootball(const QByteArray& bytes)
{
    using namespace football;
    const QStringList fields = DecodeRecord(bytes, kFootballFields);
    const QString row = TrimBlanks(fields[0]);
    (void)TeamOf(row);
    (void)UserRow(row, 1, QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"));
    const int place = PlaceOf(TrimBlanks(fields[1]));
    (void)SeasonGrant(place);
    (void)PositionDescription(place == 0 ? kTeams : place);
    (void)AddMoney(CapitalValue(TrimBlanks(fields[2])), SeasonGrant(place).amount);
    (void)MoralOf(TrimBlanks(fields[2]));
}

// A picture chosen in the print window's Browse that starts as a metafile does. The placeable
// header is put in front when the input lacks one, so that most runs reach the records. The checks
// run here, where the fuzzer sees what they cover; a metafile that passes is played by the player
// the build made, with the same sanitizers, and a player that crashes or that a sanitizer stops is a
// finding (a player killed at its deadline is not: that is how a hang ends).
void ReadMetafile(const QByteArray& bytes)
{
    const QByteArray placeable = QByteArray::fromHex("d7cdc69a 0000 0000 0000 400b a005 a005 00000000 0000");
    const QByteArray file = bytes.startsWith(placeable.left(4)) ? bytes : placeable + bytes;
    if (!MetafileSound(file))
        return; // as MetafileImage, which starts no player for it
    const MetafilePlay play = PlayMetafile(file);
    if (play.outcome == MetafilePlay::Outcome::Failed) {
        fprintf(stderr, "The metafile player failed:\n%s\n", play.errors.constData());
        abort();
    }
    if (play.outcome != MetafilePlay::Outcome::Played)
        return;
    const QImage image = SvgPicture(play.svg);
    if (!image.isNull() && (image.width() > kMetafileSide || image.height() > kMetafileSide))
        abort();
}

// What a player could return, made safe and drawn: whatever SafeSvg lets through must hold no
// reference but an inline PNG.
void ReadSvg(const QByteArray& bytes)
{
    const QByteArray safe = SafeSvg(bytes);
    if (safe.isEmpty())
        return;
    QXmlStreamReader reader(safe);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            if (attribute.qualifiedName().endsWith(QLatin1String("href")) &&
                !attribute.value().startsWith(QLatin1String("data:image/png;base64,")))
                abort();
    }
    (void)SvgPicture(bytes);
}

// A vCard file to import: every card it gives, written out again and read back, is the same record.
void ReadVCardFile(const QByteArray& bytes)
{
    QByteArray records;
    for (const VCardReading& card : ReadVCards(bytes).cards)
        if (!card.damaged)
            records += card.record.Encode();
    QByteArray again;
    for (const VCardReading& card : ReadVCards(WriteVCards(records)).cards)
        again += card.record.Encode();
    if (again != records)
        abort();
}
} // namespace

// The metafile player the build made; the text in metafiles is drawn with the offscreen platform's
// fonts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetMetafilePlayer(QStringLiteral(TOLVA_METAFILE_PLAYER));
    if (!QFileInfo(MetafilePlayer()).isExecutable())
        abort();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    // Fonts and the PNG reader are looked up once for the process and kept; done here, before the
    // first input, so that the leak check does not take them for a leak of the input that drew
    // the first text or bitmap.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    if (SvgPicture("<svg width=\"9\" height=\"9\"><text style=\"font-family:Times; font-size:4\">x</text>"
                   "<image width=\"9\" height=\"9\" xlink:href=\"data:image/png;base64," + png.toBase64() +
                   "\"/></svg>")
            .isNull())
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 10) {
    case 0: ReadText(FromCp1252(bytes.left(kLongestText))); break;
    case 1: ReadText(QString::fromUtf8(bytes.left(kLongestText))); break;
    case 2: ReadRecords(bytes); break;
    case 3: ReadHidden(bytes); break;
    case 4: ReadClock(bytes); break;
    case 5: ReadPlanner(bytes); break;
    case 6: ReadFootball(bytes); break;
    case 7: ReadMetafile(bytes); break;
    case 8: ReadSvg(bytes); break;
    case 9: ReadVCardFile(bytes); break;
    }
    return 0;
}
