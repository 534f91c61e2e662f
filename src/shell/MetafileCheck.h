#pragma once
// What is checked of a Windows metafile's bytes before anything plays it: its headers, that every
// record lies inside the file up to the end record, and the header of every bitmap a record
// carries. A metafile that passes can still be damaged in ways only playing it shows; that is why
// it is played in a process of its own (see Metafile.h).

#include <QByteArray>

// Files larger than this are not read as metafiles: no picture for an envelope comes near it.
constexpr qint64 kLargestMetafile = 16 * 1024 * 1024;

// True when the bytes start as a metafile does: with the placeable header's key, or with the
// plain header of a metafile.
bool IsMetafile(const QByteArray& head);

// True when the whole metafile passes the checks above.
bool MetafileSound(const QByteArray& bytes);

// The player's exit status for bytes it cannot play (it ends with 0 and the SVG otherwise).
constexpr int kMetafileNotPlayable = 2;
