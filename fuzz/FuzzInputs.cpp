// Feeds arbitrary bytes to everything that reads bytes or text from outside the program. The
// first byte picks the reader and the rest is what it reads: a text (in the code page or in
// UTF-8) for the number and date readings, the date patterns and the clock's answers, or the
// bytes of one data file, read back the way its window reads it, or a picture file played as a
// metafile, or a vCard file as the import reads it. One reader an input keeps each
// run short, so the fuzzer tries thousands of inputs a second.

#include "addressbook/AddressRecord.h"
#include "addressbook/AlarmDates.h"
#include "addressbook/HiddenPassword.h"
#include "clock/AlarmMoments.h"
#include "exchange/VCard.h"
#include "game/GameRules.h"
#include "planner/WeekCheck.h"
#include "shell/Codepage.h"
#include "shell/Convert.h"
#include "shell/Metafile.h"
#include "shell/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    const QByteArray last = records.read(count);
    (void)FindLastName(records, count, UpperCase(FieldText(last, 0, kLastNameWidth)));
    (void)FindAlarmDate(records, count, TodayText(kNow));
    const QString tmpName = ScratchPath(QStringLiteral("Records.Tmp"));
    cRecordFile::remove(tmpName);
    cRecordFile tmp;
    if (!tmp.open(tmpName, kAddressRecordLength, cRecordFile::Durability::Scratch) ||
        !CopyAllBut(records, count, (count + 1) / 2, tmp))
        abort();
    if (tmp.sizeInBytes() != qint64(count - 1) * kAddressRecordLength)
        abort();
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
}

// Planner.Dat: the seven days, the reminders and the week check, moved on to today.
void ReadPlanner(const QByteArray& bytes)
{
    const QStringList fields = DecodeRecord(bytes, kPlannerFields);
    PlannerWeek week;
    for (size_t k = 0; k < week.days.size(); ++k)
        week.days[k] = ShownText(TrimBlanks(fields[qsizetype(k)]));
    (void)TrimBlanks(fields[7]);
    week.checkDate = TrimBlanks(fields[8]);
    week.checkDay = TrimBlanks(fields[9]);
    const WeekCheckResult result = CheckWeek(week, kNow.date());
    for (const QString& day : result.week.days)
        (void)StoredText(day);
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
// header is put in front when the input lacks one, so that most runs reach the records.
void ReadMetafile(const QByteArray& bytes)
{
    const QByteArray placeable = QByteArray::fromHex("d7cdc69a 0000 0000 0000 400b a005 a005 00000000 0000");
    const QByteArray file = bytes.startsWith(placeable.left(4)) ? bytes : placeable + bytes;
    const QImage image = MetafileImage(file);
    if (!image.isNull() && (image.width() > kMetafileSide || image.height() > kMetafileSide))
        abort();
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 9) {
    case 0: ReadText(FromCp1252(bytes.left(kLongestText))); break;
    case 1: ReadText(QString::fromUtf8(bytes.left(kLongestText))); break;
    case 2: ReadRecords(bytes); break;
    case 3: ReadHidden(bytes); break;
    case 4: ReadClock(bytes); break;
    case 5: ReadPlanner(bytes); break;
    case 6: ReadFootball(bytes); break;
    case 7: ReadMetafile(bytes); break;
    case 8: ReadVCardFile(bytes); break;
    }
    return 0;
}
