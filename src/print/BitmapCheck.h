#pragma once
// Qt reads a bitmap file that was cut off inside its rows of pixels as if it were whole, and shows
// whatever memory held where the missing rows should be. The print window checks a bitmap's own
// header against the file's length before loading it, so that such a file is reported as
// damaged instead.

#include <QByteArray>

// The number of leading bytes BitmapCutShort looks at.
constexpr int kBitmapHeadBytes = 54;

// True when `head` (the first bytes of a file of `fileSize` bytes) is the header of a bitmap that
// promises more bytes than the file holds. Anything that is not a bitmap header gives false.
bool BitmapCutShort(const QByteArray& head, qint64 fileSize);
