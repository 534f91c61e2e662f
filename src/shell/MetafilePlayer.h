#pragma once
// The metafile player, a program of its own beside the main one (MetafilePlayerMain.cpp): it reads
// a Windows metafile on its standard input, checks it (MetafileCheck), lets libwmf play it into
// SVG and writes the SVG on its standard output. libwmf is not safe against hostile files (a
// bitmap header can make it loop for ever, a damaged record read past its buffers), so it never
// runs inside the program: the program starts the player with limits on its memory and processor
// time and kills it at a deadline (see Metafile.cpp).

#include "MetafileCheck.h"

#include <QByteArray>

// The metafile played into SVG, every text escaped; empty when the checks refuse it or libwmf
// finds it damaged.
QByteArray MetafileSvg(const QByteArray& bytes);
