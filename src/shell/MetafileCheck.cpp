#include "MetafileCheck.h"

#include "print/BitmapCheck.h"

#include <QtEndian>

namespace {
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeaderBytes = 22;
constexpr int kPlainHeaderBytes = 18;
constexpr int kRecordHeadBytes = 6; // the size in words, then the function

template <class T> T At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Where the plain header starts: after the placeable header when there is one.
qsizetype PlainHeaderAt(const QByteArray& bytes)
{
    return bytes.size() >= 4 && At<quint32>(bytes, 0) == kPlaceableKey ? kPlaceableHeaderBytes : 0;
}

bool HasPlainHeader(const QByteArray& bytes, qsizetype at)
{
    if (bytes.size() < at + kPlainHeaderBytes)
        return false;
    const quint16 type = At<quint16>(bytes, at);          // 1 in memory, 2 on disk
    const quint16 headerWords = At<quint16>(bytes, at + 2); // always 9
    const quint16 version = At<quint16>(bytes, at + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

// The records that carry a bitmap, with the number of parameter words in front of it. The two
// blits carry none when the record is only as long as their parameters (the function's high byte
// plus the record's head, in words).
struct BitmapRecord {
    quint16 function;
    int wordsBefore;
    bool mayOmit;
};
constexpr BitmapRecord kBitmapRecords[] = {
    {0x0940, 8, true},   // DIBBITBLT
    {0x0B41, 10, true},  // DIBSTRETCHBLT
    {0x0F43, 11, false}, // STRETCHDIB
    {0x0D33, 9, false},  // SETDIBTODEV
    {0x0142, 2, false},  // DIBCREATEPATTERNBRUSH
};

// False when the record carries a bitmap whose header a player cannot take.
bool BitmapOfRecordSound(const QByteArray& bytes, qsizetype at, quint32 words, quint16 function)
{
    for (const BitmapRecord& kind : kBitmapRecords) {
        if (kind.function != function)
            continue;
        if (kind.mayOmit && words == quint32(function >> 8) + 3)
            return true;
        const qsizetype dibAt = at + kRecordHeadBytes + 2 * kind.wordsBefore;
        const qsizetype end = at + 2 * qsizetype(words);
        return dibAt < end && DibHeaderSound(QByteArray::fromRawData(bytes.constData() + dibAt, end - dibAt));
    }
    return true;
}
} // namespace

bool IsMetafile(const QByteArray& head) { return HasPlainHeader(head, PlainHeaderAt(head)); }

bool MetafileSound(const QByteArray& bytes)
{
    if (bytes.size() > kLargestMetafile || !IsMetafile(bytes))
        return false;
    // The longest record, as the header gives it in words, must fit in the file.
    const qsizetype plain = PlainHeaderAt(bytes);
    const quint32 longestRecordWords = At<quint32>(bytes, plain + 12);
    if (longestRecordWords < 3 || qint64(longestRecordWords) * 2 > bytes.size() - plain)
        return false;
    // Every record lies inside the file, up to the end record.
    qsizetype at = plain + kPlainHeaderBytes;
    while (at + kRecordHeadBytes <= bytes.size()) {
        const quint32 words = At<quint32>(bytes, at);
        const quint16 function = At<quint16>(bytes, at + 4);
        if (words < 3 || qint64(words) * 2 > bytes.size() - at)
            return false;
        if (function == 0)
            return true;
        if (!BitmapOfRecordSound(bytes, at, words, function))
            return false;
        at += 2 * qsizetype(words);
    }
    return false;
}
