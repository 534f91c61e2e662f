// Loading a typical metafile (a clip-art drawing of shapes, a few texts and a small bitmap) the way
// the print window's Browse does, through the metafile player in a process of its own, beside the
// baseline of the same run: libwmf playing it in the program's own process and Qt drawing the SVG,
// as the program did before the player.
//
//   bench_metafile [runs]

#include "BenchSupport.h"
#include "shell/Metafile.h"
#include "shell/MetafilePlayer.h"
#include "../tests/support/Metafiles.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace {
double Milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Forty coloured polygons, six lines of text and a 64 by 64 bitmap over the red rectangle.
QByteArray TypicalDrawing()
{
    using namespace metafile;
    QByteArray records;
    for (int shape = 0; shape < 40; ++shape) {
        records += Record(0x02FC, {0, (shape * 37) & 0xFF, (shape * 91) & 0xFF, 0}); // a solid brush
        records += Record(0x012D, {1});
        const int x = 60 + (shape % 10) * 270, y = 60 + (shape / 10) * 330;
        records += Record(0x0324, {5, x, y, x + 200, y, x + 240, y + 150, x + 100, y + 280, x - 20, y + 150}); // polygon
        records += Record(0x01F0, {1}); // delete the brush
    }
    for (int line = 0; line < 6; ++line)
        records += Text("Tolva PIM, a line of text " + QByteArray::number(line), 200, 150 + line * 200);
    QByteArray dib;
    Put32(dib, 40);
    Put32(dib, 64);
    Put32(dib, 64);
    Put16(dib, 1);
    Put16(dib, 24);
    dib += QByteArray(24, '\0');
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            dib += QByteArray::fromHex(column % 2 ? "00ff00" : "ff0000");
    QByteArray parameters;
    Put32(parameters, 0x00CC0020);
    for (int w : {0, 64, 64, 0, 0, 400, 400, 900, 2300})
        Put16(parameters, w);
    records += RecordOf(0x0F43, parameters + dib);
    return RedRectangleWith(records);
}
} // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    SetMetafilePlayer(QStringLiteral(TOLVA_METAFILE_PLAYER));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const QByteArray drawing = TypicalDrawing();

    std::vector<double> inProcess, player, playerStart;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QImage here = SvgPicture(MetafileSvg(drawing));
        inProcess.push_back(Milliseconds(timer));

        timer.restart();
        const QImage there = MetafileImage(drawing);
        player.push_back(Milliseconds(timer));

        timer.restart();
        (void)PlayMetafile(QByteArray()); // the player started and refusing at once: its start-up alone
        playerStart.push_back(Milliseconds(timer));
        if (here.isNull() || here != there) {
            std::fprintf(stderr, "the drawing did not load alike in both ways\n");
            return 1;
        }
    }
    const double baseline = Median(inProcess);
    std::printf("metafile of %lld bytes, baseline (played in the program's process): %.2f ms\n",
                static_cast<long long>(drawing.size()), baseline);
    std::printf("  through the player:     %.2fx the baseline\n", Median(player) / baseline);
    std::printf("  the player's start-up:  %.2fx the baseline\n", Median(playerStart) / baseline);
    return 0;
}
