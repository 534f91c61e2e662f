#pragma once
// A picture box that keeps what is drawn on it: text and lines are drawn into a backing image, so
// the drawing survives being covered and is part of the box's printed image. Coordinates are
// pixels of the inner area or twips, by the scale mode, as the windows' drawing code expects.

#include "Palette.h"
#include "Ui.h"

#include <QFont>
#include <QImage>
#include <QWidget>

class cPictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Scale { Twips, Pixels };
    enum class Appearance { Flat, ThreeD, None };

    explicit cPictureBox(QWidget* parent, Appearance appearance = Appearance::ThreeD);

    void SetScaleMode(Scale scale) { scale_ = scale; }
    Appearance appearance() const { return appearance_; }

    // The inner area in the current scale.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // The outer size in twips (the inner area plus the border).
    void SetOuterSizeTwips(int width, int height);

    void SetBackColour(Bgr colour);
    Bgr BackColour() const { return back_; }
    void SetForeColour(Bgr colour) { fore_ = colour; }
    Bgr ForeColour() const { return fore_; }
    void SetDrawFont(const QFont& font) { font_ = font; }
    const QFont& DrawFont() const { return font_; }
    void SetFontBold(bool bold) { font_.setBold(bold); }
    void SetFontSize(double points) { font_.setPointSizeF(points); }

    double CurrentX = 0;
    double CurrentY = 0;

    // Erases the drawing; the position goes to the top left.
    void Cls();
    // Writes the text at the current position and moves the position after it.
    void Print(const QString& text);
    // Moves the position to the left edge of the next line.
    void EndLine();
    // Print followed by EndLine.
    void PrintLine(const QString& text) { Print(text), EndLine(); }
    void Line(double x1, double y1, double x2, double y2);
    double TextWidth(const QString& text) const;
    // The height of an empty text is one line's height.
    double TextHeight(const QString& text) const;
    void Refresh() { update(); }

    // What has been drawn, at the inner area's size.
    const QImage& Drawing() const { return image_; }

signals:
    // Button, shift state and the position in the current scale.
    void MouseDown(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A position or length in the current scale, in pixels of the inner area.
    double toPixels(double v) const { return scale_ == Scale::Twips ? v / kTwipsPerPixel : v; }

private:
    int border() const;
    double fromPixels(double v) const { return scale_ == Scale::Twips ? v * kTwipsPerPixel : v; }
    void ensureImage();

    Scale scale_ = Scale::Twips;
    Appearance appearance_;
    Bgr back_ = 0xFFFFFF;
    Bgr fore_ = 0x000000;
    QFont font_;
    QImage image_;
};
