#pragma once
// The label the windows are built with.

#include <QFont>
#include <QLabel>

// A single line of plain text wider than its label is drawn in a smaller size, so the whole
// caption stays readable instead of being cut at the label's edge: the installed fonts run wider
// than the ones the windows were laid out for, and a label's text may come from a file or the
// user's short-date format. Everything else is drawn as any label draws it.
class cLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The font the text is drawn in: the label's own, or the largest size below it, in half points
    // down to 6, at which the text fits.
    QFont FittedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsSingleLineOfPlainText() const;
    QRect TextRoom() const;
};
