#include "AddressRecord.h"

#include "shell/Codepage.h"
#include "shell/Convert.h"

#include <algorithm>
#include <limits>

QByteArray AddressRecord::Encode() const
{
    QByteArray out(kAddressRecordLength, Qt::Uninitialized);
    EncodeInto(out.data());
    return out;
}

void AddressRecord::EncodeInto(char* out) const
{
    const QStringView fields[] = {LastName, FirstName, Address1, Address2, State, Zip, PhoneNumber, Comments, AlarmDate};
    EncodeRecord(fields, kAddressWidths, out);
}

AddressRecord AddressRecord::Decode(const QByteArray& bytes)
{
    const QStringList f = DecodeRecord(bytes, kAddressWidths);
    return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
}

int RecordCountForLength(qint64 bytes)
{
    const qint64 count = RoundHalfEven(double(bytes) / kAddressRecordLength);
    return int(std::clamp<qint64>(count, 1, std::numeric_limits<int>::max()));
}

Result<void> FitsABook(qint64 bytes)
{
    if (RecordCountForLength(bytes) <= kMostRecords)
        return {};
    return Failure{QStringLiteral("it holds %1 bytes, more than the %2 records of %3 bytes that an address book can have")
                       .arg(bytes)
                       .arg(kMostRecords)
                       .arg(kAddressRecordLength)};
}

QString RecordNumberText(int current, int count)
{
    return SignedText(current) + QStringLiteral(" / ") + SignedText(count);
}

QString FieldText(QByteArrayView record, int offset, int width)
{
    QByteArray field = record.sliced(offset, width).toByteArray();
    field.replace('\0', QByteArray());
    return TrimBlanks(FromCp1252(field));
}

namespace {
// The length FieldText would give, without making the text: most records of a search are told
// apart by this alone.
qsizetype TrimmedLength(QByteArrayView field)
{
    auto padding = [](char c) { return c == ' ' || c == '\0'; };
    qsizetype first = 0;
    qsizetype last = field.size();
    while (first < last && padding(field[first]))
        ++first;
    while (last > first && padding(field[last - 1]))
        --last;
    return last - first - std::count(field.begin() + first, field.begin() + last, '\0');
}
} // namespace

int FindLastName(const cRecordFile& file, int count, const QString& upperAnswer)
{
    return FindRecord(file, count, [&](QByteArrayView record) {
        // One byte a character, and capitals keep the length: a name of another length never matches.
        if (TrimmedLength(record.sliced(0, kLastNameWidth)) != upperAnswer.size())
            return false;
        return UpperCase(FieldText(record, 0, kLastNameWidth)) == upperAnswer;
    });
}

int FindAlarmDate(const cRecordFile& file, int count, const QString& todayText, const BetweenReads& between)
{
    return FindRecord(
        file, count,
        [&](QByteArrayView record) {
            if (TrimmedLength(record.sliced(kAlarmDateOffset, kAlarmDateWidth)) != todayText.size())
                return false;
            return FieldText(record, kAlarmDateOffset, kAlarmDateWidth) == todayText;
        },
        between);
}

Result<void> CopyAllBut(const cRecordFile& source, int count, int skip, cRecordFile& target)
{
    const int length = source.recordLength();
    qint64 written = 0;
    for (qint64 first = 1; first <= count; first += kRecordsPerRead) {
        const int n = int(std::min<qint64>(kRecordsPerRead, count - first + 1));
        Result<QByteArray> block = source.read(first, n);
        if (!block)
            return Failure{QStringLiteral("%1 cannot be read: %2").arg(source.name(), block.failure().text)};
        if (skip >= first && skip < first + n)
            block->remove((skip - first) * length, length);
        if (block->isEmpty())
            continue;
        if (Result<void> put = target.write(written + 1, *block); !put)
            return Failure{QStringLiteral("%1 cannot be written: %2").arg(target.name(), put.failure().text)};
        written += block->size() / length;
    }
    return {};
}

Result<void> DeleteRecordFromFile(const cRecordFile& file, int count, int skip, const QString& tmpName)
{
    // The book may be kept elsewhere and linked in: the scratch file is made beside the book itself,
    // so that it can take the book's place.
    const Result<QString> place = file.place();
    if (!place)
        return Failure{QStringLiteral("%1 cannot be replaced: %2").arg(file.name(), place.failure().text)};
    const QString tmpPath = cRecordFile::beside(*place, tmpName);
    Result<void> deleted;
    {
        cRecordFile tmp;
        // Built whole and made durable by the rename below: no journal needed while writing it.
        // Whatever stood under its name before is gone: a scratch file is always created afresh.
        // A record that cannot be read is not copied as blank: the book would lose it.
        if (Result<void> created = tmp.open(tmpPath, file.recordLength(), cRecordFile::Durability::Scratch); !created)
            deleted = Failure{QStringLiteral("%1 cannot be created: %2").arg(tmpPath, created.failure().text)};
        else
            deleted = CopyAllBut(file, count, skip, tmp);
    }
    if (deleted) {
        if (Result<void> replaced = cRecordFile::replace(tmpPath, file.name()); !replaced)
            deleted = Failure{QStringLiteral("%1 cannot take the place of %2: %3")
                                  .arg(tmpPath, file.name(), replaced.failure().text)};
    }
    if (!deleted) // what is left of the scratch file goes; should it stay, its next use removes it
        static_cast<void>(cRecordFile::remove(tmpPath));
    return deleted;
}

QString NotesForBox(const QString& stored)
{
    QString text = stored;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString NotesForFile(const QString& boxText)
{
    QString text = boxText;
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString NotesForFile(const QString& boxText, const NotesAsRead& read)
{
    return boxText == read.shown ? read.stored : NotesForFile(boxText);
}
