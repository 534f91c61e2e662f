/*
 * Paints the game's pictures: the stadium and the trophy as pixmaps scaled to a requested size,
 * and a die as twip-coordinate lines on a cPictureBox. DrawStadium and DrawTrophy place every
 * shape at a fraction of the width and height, so one routine serves any size. DrawDie clears its
 * box and redraws from scratch, building its thick strokes through WideLine.
 */
#include "GamePictures.h"

#include "shell/PictureBox.h"
#include "shell/Ui.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

QPixmap DrawStadium(QSize size)
{
    // A zero or negative size is raised to one pixel, so the painter always has a picture to draw
    // on.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    const double w = picture.width();
    const double h = picture.height();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Evening sky over the stands.
    QLinearGradient sky(0, 0, 0, h * 0.35);
    sky.setColorAt(0, QColor(40, 60, 120));
    sky.setColorAt(1, QColor(120, 150, 210));
    p.fillRect(QRectF(0, 0, w, h * 0.35), sky);
    // The stands with rows of spectators.
    p.fillRect(QRectF(0, h * 0.2, w, h * 0.3), QColor(90, 90, 100));
    // Rows alternate their start by four pixels, and x steps by eight, so int(x + row) % 4 stays
    // fixed along a row: row 0 starts at 3 and gives index 3, row 1 starts at 7 and gives 8 % 4 =
    // 0, so each row takes a single colour.
    for (int row = 0; row < 4; ++row)
        for (double x = 3 + (row % 2) * 4; x < w; x += 8) {
            static const QColor crowd[] = {Qt::red, Qt::white, Qt::yellow, QColor(60, 120, 255)};
            p.setPen(Qt::NoPen);
            p.setBrush(crowd[int(x + row) % 4]);
            p.drawEllipse(QPointF(x, h * 0.23 + row * h * 0.06), 2, 2);
        }
    // Floodlights on the roof.
    p.setBrush(QColor(255, 255, 200));
    // The pen is still NoPen from the crowd loop, so the lights get no outline; that holds only
    // when the picture is wider than three pixels, since narrower ones skip the loop.
    for (double x : {w * 0.1, w * 0.9})
        p.drawEllipse(QPointF(x, h * 0.08), 5, 4);
    // The pitch in stripes, with its lines.
    for (int stripe = 0; stripe < 10; ++stripe)
        p.fillRect(QRectF(w * stripe / 10, h * 0.5, w / 10 + 1, h * 0.5),
                   stripe % 2 ? QColor(40, 150, 40) : QColor(50, 170, 50));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(w * 0.03, h * 0.55, w * 0.94, h * 0.4));
    p.drawLine(QPointF(w / 2, h * 0.55), QPointF(w / 2, h * 0.95));
    p.drawEllipse(QPointF(w / 2, h * 0.75), h * 0.12, h * 0.12);
    p.drawRect(QRectF(w * 0.03, h * 0.65, w * 0.08, h * 0.2));
    p.drawRect(QRectF(w * 0.89, h * 0.65, w * 0.08, h * 0.2));
    return picture;
}

QPixmap DrawTrophy(QSize size)
{
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    // The background is filled first because the cup and base cover only part of the picture,
    // unlike the stadium, whose bands fill it from top to bottom.
    picture.fill(QColor(0xC0, 0xC0, 0xC0));
    const double w = picture.width();
    const double h = picture.height();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(230, 180, 30);
    const QColor shade(170, 120, 10);
    p.setPen(QPen(shade, 2));
    p.setBrush(gold);
    // The cup.
    QPainterPath cup;
    cup.moveTo(w * 0.2, h * 0.1);
    cup.lineTo(w * 0.8, h * 0.1);
    cup.cubicTo(w * 0.8, h * 0.45, w * 0.62, h * 0.55, w * 0.55, h * 0.58);
    cup.lineTo(w * 0.45, h * 0.58);
    cup.cubicTo(w * 0.38, h * 0.55, w * 0.2, h * 0.45, w * 0.2, h * 0.1);
    p.drawPath(cup);
    // The handles.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, w * 0.04));
    // Qt angles are in sixteenths of a degree, counted anticlockwise from three o'clock: the left
    // handle sweeps 180 degrees from the top through the left side, the right one from the bottom
    // through the right side.
    p.drawArc(QRectF(w * 0.06, h * 0.14, w * 0.22, h * 0.2), 90 * 16, 180 * 16);
    p.drawArc(QRectF(w * 0.72, h * 0.14, w * 0.22, h * 0.2), 270 * 16, 180 * 16);
    // The stem and the base.
    p.setPen(QPen(shade, 2));
    p.setBrush(gold);
    p.drawRect(QRectF(w * 0.45, h * 0.58, w * 0.1, h * 0.15));
    p.drawRect(QRectF(w * 0.3, h * 0.73, w * 0.4, h * 0.07));
    p.setBrush(QColor(90, 50, 20));
    p.drawRect(QRectF(w * 0.22, h * 0.8, w * 0.56, h * 0.12));
    return picture;
}

namespace {
// A line several pixels wide, as parallel one-pixel lines (the picture box draws thin lines).
void WideLine(cPictureBox& die, double x1, double y1, double x2, double y2, int pixels)
{
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    for (int i = 0; i < pixels; ++i) {
        // Integer halving makes the offsets lean one way: for 4 pixels they are -2, -1, 0 and 1
        // pixels. Steep lines are shifted sideways and flat ones up or down, so the copies widen
        // the line across its direction.
        const double d = (i - pixels / 2) * double(kTwipsPerPixel);
        if (steep)
            die.Line(x1 + d, y1, x2 + d, y2);
        else
            die.Line(x1, y1 + d, x2, y2 + d);
    }
}
} // namespace

void DrawDie(cPictureBox& die, bool strokesTopLeft)
{
    // Clearing first lets the die be redrawn without the previous strokes still showing.
    die.Cls();
    // The front square, the back square and the four corner joins (the tenth and twelfth edges
    // are drawn wider, as the shading of the cube).
    const double front[] = {0, 0, 720, 840};
    const double back[] = {240, 360, 960, 1080};
    for (const double* sq : {front, back}) {
        die.Line(sq[0], sq[1], sq[2], sq[1]);
        die.Line(sq[2], sq[1], sq[2], sq[3]);
        die.Line(sq[2], sq[3], sq[0], sq[3]);
        die.Line(sq[0], sq[3], sq[0], sq[1]);
    }
    die.Line(0, 0, 240, 360);
    die.Line(720, 0, 960, 360);
    WideLine(die, 0, 840, 240, 1080, 4);
    WideLine(die, 720, 840, 960, 1080, 2);
    // Two thick strokes at opposite corners, for decoration.
    if (strokesTopLeft) {
        // Both strokes are horizontal, so WideLine thickens them vertically.
        WideLine(die, 0, 60, 200, 60, 14);
        WideLine(die, 760, 1020, 960, 1020, 18);
    } else {
        WideLine(die, 760, 60, 960, 60, 25);
        WideLine(die, 0, 1020, 200, 1020, 16);
    }
}
