#pragma once
// Windows metafiles (.wmf), which Qt has no reader for. libwmf plays the metafile's records into
// SVG and Qt's SVG module draws that onto an image. Bytes that are no metafile, or a metafile that
// is damaged, give no image, never a crash.

#include <QByteArray>
#include <QImage>

// Files larger than this are not read as metafiles: no picture for an envelope comes near it.
constexpr qint64 kLargestMetafile = 16 * 1024 * 1024;

// True when the bytes start as a metafile does: with the placeable header's key, or with the
// plain header of a metafile.
bool IsMetafile(const QByteArray& head);

// The metafile's picture on a transparent ground, in the metafile's own proportions, its longer
// side kMetafileSide pixels; a null image when the bytes cannot be played as a metafile.
constexpr int kMetafileSide = 1024;
QImage MetafileImage(const QByteArray& bytes);
