#include "Frame.h"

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
    option.text = caption_;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!caption_.isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    option.textColor = palette().color(QPalette::WindowText);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
