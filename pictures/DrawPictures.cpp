// Draws the picture files that the program loads by name from its own folder: the four morale
// faces (Face0.ico sad to Face3.ico happy), the die faces No000.ico to No007.ico showing the
// digits 0 to 7, and the program's icon.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {
QImage Blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A round yellow face whose mouth bends from a frown (mood 0) to a broad smile (mood 3).
QImage Face(int mood)
{
    QImage image = Blank(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(10, 10, 3.5, 4.5));
    p.drawEllipse(QRectF(18.5, 10, 3.5, 4.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    const double bend = (mood - 1.5) * 4.0; // negative: corners up into a frown
    mouth.moveTo(9, 21 - bend / 2);
    mouth.quadTo(16, 21 + bend * 1.5, 23, 21 - bend / 2);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(mouth);
    return image;
}

// A white die face with a black digit.
QImage Digit(int value)
{
    QImage image = Blank(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QString::number(value));
    return image;
}

// The program's icon: a small open address book with a clock face.
QImage Icon()
{
    QImage image = Blank(64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 90), 2));
    p.setBrush(QColor(0, 160, 200));
    p.drawRoundedRect(QRectF(6, 8, 44, 50), 4, 4);
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(14, 20 + i * 8), QPointF(42, 20 + i * 8));
    p.setBrush(QColor(255, 255, 200));
    p.drawEllipse(QRectF(32, 30, 28, 28));
    p.drawLine(QPointF(46, 44), QPointF(46, 35));
    p.drawLine(QPointF(46, 44), QPointF(53, 44));
    return image;
}

bool Save(const QImage& image, const QDir& folder, const QString& name, const char* format)
{
    const QString path = folder.filePath(name);
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    bool ok = true;
    for (int mood = 0; mood < 4; ++mood)
        ok &= Save(Face(mood), folder, QStringLiteral("Face%1.ico").arg(mood), "ICO");
    for (int value = 0; value < 8; ++value)
        ok &= Save(Digit(value), folder, QStringLiteral("No00%1.ico").arg(value), "ICO");
    ok &= Save(Icon(), folder, QStringLiteral("tolva.png"), "PNG");
    return ok ? 0 : 1;
}
