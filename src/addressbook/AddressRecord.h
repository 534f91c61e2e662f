#pragma once
// The address record of Records.Dat and the work on the file that needs no window: the record
// count, the record number display, the walks over all records (the last-name and alarm-date
// searches, the copy of Delete) and the lines of an address on an envelope.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "shell/RecordFile.h"

inline constexpr int kAddressWidths[] = {60, 60, 100, 100, 25, 10, 25, 2500, 25};
inline constexpr int kAddressRecordLength = 2905;
inline constexpr int kAlarmDateOffset = 2880;
inline constexpr int kAlarmDateWidth = 25;
inline constexpr int kLastNameWidth = 60;
inline constexpr int kCommentsWidth = kAddressWidths[7];
// The walks over all records count with a signed 16-bit counter: a book holds no more records.
inline constexpr int kMostRecords = 32767;

struct AddressRecord {
    QString LastName;
    QString FirstName;
    QString Address1;
    QString Address2;
    QString State;
    QString Zip;
    QString PhoneNumber;
    QString Comments; // line breaks as carriage return and line feed
    QString AlarmDate;

    QByteArray Encode() const;
    // The same into `out`, which has room for kAddressRecordLength bytes.
    void EncodeInto(char* out) const;
    // The fields as stored: zero bytes dropped, blanks kept.
    static AddressRecord Decode(const QByteArray& bytes);
};

// The number of records in a file of that many bytes: a trailing part of more than half a record
// counts as one, and an empty file still has its one (blank) record.
int RecordCountForLength(qint64 bytes);
// Whether a Records.Dat of that many bytes can be an address book: no book this program writes
// holds more than kMostRecords records, and reading a bigger file would only hold the program up.
// The failure says why, for the user.
Result<void> FitsABook(qint64 bytes);
// " 3 /  10" for record 3 of 10.
QString RecordNumberText(int current, int count);

// The text of a field of a stored record: zero bytes dropped, blanks trimmed.
QString FieldText(QByteArrayView record, int offset, int width);

// How many records one read takes in: big reads keep the walks near the speed of the disk cache.
inline constexpr int kRecordsPerRead = 256;

// Called between two reads of a walk; false stops the walk, which then finds nothing.
using BetweenReads = std::function<bool()>;

// Looks at records 1 to count in order, reading many at a time; the first for which matches(bytes)
// is true is the one found. 0 when none matches, or when `between` stopped the walk. A block that
// cannot be read reads as blank records and the walk goes on: the caller tells of it (wasRead).
template <class Match> int FindRecord(const cRecordFile& file, int count, Match matches, const BetweenReads& between = {})
{
    const int length = file.recordLength();
    QByteArray block;
    for (qint64 first = 1; first <= count; first += kRecordsPerRead) {
        if (first > 1 && between && !between())
            return 0;
        const int n = int(std::min<qint64>(kRecordsPerRead, count - first + 1));
        static_cast<void>(file.read(first, n, block));
        for (int k = 0; k < n; ++k)
            if (matches(QByteArrayView(block).sliced(qsizetype(k) * length, length)))
                return int(first + k);
    }
    return 0;
}

// The first record whose last name, trimmed and in capitals, equals the answer (already in
// capitals, not trimmed); 0 when none.
int FindLastName(const cRecordFile& file, int count, const QString& upperAnswer);
// The first record whose alarm date, trimmed, equals the today text; 0 when none, or when
// `between` stopped the walk.
int FindAlarmDate(const cRecordFile& file, int count, const QString& todayText, const BetweenReads& between = {});

// Writes every record of 1 to count but `skip` into `target` from its record 1 on, in big blocks;
// it fails when a write fails or a read of `source` does, saying which file it was.
Result<void> CopyAllBut(const cRecordFile& source, int count, int skip, cRecordFile& target);

// Rewrites the records file without record `skip`: the records go into `tmpName` beside it (beside
// the file a link of the user's leads to), which then takes the file's place in one atomic rename,
// so that a complete file exists at every instant. A file of several names (hard links) is not
// rewritten: the new file would split from them. On failure the file is untouched, `tmpName` is
// gone and the failure says what went wrong.
// The caller reopens the file after success: the open one still shows the old contents.
Result<void> DeleteRecordFromFile(const cRecordFile& file, int count, int skip, const QString& tmpName);

// The six address texts as the address book shows them, untrimmed.
struct AddressTexts {
    QString firstName;
    QString lastName;
    QString address1;
    QString address2;
    QString state;
    QString zip;
};

// Notes are kept in the files with carriage return and line feed between lines; the notes boxes
// break lines with a line feed alone.
QString NotesForBox(const QString& stored);
QString NotesForFile(const QString& boxText);

// Notes as read from the file and as the box then showed them. A notes box knows only one kind of
// line break, so notes written elsewhere with a lone CR or a lone LF would come back with CR LF;
// notes the user leaves alone are therefore written back exactly as they were read.
struct NotesAsRead {
    QString stored;
    QString shown;
};
QString NotesForFile(const QString& boxText, const NotesAsRead& read);
