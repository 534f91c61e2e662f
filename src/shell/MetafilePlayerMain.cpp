// The metafile player's program: the metafile on standard input, the SVG on standard output.
// Exit status 0 with the SVG, kMetafileNotPlayable when the bytes cannot be played; anything else
// is a fault of the player.
//
// The player never calls setlocale: the C library stays in the C locale, so libwmf writes the
// SVG's numbers with a decimal point whatever the user's settings.

#include "shell/MetafilePlayer.h"

#include <cstdlib>
#include <unistd.h>

namespace {
// Up to one byte more than the largest metafile, so that a larger input is seen as such.
QByteArray ReadInput()
{
    QByteArray bytes;
    char chunk[65536];
    while (bytes.size() <= kLargestMetafile) {
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0)
            return {};
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    return bytes;
}

bool WriteAll(const QByteArray& bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t put = write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (put <= 0)
            return false;
        written += put;
    }
    return true;
}
} // namespace

int main()
{
    const QByteArray svg = MetafileSvg(ReadInput());
    if (svg.isEmpty())
        return kMetafileNotPlayable;
    return WriteAll(svg) ? 0 : EXIT_FAILURE;
}
