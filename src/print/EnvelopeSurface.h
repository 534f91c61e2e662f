#pragma once
// The print window's drawing surface: a picture box that keeps its drawing and also remembers
// each line written on it, with its place and font. On screen the kept drawing is shown; on paper
// the lines are drawn again as text, so the envelope prints sharp at the printer's resolution and
// a PDF holds the address as text rather than as the screen's pixels.

#include "shell/PictureBox.h"

#include <QList>
#include <QStringList>

class cEnvelopeSurface : public cPictureBox {
    Q_OBJECT
public:
    explicit cEnvelopeSurface(QWidget* parent);

    // Writes the text at the text cursor in the current font and moves the cursor to the left
    // edge of the next line.
    void WriteLine(const QString& text);
    // Erases every line; the cursor goes to the top left.
    void Clear();
    // The lines written since the last Clear, from the top.
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Written {
        QPointF at; // top left corner, in pixels of the surface
        QFont font;
        Bgr colour;
        QString text;
    };
    void paintOnPaper(QPainter& painter) const;

    QList<Written> written_;
};
