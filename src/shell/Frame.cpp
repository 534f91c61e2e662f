#include "Frame.h"

#include <QFontMetrics>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

cFrame::cFrame(const QString& caption, QWidget* parent) : QWidget(parent) { setTitle(caption); }

void cFrame::setTitle(const QString& caption)
{
    caption_ = caption;
    // The frame itself is spoken by the word of its caption, without the blanks that place it.
    setAccessibleName(QString(caption).remove(QLatin1Char('&')).trimmed());
    update();
}

void cFrame::paintEvent(QPaintEvent*)
{
    // Drawn by the style exactly as it draws a group box.
    QStyleOptionGroupBox option;
    option.initFrom(this);
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.textColor = palette().color(QPalette::WindowText);
    // The caption stands a few pixels in from the frame's left edge, and leading blanks move it
    // further along the top edge (the address book's "Commands" stands above its button column
    // that way). Each blank counts a whole pixel width, as on the screens such layouts were made
    // for: a font's fractional blank width, summed over a hundred blanks, would push the word
    // tens of pixels further, past the frame's edge.
    constexpr int kCaptionInset = 7;
    qsizetype blanks = 0;
    while (blanks < caption_.size() && caption_.at(blanks) == QLatin1Char(' '))
        ++blanks;
    option.text = caption_.mid(blanks);
    QStylePainter painter(this);
    option.subControls = QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    if (option.text.isEmpty())
        return;
    option.subControls = QStyle::SC_GroupBoxLabel;
    painter.translate(kCaptionInset + int(blanks) * QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')), 0);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
