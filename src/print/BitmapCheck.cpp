/*
 * Checks bitmap headers before they are loaded or played. BitmapCutShort compares the file header
 * and, for uncompressed rows, the info header with the file's length. DibHeaderSound checks a bare
 * header's size, planes and depth. Every field is read little-endian at a fixed offset.
 */
#include "BitmapCheck.h"

#include <QtEndian>
#include <algorithm>
#include <iterator>

namespace {
// Reads a little-endian T at offset; each caller checks the byte count before reading.
template <class T> T At(const QByteArray& bytes, int offset) { return qFromLittleEndian<T>(bytes.constData() + offset); }
} // namespace

bool BitmapCutShort(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < 14 || !head.startsWith("BM"))
        return false;
    const quint32 declaredSize = At<quint32>(head, 2); // some writers leave it 0
    const quint32 pixelsAt = At<quint32>(head, 10);
    // The file is too short if the size it declares is larger, or if its pixels would start at or
    // past its end.
    if (declaredSize > fileSize || pixelsAt >= fileSize)
        return true;
    // Uncompressed rows (plain or with colour masks) have a size that follows from the header.
    if (head.size() < kBitmapHeadBytes || At<quint32>(head, 14) < 40)
        return false;
    const qint64 width = At<qint32>(head, 18);
    const qint64 height = At<qint32>(head, 22);
    const qint64 bitsPerPixel = At<quint16>(head, 28);
    const quint32 compression = At<quint32>(head, 30);
    if ((compression != 0 && compression != 3) || width <= 0 || bitsPerPixel == 0)
        return false;
    // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 × 4 = 32 bytes.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // A negative height stores its rows top-down and has as many rows.
    const qint64 rows = height < 0 ? -height : height;
    // For example, 100 rows of 32 bytes need 3200 bytes after pixelsAt.
    return rows > (fileSize - qint64(pixelsAt)) / rowBytes;
}

bool DibHeaderSound(const QByteArray& dib)
{
    if (dib.size() < 4)
        return false;
    const quint32 headerBytes = At<quint32>(dib, 0);
    int planesAt = 0;
    // The planes field follows the width and height: at 8 in the 12-byte header, at 12 in the
    // larger ones.
    if (headerBytes == 12 && dib.size() >= 12)
        planesAt = 8;
    else if (headerBytes >= 40 && headerBytes <= quint32(dib.size()))
        planesAt = 12;
    else
        return false;
    const quint16 planes = At<quint16>(dib, planesAt);
    const quint16 bitsPerPixel = At<quint16>(dib, planesAt + 2);
    constexpr quint16 kDepths[] = {1, 4, 8, 16, 24, 32};
    return planes == 1 && std::find(std::begin(kDepths), std::end(kDepths), bitsPerPixel) != std::end(kDepths);
}
