/*
 * Draws each picture with antialiasing on a transparent 64-pixel square from Blank, so none needs
 * a file on disk.
 */
#include "BookPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSize = 64;

QPixmap Blank()
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    return picture;
}

void RuledLines(QPainter& p, int left, int right, int top, int bottom)
{
    p.setPen(QPen(QColor(90, 120, 200), 2));
    for (int y = top; y <= bottom; y += 8)
        p.drawLine(left, y, right, y);
}
} // namespace

QPixmap ClosedNotepadPicture()
{
    QPixmap picture = Blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(10, 6, 44, 54, 4, 4);
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(18, 16, 28, 16);
    p.setPen(QPen(Qt::black, 2));
    // Five rings along the cover's top edge, centred at y 6 and at x 16, 24, 32, 40 and 48.
    for (int x = 16; x <= 48; x += 8)
        p.drawEllipse(QPoint(x, 6), 2, 3);
    return picture;
}

QPixmap OpenNotepadPicture()
{
    QPixmap picture = Blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 27, 48);
    p.drawRect(33, 10, 27, 48);
    RuledLines(p, 8, 27, 20, 52);
    RuledLines(p, 37, 56, 20, 52);
    // The pencil is one thick, round-capped yellow stroke drawn across the right page.
    QPainterPath pencil;
    pencil.moveTo(40, 44);
    pencil.lineTo(58, 26);
    p.setPen(QPen(QColor(230, 170, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(pencil);
    return picture;
}

QPixmap AddressCardPicture()
{
    QPixmap picture = Blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 220));
    p.drawRoundedRect(3, 12, 58, 40, 4, 4);
    p.setBrush(QColor(60, 110, 180));
    p.drawEllipse(10, 20, 14, 14);
    // The chord spans the upper half of its ellipse (0 to 180 degrees, which Qt counts in
    // sixteenths), giving shoulders below the head drawn just above.
    p.drawChord(6, 34, 22, 20, 0, 180 * 16);
    RuledLines(p, 32, 54, 24, 44);
    return picture;
}
