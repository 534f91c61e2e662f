#pragma once
// Small Windows metafiles written record by record, for the tests of the metafile reader.

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <initializer_list>

namespace metafile {
inline void Put16(QByteArray& bytes, int value)
{
    const quint16 v = qToLittleEndian(quint16(value));
    bytes.append(reinterpret_cast<const char*>(&v), 2);
}
inline void Put32(QByteArray& bytes, quint32 value)
{
    const quint32 v = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&v), 4);
}
// One record: its size in 16-bit words, its function number and its 16-bit parameters.
inline QByteArray Record(int function, std::initializer_list<int> words)
{
    QByteArray record;
    Put32(record, quint32(3 + words.size()));
    Put16(record, function);
    for (int w : words)
        Put16(record, w);
    return record;
}

// One record whose parameters are given as bytes (padded to whole words).
inline QByteArray RecordOf(int function, QByteArray parameters)
{
    if (parameters.size() % 2)
        parameters.append('\0');
    QByteArray record;
    Put32(record, quint32(3 + parameters.size() / 2));
    Put16(record, function);
    return record + parameters;
}

// A placeable metafile, 2 by 1 inches, of the given records and the end record.
inline QByteArray Placeable(QByteArray records)
{
    records += Record(0x0000, {}); // end of file
    quint32 longest = 0;
    for (qsizetype at = 0; at < records.size(); at += 2 * qFromLittleEndian<quint32>(records.constData() + at))
        longest = std::max(longest, qFromLittleEndian<quint32>(records.constData() + at));

    QByteArray plain;
    Put16(plain, 1);    // in memory
    Put16(plain, 9);    // header size in words
    Put16(plain, 0x0300);
    Put32(plain, quint32((18 + records.size()) / 2));
    Put16(plain, 4);    // objects at most at once
    Put32(plain, longest); // longest record, in words
    Put16(plain, 0);

    QByteArray placeable;
    Put32(placeable, 0x9AC6CDD7);
    for (int w : {0, 0, 0, 2880, 1440, 1440, 0, 0}) // handle, box, units per inch, reserved
        Put16(placeable, w);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    Put16(placeable, checksum);
    return placeable + plain + records;
}

// A red rectangle with a black border that nearly fills the picture, then the records given.
inline QByteArray RedRectangleWith(const QByteArray& more)
{
    QByteArray records;
    records += Record(0x020B, {0, 0});        // window origin
    records += Record(0x020C, {1440, 2880});  // window extent, height then width
    records += Record(0x02FC, {0, 0x00FF, 0, 0}); // solid brush, colour 0x000000FF (red)
    records += Record(0x012D, {0});           // select it
    records += Record(0x041B, {1400, 2840, 40, 40}); // rectangle: bottom, right, top, left
    return Placeable(records + more);
}

// A placeable metafile, 2 by 1 inches, of a red rectangle with a black border that nearly fills it.
inline QByteArray RedRectangle() { return RedRectangleWith({}); }

// A text record: the characters as they are, at a point in the picture's units.
inline QByteArray Text(const QByteArray& characters, int x = 100, int y = 700)
{
    QByteArray parameters;
    Put16(parameters, int(characters.size()));
    parameters += characters;
    if (parameters.size() % 2)
        parameters.append('\0');
    Put16(parameters, y);
    Put16(parameters, x);
    return RecordOf(0x0521, parameters); // TEXTOUT
}

// A bitmap of 2 by 2 green pixels stretched over the red rectangle, its header declaring the given
// size (12 is the old header, 40 the usual one; libwmf loops for ever on any other below 40).
inline QByteArray GreenBitmap(quint32 headerBytes)
{
    QByteArray dib;
    Put32(dib, headerBytes);
    if (headerBytes == 12) {
        for (int w : {2, 2, 1, 24}) // width, height, planes, bits per pixel
            Put16(dib, w);
    } else {
        Put32(dib, 2);
        Put32(dib, 2);
        Put16(dib, 1);
        Put16(dib, 24);
        dib += QByteArray(24, '\0'); // no compression, sizes, resolutions, colours
        dib += QByteArray(std::max(0, int(headerBytes) - int(dib.size())), '\0');
    }
    for (int row = 0; row < 2; ++row)
        dib += QByteArray::fromHex("00ff00 00ff00 0000"); // blue, green, red; rows padded to 4 bytes

    QByteArray parameters;
    Put32(parameters, 0x00CC0020); // copy the source
    // colour use, source height, width, top, left, destination height, width, top, left
    for (int w : {0, 2, 2, 0, 0, 1360, 2800, 40, 40})
        Put16(parameters, w);
    return RecordOf(0x0F43, parameters + dib); // STRETCHDIB
}
} // namespace metafile
