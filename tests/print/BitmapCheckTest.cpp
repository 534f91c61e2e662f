/*
 * Tests two header checks that run before a picture is handed to a reader. BitmapCutShort looks at
 * a bitmap file's first kBitmapHeadBytes and its real length, and says whether the pixel rows the
 * header declares run past the end. DibHeaderSound accepts or refuses the bitmap header that a
 * metafile carries. The tests make real bitmaps by saving Qt images, then cut or patch them at the
 * standard header offsets (2 file size, 18 width, 22 height, 28 bits per pixel, 30 compression) to
 * reach each case.
 */
#include "print/BitmapCheck.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// Saves an image of the given format and size as BMP bytes. The two-entry colour table is what
// lets the indexed image be saved. Filling with 1 sets every pixel to the raw value 1, which is
// the second table entry for the indexed and mono formats.
QByteArray Bitmap(QImage::Format format, int width, int height)
{
    QImage image(width, height, format);
    if (format == QImage::Format_Indexed8)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

// Gives the check only the head of the file, as a reader would first read it, together with the
// length to judge against.
bool CutShort(const QByteArray& file, qint64 length) { return BitmapCutShort(file.left(kBitmapHeadBytes), length); }
} // namespace

TEST(BitmapCheck, WholeBitmapsPassAndEveryCutIsFound)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Mono}) {
        // The 3x5 and 1x1 sizes give rows whose bytes must be padded up to a multiple of four, so
        // any miscount of padding shows up as a missed cut.
        for (const QSize size : {QSize(40, 20), QSize(3, 5), QSize(1, 1)}) {
            SCOPED_TRACE(testing::Message() << int(format) << " " << size.width() << "x" << size.height());
            const QByteArray file = Bitmap(format, size.width(), size.height());
            EXPECT_FALSE(CutShort(file, file.size()));
            // Starts at 14, the size of the bitmap file header. Every length shorter than the
            // whole file must be reported as cut short.
            for (qsizetype cut = 14; cut < file.size(); ++cut)
                ASSERT_TRUE(CutShort(file.left(cut), cut)) << cut;

            // A writer that leaves the declared size 0: the rows are counted from the header.
            QByteArray unsized = file;
            // Offset 2 holds the declared file size.
            qToLittleEndian<quint32>(0, unsized.data() + 2);
            EXPECT_FALSE(CutShort(unsized, unsized.size()));
            EXPECT_TRUE(CutShort(unsized, unsized.size() - 1));
        }
    }
}

TEST(BitmapCheck, OtherFilesAndOddHeadersAreLeftToTheReader)
{
    EXPECT_FALSE(BitmapCutShort(QByteArray(), 0));
    EXPECT_FALSE(BitmapCutShort("Dear Ada, thank you for the notes.", 34));
    EXPECT_FALSE(BitmapCutShort("\x89PNG\r\n\x1a\n", 8));

    QByteArray head = Bitmap(QImage::Format_RGB32, 4, 4).left(kBitmapHeadBytes);
    qToLittleEndian<quint32>(0, head.data() + 2);
    // Run-length compressed rows have no size that follows from the header.
    qToLittleEndian<quint32>(1, head.data() + 30);
    EXPECT_FALSE(BitmapCutShort(head, 200));
    // The largest sizes a header can claim neither overflow nor pass.
    qToLittleEndian<quint32>(0, head.data() + 30);
    // The width is the largest positive value, the height the most negative and the depth 65535
    // bits. Their product lies far beyond 64 bits, so a true result shows that the computed size
    // did not wrap to something small enough to pass.
    qToLittleEndian<qint32>(0x7FFFFFFF, head.data() + 18);
    qToLittleEndian<qint32>(qint32(0x80000000), head.data() + 22);
    qToLittleEndian<quint16>(0xFFFF, head.data() + 28);
    EXPECT_TRUE(BitmapCutShort(head, 200));
    // Rows stored from the top down (a negative height) count the same.
    head = Bitmap(QImage::Format_RGB32, 4, 4).left(kBitmapHeadBytes);
    qToLittleEndian<quint32>(0, head.data() + 2);
    qToLittleEndian<qint32>(-4, head.data() + 22);
    // Each row is 4 pixels × 3 bytes = 12 bytes, already a multiple of four, so the 4 rows take 48
    // bytes after the 54-byte header; one byte less must count as cut.
    EXPECT_FALSE(BitmapCutShort(head, 54 + 4 * 4 * 3));
    EXPECT_TRUE(BitmapCutShort(head, 54 + 4 * 4 * 3 - 1));
}

TEST(BitmapCheck, MetafileBitmapHeadersOfOddSizesOrDepthsAreRefused)
{
    // Builds a header that declares the given size. Planes and depth sit at offset 8 for the
    // 12-byte old header and at 12 otherwise. The buffer is at least 16 bytes long so those writes
    // fit even for size 0. A non-negative held keeps only that many bytes: header(108, 1, 24, 60)
    // declares 108 bytes but holds 60.
    const auto header = [](quint32 bytes, int planes = 1, int depth = 24, qsizetype held = -1) {
        QByteArray dib(std::max<qsizetype>(bytes, 16), '\0');
        qToLittleEndian<quint32>(bytes, dib.data());
        const int planesAt = bytes == 12 ? 8 : 12;
        qToLittleEndian<quint16>(quint16(planes), dib.data() + planesAt);
        qToLittleEndian<quint16>(quint16(depth), dib.data() + planesAt + 2);
        return held < 0 ? dib : dib.left(held);
    };
    // The five header sizes that must be accepted when planes is 1 and the depth is 24.
    for (const quint32 bytes : {12u, 40u, 52u, 108u, 124u})
        EXPECT_TRUE(DibHeaderSound(header(bytes))) << bytes;
    for (const int depth : {1, 4, 8, 16, 32})
        EXPECT_TRUE(DibHeaderSound(header(40, 1, depth))) << depth;
    const struct {
        const char* what;
        QByteArray dib;
    } refused[] = {
        {"no bytes", QByteArray()},
        {"a size of 0", header(0)},
        {"a size of 20", header(20)},
        {"a size of 39", header(39)},
        {"a header longer than the bytes", header(108, 1, 24, 60)},
        {"an old header cut short", header(12, 1, 24, 10)},
        {"two planes", header(40, 2)},
        {"a depth of 0", header(40, 1, 0)},
        {"a depth of 3", header(40, 1, 3)},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(DibHeaderSound(r.dib)) << r.what;
}
