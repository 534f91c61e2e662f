/*
 * A picture box that also keeps each line it writes, with its place, font and colour, so it can
 * list the lines and draw them again onto a printer's painter.
 */
#include "EnvelopeSurface.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

cEnvelopeSurface::cEnvelopeSurface(QWidget* parent) : cPictureBox(parent, Appearance::None) {}

void cEnvelopeSurface::WriteLine(const QString& text)
{
    // The place is taken before PrintLine writes, so the record holds where the line starts.
    written_.append({QPointF(toPixels(CurrentX), toPixels(CurrentY)), DrawFont(), ForeColour(), text});
    PrintLine(text);
}

void cEnvelopeSurface::Clear()
{
    // The record is emptied with the picture, so Lines and the printed copy match the screen.
    written_.clear();
    Cls();
}

QStringList cEnvelopeSurface::Lines() const
{
    QStringList lines;
    for (const Written& w : written_)
        lines.append(w.text);
    return lines;
}

void cEnvelopeSurface::paintEvent(QPaintEvent* event)
{
    {
        // Printing a window renders it through the printer's painter, whose engine is not the
        // screen's raster engine.
        QPainter painter(this);
        // On a non-raster engine the recorded lines are drawn afresh instead of the screen's
        // picture.
        if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster) {
            paintOnPaper(painter);
            return;
        }
    }
    // The scope above closed the first painter, so the base class can open its own on this widget.
    cPictureBox::paintEvent(event);
}

void cEnvelopeSurface::paintOnPaper(QPainter& painter) const
{
    painter.fillRect(rect(), ToQColor(BackColour()));
    for (const Written& w : written_) {
        painter.setFont(w.font);
        painter.setPen(ToQColor(w.colour));
        const QFontMetricsF metrics(w.font, this);
        // drawText places text on its baseline, so the font's ascent is added to the recorded top.
        painter.drawText(QPointF(w.at.x(), w.at.y() + metrics.ascent()), w.text);
    }
}
