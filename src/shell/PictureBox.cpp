/*
 * Text and lines are drawn into a backing image the size of the inner area (the widget less the
 * border on each side), and paintEvent shows that image inside a border of 0 to 2 pixels. Each
 * drawing call first runs ensureImage, so the image follows the widget's size. Positions pass
 * between the current scale and pixels through toPixels and fromPixels. CurrentX and CurrentY
 * carry the position from one Print, EndLine or Line to the next, and Cls resets them.
 */
#include "PictureBox.h"

#include "Ui.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

cPictureBox::cPictureBox(QWidget* parent, Appearance appearance) : QWidget(parent), appearance_(appearance)
{
    font_ = font();
    // Qt need not clear the widget before painting: paintEvent covers every pixel, with the image
    // on the inner area and the border rings on the rest.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int cPictureBox::border() const
{
    switch (appearance_) {
    case Appearance::ThreeD: return 2;
    case Appearance::Flat: return 1;
    case Appearance::None: return 0;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

// A ThreeD box 100 pixels wide has 96 inner pixels, which are 96 in pixel mode or 96 ×
// kTwipsPerPixel in twips.
double cPictureBox::ScaleWidth() const { return fromPixels(std::max(0, width() - 2 * border())); }
double cPictureBox::ScaleHeight() const { return fromPixels(std::max(0, height() - 2 * border())); }

void cPictureBox::SetOuterSizeTwips(int width, int height) { resize(Px(width), Px(height)); }

void cPictureBox::SetBackColour(Bgr colour)
{
    back_ = colour;
    Cls();
}

void cPictureBox::ensureImage()
{
    // At least 1×1, so the image is never null once this has run.
    const QSize inner(std::max(1, width() - 2 * border()), std::max(1, height() - 2 * border()));
    if (image_.size() == inner)
        return;
    // Growing keeps the old drawing at the top left and fills the new area with the back colour;
    // shrinking crops it.
    QImage grown(inner, QImage::Format_RGB32);
    grown.fill(ToQColor(back_));
    if (!image_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, image_);
    }
    image_ = grown;
}

void cPictureBox::Cls()
{
    ensureImage();
    image_.fill(ToQColor(back_));
    CurrentX = 0;
    CurrentY = 0;
    update();
}

void cPictureBox::Print(const QString& text)
{
    ensureImage();
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(ToQColor(fore_));
    // Measured on the image, so the metrics match the resolution the text is painted at.
    const QFontMetricsF metrics(font_, &image_);
    // drawText places the baseline, so adding the ascent puts the top of the text at CurrentY.
    p.drawText(QPointF(toPixels(CurrentX), toPixels(CurrentY) + metrics.ascent()), text);
    CurrentX += fromPixels(metrics.horizontalAdvance(text));
    update();
}

void cPictureBox::EndLine()
{
    CurrentX = 0;
    // An empty text counts as one line, so this moves down one line's height.
    CurrentY += TextHeight(QString());
}

void cPictureBox::Line(double x1, double y1, double x2, double y2)
{
    ensureImage();
    QPainter p(&image_);
    p.setPen(ToQColor(fore_));
    p.drawLine(QPointF(toPixels(x1), toPixels(y1)), QPointF(toPixels(x2), toPixels(y2)));
    CurrentX = x2;
    CurrentY = y2;
    update();
}

double cPictureBox::TextWidth(const QString& text) const
{
    return fromPixels(QFontMetricsF(font_, this).horizontalAdvance(text));
}

double cPictureBox::TextHeight(const QString& text) const
{
    const QFontMetricsF metrics(font_, this);
    // "a\nb" counts as 2 lines.
    const qsizetype lines = text.isEmpty() ? 1 : text.count(QLatin1Char('\n')) + 1;
    return fromPixels(metrics.height() * double(lines));
}

void cPictureBox::paintEvent(QPaintEvent*)
{
    ensureImage();
    QPainter p(this);
    const int b = border();
    p.drawImage(b, b, image_);
    if (b > 0) {
        p.setPen(palette().color(QPalette::Dark));
        // Each ring is one pixel further in, so a border of 2 draws two nested rectangles.
        for (int i = 0; i < b; ++i)
            p.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    }
}

void cPictureBox::resizeEvent(QResizeEvent*) { ensureImage(); }

void cPictureBox::mousePressEvent(QMouseEvent* event)
{
    // The position is taken from the inner area's corner; a click on the border gives a negative
    // coordinate.
    const QPointF at = event->position() - QPointF(border(), border());
    // 0 for any other button; the shift state is a sum of 1 (Shift), 2 (Control) and 4 (Alt).
    int button = 0;
    if (event->button() == Qt::LeftButton)
        button = 1;
    else if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    emit MouseDown(button, shift, fromPixels(at.x()), fromPixels(at.y()));
}
