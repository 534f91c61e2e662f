// Windows metafiles are played into a picture; damaged ones give none and never bring the
// program down.
#include "shell/ImageBox.h"
#include "shell/Metafile.h"
#include "support/Metafiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Metafile, APlaceableMetafileIsDrawnInItsProportions)
{
    const QImage image = MetafileImage(metafile::RedRectangle());
    ASSERT_FALSE(image.isNull());
    // What the records draw: a rectangle a little over twice as wide as high, red inside a
    // black border.
    EXPECT_EQ(image.width(), kMetafileSide);
    EXPECT_NEAR(double(image.width()) / image.height(), 2800.0 / 1360, 0.05);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(image.width() / 2, 1), QColor(Qt::black));

    // Read from a file as any picture is.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drawing.wmf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(metafile::RedRectangle());
    file.close();
    EXPECT_EQ(cImage::ReadPicture(path), image);
}

TEST(Metafile, DamagedMetafilesGiveNoPicture)
{
    const QByteArray good = metafile::RedRectangle();
    QByteArray hugeRecord = good;
    qToLittleEndian<quint32>(0x7FFFFFFF, hugeRecord.data() + 22 + 12); // the longest record, in words
    QByteArray recordPastTheEnd = good;
    const qsizetype rectangle = good.indexOf(QByteArray::fromHex("1b04"));
    qToLittleEndian<quint32>(60000, recordPastTheEnd.data() + rectangle - 4);
    QByteArray noEnd = good;
    noEnd.chop(6);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"only the placeable header", good.left(22)},
        {"cut inside the header", good.left(30)},
        {"cut inside the records", good.left(good.size() - 20)},
        {"without its last record", noEnd},
        {"a longest record of gigabytes", hugeRecord},
        {"a record running past the end", recordPastTheEnd},
        {"junk after the header", good.left(40) + QByteArray(400, '\xA5')},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(MetafileImage(c.bytes).isNull()) << c.what;
    EXPECT_FALSE(IsMetafile("BM" + QByteArray(60, '\0')));
}
