#include "ImageBox.h"

#include "Ui.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

cImage::cImage(QWidget* parent, bool stretch) : QWidget(parent), stretch_(stretch)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

bool cImage::LoadPicture(const QString& path)
{
    if (path.isEmpty()) {
        ClearPicture();
        return true;
    }
    QImageReader reader(path);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    SetPicture(QPixmap::fromImage(image));
    return true;
}

void cImage::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void cImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    if (stretch_)
        p.drawPixmap(rect(), picture_);
    else
        p.drawPixmap(0, 0, picture_);
}

void cImage::mousePressEvent(QMouseEvent* event)
{
    int button = event->button() == Qt::RightButton ? 2 : event->button() == Qt::MiddleButton ? 4 : 1;
    emit MouseDown(button, 0, Twips(int(event->position().x())), Twips(int(event->position().y())));
}

void cImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        emit Click();
}
