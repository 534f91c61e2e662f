#include "BirdPictures.h"

#include "shell/Palette.h"

#include <QPainter>
#include <QPolygon>
#include <cstdlib>

namespace {

QColor Colour(int paletteIndex) { return ToQColor(PaletteColour(paletteIndex)); }

enum Pal { Black = 0, Blue = 1, Brown = 6, Grey = 8, LightBlue = 9, LightRed = 12, Yellow = 14, White = 15 };

QImage Blank()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Where a foot stands against its hip (pixels forward) and how far it is lifted off the ground.
struct Foot {
    int reach;
    int lift;
};

// Two legs from the hips down to the feet, each foot pointing forward.
void DrawLegs(QPainter& p, int hipY, int groundY, Foot back, Foot front, int colour)
{
    p.setPen(QPen(Colour(colour), 1));
    const struct {
        int hipX;
        Foot foot;
    } legs[2] = {{14, back}, {17, front}};
    for (const auto& leg : legs) {
        const int footX = leg.hipX + leg.foot.reach;
        const int footY = groundY - leg.foot.lift;
        p.drawLine(leg.hipX, hipY, footX, footY);
        p.drawLine(footX, footY, footX + 2, footY);
    }
}

} // namespace

QImage WalkingBird(int pose)
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Poses 1 to 5 carry each foot back along the ground and lift it forward again, the two legs
    // half a stride apart; the head dips while the legs are far apart.
    constexpr Foot stride[5] = {{3, 0}, {1, 0}, {-1, 0}, {-3, 0}, {0, 2}};
    const bool resting = pose <= 0 || pose >= kWalkingPoses;
    const Foot front = resting ? Foot{0, 0} : stride[pose - 1];
    const Foot back = resting ? Foot{0, 0} : stride[(pose - 1 + 2) % 5];
    const int nod = std::abs(front.reach - back.reach) >= 4 ? 1 : 0;

    DrawLegs(p, 21, 30, back, front, Brown);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour(Blue));
    p.drawPolygon(QPolygon({QPoint(1, 11), QPoint(10, 14), QPoint(10, 19), QPoint(2, 16)})); // tail
    p.drawEllipse(QRect(7, 11, 17, 11));                                                    // body
    p.setBrush(Colour(White));
    p.drawEllipse(QRect(13, 16, 10, 5)); // breast
    p.setBrush(Colour(LightBlue));
    p.drawEllipse(QRect(9, 13, 10, 5)); // wing
    p.setBrush(Colour(Blue));
    p.drawEllipse(QRect(20, 3 + nod, 9, 9)); // head
    p.setBrush(Colour(Yellow));
    p.drawPolygon(QPolygon({QPoint(28, 6 + nod), QPoint(31, 8 + nod), QPoint(28, 9 + nod)})); // beak
    p.setBrush(Colour(White));
    p.drawRect(QRect(24, 5 + nod, 2, 2));
    p.setPen(Colour(Black));
    p.drawPoint(25, 6 + nod); // eye
    return image;
}

QImage RunningBird(int pose)
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A long stride: legs apart, together with one foot lifted, apart the other way.
    constexpr Foot strides[kRunningPoses][2] = {{{5, 0}, {-5, 0}}, {{0, 3}, {0, 0}}, {{-5, 0}, {5, 0}}};
    const auto& legs = strides[((pose % kRunningPoses) + kRunningPoses) % kRunningPoses];

    DrawLegs(p, 20, 30, legs[0], legs[1], Grey);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour(Black));
    p.drawPolygon(QPolygon({QPoint(0, 9), QPoint(9, 13), QPoint(9, 17), QPoint(1, 13)})); // tail
    p.drawEllipse(QRect(6, 10, 18, 11));                                                 // body
    p.setBrush(Colour(White));
    p.drawRect(QRect(10, 13, 8, 2)); // wing bars
    p.drawRect(QRect(10, 16, 8, 1));
    p.drawEllipse(QRect(14, 17, 9, 4));
    p.setBrush(Colour(LightRed));
    p.drawEllipse(QRect(20, 2, 9, 9));                                                    // head
    p.drawPolygon(QPolygon({QPoint(20, 5), QPoint(22, 0), QPoint(25, 3)}));              // crest
    p.setBrush(Colour(Grey));
    p.drawPolygon(QPolygon({QPoint(28, 5), QPoint(31, 7), QPoint(28, 8)}));              // beak
    p.setPen(Colour(Black));
    p.drawPoint(25, 5); // eye
    return image;
}
