#pragma once
// An image control: shows a picture stretched to its own size (or at its natural size), lies
// above what is drawn on its parent and lets it show through where the picture is transparent.

#include <QHash>
#include <QPixmap>
#include <QWidget>

// The largest picture file read: Qt builds no image larger than this either.
inline constexpr qint64 kLargestPicture = qint64(256) << 20;

class cImage : public QWidget {
    Q_OBJECT
public:
    explicit cImage(QWidget* parent, bool stretch = true);

    // Loads a picture file (icon, bitmap, metafile, ...); false, with the picture unchanged, when
    // the file is missing or cannot be read as a picture. An empty path clears the picture.
    bool LoadPicture(const QString& path);
    // The picture a file holds; a null image when it is missing or holds none that can be read, or
    // when what stands under the name is no ordinary file (a pipe is not waited on).
    static QImage ReadPicture(const QString& path);
    void SetPicture(const QPixmap& picture);
    void ClearPicture() { SetPicture(QPixmap()); }
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }

signals:
    void Click();
    void MouseDown(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QHash<qint64, QPixmap> scaled_;
    QSize scaledSize_;
    bool stretch_;
};
