#pragma once
// A frame with a caption along its top edge that holds other controls. It looks like a group box
// but is not one: a screen reader names an unnamed control inside a group box by the box's
// caption, so every empty label and every box without a label of its own in the frame would be
// read out as the frame's caption. Inside this frame each control keeps its own name, and an
// empty label has an empty one.

#include <QWidget>

class cFrame : public QWidget {
    Q_OBJECT
public:
    cFrame(const QString& caption, QWidget* parent);

    QString title() const { return caption_; }
    void setTitle(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};
