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

// True when `dib` starts with a bitmap header a reader can take: the old 12-byte header, or one
// of 40 bytes or more that the bytes hold whole, with one plane and a depth bitmaps have. A
// metafile's bitmap records carry such a header without the file's 14 bytes in front, and libwmf
// loops for ever on a header size below 40 other than 12, so metafiles are checked before they
// are played.
bool DibHeaderSound(const QByteArray& dib);
