#pragma once
// Small Windows metafiles written record by record, for the tests of the metafile reader.

#include <QByteArray>
#include <QtEndian>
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

// A placeable metafile, 2 by 1 inches, of a red rectangle with a black border that nearly fills it.
inline QByteArray RedRectangle()
{
    QByteArray records;
    records += Record(0x020B, {0, 0});        // window origin
    records += Record(0x020C, {1440, 2880});  // window extent, height then width
    records += Record(0x02FC, {0, 0x00FF, 0, 0}); // solid brush, colour 0x000000FF (red)
    records += Record(0x012D, {0});           // select it
    records += Record(0x041B, {1400, 2840, 40, 40}); // rectangle: bottom, right, top, left
    records += Record(0x0000, {});            // end of file

    QByteArray plain;
    Put16(plain, 1);    // in memory
    Put16(plain, 9);    // header size in words
    Put16(plain, 0x0300);
    Put32(plain, quint32((18 + records.size()) / 2));
    Put16(plain, 1);    // objects
    Put32(plain, 7);    // longest record, in words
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
} // namespace metafile
