#include "BitmapCheck.h"

#include <QtEndian>

namespace {
template <class T> T At(const QByteArray& bytes, int offset) { return qFromLittleEndian<T>(bytes.constData() + offset); }
} // namespace

bool BitmapCutShort(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < 14 || !head.startsWith("BM"))
        return false;
    const quint32 declaredSize = At<quint32>(head, 2); // some writers leave it 0
    const quint32 pixelsAt = At<quint32>(head, 10);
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
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const qint64 rows = height < 0 ? -height : height;
    return rows > (fileSize - qint64(pixelsAt)) / rowBytes;
}
