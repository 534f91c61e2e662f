#include "ImageBox.h"

#include "Metafile.h"
#include "PosixFile.h"
#include "Ui.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
    const QImage image = ReadPicture(path);
    if (image.isNull())
        return false;
    SetPicture(QPixmap::fromImage(image));
    return true;
}

QImage cImage::ReadPicture(const QString& path)
{
    const Result<QByteArray> bytes = posix::ReadOrdinaryFile(path, kLargestPicture);
    if (!bytes)
        return {};
    // Qt reads icons and bitmaps; metafiles are played by a reader of their own.
    if (IsMetafile(bytes->first(std::min<qsizetype>(bytes->size(), 64))))
        return bytes->size() <= kLargestMetafile ? MetafileImage(*bytes) : QImage();
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The name's ending says which reader to try first, as it does for a file read by its name.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void cImage::SetPicture(const QPixmap& picture)
{
    if (picture.cacheKey() == picture_.cacheKey())
        return; // the same picture again: nothing to repaint
    picture_ = picture;
    update();
}

void cImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    if (!stretch_) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    // Scaling is the costly part of a repaint; each picture is scaled once per size, which keeps
    // pictures that take turns (a die's faces) cheap.
    if (scaledSize_ != size()) {
        scaled_.clear();
        scaledSize_ = size();
    }
    auto cached = scaled_.constFind(picture_.cacheKey());
    if (cached == scaled_.constEnd()) {
        if (scaled_.size() >= 16)
            scaled_.clear();
        cached = scaled_.insert(picture_.cacheKey(),
                                picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    p.drawPixmap(0, 0, *cached);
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
