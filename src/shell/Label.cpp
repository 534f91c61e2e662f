#include "Label.h"

#include <QFontMetricsF>
#include <QPainter>

bool cLabel::IsSingleLineOfPlainText() const
{
    const QString shown = text();
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    // An ampersand may mark a shortcut, which only the label's own drawing shows.
    return plain && !wordWrap() && !shown.contains(QLatin1Char('\n')) && !shown.contains(QLatin1Char('&'));
}

// Inside the label's border, with a pixel to spare on either side of text in a box.
QRect cLabel::TextRoom() const
{
    const int spare = frameWidth() > 0 ? 1 : 0;
    return contentsRect().adjusted(spare, 0, -spare, 0);
}

QFont cLabel::FittedFont() const
{
    QFont fitted = font();
    if (!IsSingleLineOfPlainText())
        return fitted;
    const int room = TextRoom().width();
    while (fitted.pointSizeF() > 6 && QFontMetricsF(fitted).horizontalAdvance(text()) > room)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    return fitted;
}

void cLabel::paintEvent(QPaintEvent* event)
{
    const QFont fitted = FittedFont();
    if (fitted == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(fitted);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(TextRoom(), int(alignment()), text());
}
