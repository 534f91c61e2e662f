// Windows metafiles are played into a picture by a player in a process of its own; damaged or
// hostile ones give none and never bring the program down, hang it or reach outside the file.
#include "shell/ImageBox.h"
#include "shell/Metafile.h"
#include "support/Metafiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
QColor Centre(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// Another program in the player's place for the length of a test.
class cOtherPlayer {
public:
    explicit cOtherPlayer(const QByteArray& script) : saved_(MetafilePlayer())
    {
        const QString path = folder_.filePath(QStringLiteral("player"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        SetMetafilePlayer(path);
    }
    ~cOtherPlayer() { SetMetafilePlayer(saved_); }
    QString file(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir folder_;
    QString saved_;
};

// Gone, or ended and waiting only to be collected by whoever adopted it.
bool Ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (::kill(pid, 0) != 0 || !stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}
} // namespace

TEST(Metafile, APlaceableMetafileIsDrawnInItsProportions)
{
    const QImage image = MetafileImage(metafile::RedRectangle());
    ASSERT_FALSE(image.isNull());
    // What the records draw: a rectangle a little over twice as wide as high, red inside a
    // black border.
    EXPECT_EQ(image.width(), kMetafileSide);
    EXPECT_NEAR(double(image.width()) / image.height(), 2800.0 / 1360, 0.05);
    EXPECT_EQ(Centre(image), QColor(Qt::red));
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

// libwmf loops for ever on a bitmap header size below 40 other than 12: such a metafile is
// refused before it is played, and bitmaps with the two sound headers are drawn.
TEST(Metafile, BitmapHeadersThatHangThePlayerAreRefusedBeforePlaying)
{
    for (const quint32 headerBytes : {0u, 4u, 20u, 39u}) {
        SCOPED_TRACE(headerBytes);
        const QByteArray bytes = metafile::RedRectangleWith(metafile::GreenBitmap(headerBytes));
        EXPECT_FALSE(MetafileSound(bytes));
        EXPECT_EQ(PlayMetafile(bytes).outcome, MetafilePlay::Outcome::NotPlayable);
        EXPECT_TRUE(MetafileImage(bytes).isNull());
    }
    for (const quint32 headerBytes : {12u, 40u, 108u}) {
        SCOPED_TRACE(headerBytes);
        const QImage image = MetafileImage(metafile::RedRectangleWith(metafile::GreenBitmap(headerBytes)));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(Centre(image), QColor(Qt::green)); // the bitmap, drawn from its inline PNG
    }
}

// Whatever else makes the player hang is ended at the deadline, with whatever it started.
TEST(Metafile, APlayerThatDoesNotFinishIsKilledAtTheDeadline)
{
    for (const char* script : {"while :; do :; done", "sleep 600 & echo $! > \"$0.child\"; wait"}) {
        SCOPED_TRACE(script);
        const cOtherPlayer player(script);
        EXPECT_EQ(PlayMetafile(metafile::RedRectangle()).outcome, MetafilePlay::Outcome::TimedOut);
        QFile child(player.file("player.child"));
        if (child.open(QIODevice::ReadOnly)) {
            const pid_t pid = child.readAll().trimmed().toInt();
            ASSERT_GT(pid, 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(pid); }, 30000)) << "the player's child lives on";
        }
    }
    const cOtherPlayer player("exec sleep 600");
    EXPECT_TRUE(MetafileImage(metafile::RedRectangle()).isNull());
}

// A player that is still at work at the deadline, as on a machine too busy to give it its time,
// is let finish: this one waits four seconds, then works (reading the clock, never asleep) for two
// to three more, within its processor time.
TEST(Metafile, APlayerAtWorkAtTheDeadlineIsLetFinish)
{
    const cOtherPlayer player("read start rest < /proc/uptime\n"
                              "sleep 4\n"
                              "until read now rest < /proc/uptime; [ ${now%.*} -ge $(( ${start%.*} + 7 )) ]; do :; done\n"
                              "echo finished");
    const MetafilePlay play = PlayMetafile(metafile::RedRectangle());
    EXPECT_EQ(play.outcome, MetafilePlay::Outcome::Played);
    EXPECT_EQ(play.svg, "finished\n");
}

TEST(Metafile, ThePlayerRunsWithLimits)
{
    const cOtherPlayer player("cat /proc/self/limits");
    const MetafilePlay play = PlayMetafile(metafile::RedRectangle());
    ASSERT_EQ(play.outcome, MetafilePlay::Outcome::Played);
    const auto limit = [&](const char* name) {
        const qsizetype at = play.svg.indexOf(name);
        return at < 0 ? QByteArray() : play.svg.mid(at + qsizetype(strlen(name))).simplified().split(' ').value(0);
    };
    EXPECT_EQ(limit("Max cpu time"), QByteArray::number(kMetafileProcessorSeconds));
    EXPECT_EQ(limit("Max core file size"), "0");
    EXPECT_EQ(limit("Max address space"), kMetafileMemoryLimited ? QByteArray::number(kMetafileMemoryBytes) : "unlimited");

    SetMetafilePlayer(QStringLiteral("/nonexistent/player"));
    EXPECT_EQ(PlayMetafile(metafile::RedRectangle()).outcome, MetafilePlay::Outcome::Failed);
}

// libwmf writes a text record's characters into the SVG as they are. Only what the metafile
// holds is drawn: markup in a text stays text, and nothing outside the file is read.
TEST(Metafile, TextIsDrawnAsTextAndReachesNothingOutside)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("green.png"));
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(png));
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Whoever opens the pipe to read it is let go at once; that it was opened is the fault. The
    // writer stops and is joined however the test ends, a failed assertion included.
    std::atomic<bool> opened = false;
    std::jthread writer([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            const int fd = open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                close(fd);
            }
            usleep(1000);
        }
    });

    const auto covering = [](const QString& element) {
        return "</text>" + element.toUtf8() + "<text>";
    };
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"a shape over the picture",
         covering(QStringLiteral("<rect x=\"0\" y=\"0\" width=\"99999\" height=\"99999\" style=\"fill:lime\"/>"))},
        {"a file of the user's",
         covering(QStringLiteral("<image x=\"0\" y=\"0\" width=\"99999\" height=\"99999\" xlink:href=\"%1\"/>").arg(png))},
        {"a named pipe",
         covering(QStringLiteral("<image x=\"0\" y=\"0\" width=\"99\" height=\"99\" xlink:href=\"%1\"/>").arg(pipe))},
        {"an entity", "&amp; &lt; &#60; &unknown; <![CDATA[ x ]]> \x01\x1f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = metafile::RedRectangleWith(metafile::Text(c.text));
        const MetafilePlay play = PlayMetafile(bytes);
        ASSERT_EQ(play.outcome, MetafilePlay::Outcome::Played);
        EXPECT_FALSE(play.svg.contains("<rect x=\"0\"")) << play.svg.constData();
        EXPECT_FALSE(play.svg.contains("<image")) << play.svg.constData();
        const QImage image = MetafileImage(bytes);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(Centre(image), QColor(Qt::red));
    }
    writer.request_stop();
    writer.join();
    EXPECT_FALSE(opened) << "the named pipe was opened";
}

// What comes back from the player is rebuilt from drawing elements alone before Qt sees it.
TEST(Metafile, OnlyDrawingElementsAndInlinePngsReachTheSvgRenderer)
{
    QByteArray png;
    {
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::green);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        dot.save(&buffer, "PNG");
    }
    const QByteArray pngReference = "data:image/png;base64,\n" + png.toBase64();
    const auto svg = [](const QByteArray& body) {
        return "<?xml version=\"1.0\" standalone=\"no\"?>\n<svg width=\"10\" height=\"10\" "
               "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\">\n" +
               body + "\n</svg>\n";
    };

    const QByteArray drawing = svg("<rect x=\"1\" y=\"1\" width=\"8\" height=\"8\" style=\"fill:red\" onclick=\"x\"/>"
                                   "<text x=\"0\" y=\"0\" style=\"font-size:2\">a &lt; b</text>"
                                   "<image x=\"0\" y=\"0\" width=\"1\" height=\"1\" xlink:href=\"" +
                                   pngReference + "\"/>");
    const QByteArray safe = SafeSvg(drawing);
    ASSERT_FALSE(safe.isEmpty());
    EXPECT_TRUE(safe.contains("<rect x=\"1\" y=\"1\" width=\"8\" height=\"8\" style=\"fill:red\"/>")) << safe.constData();
    EXPECT_TRUE(safe.contains(">a &lt; b</text>")) << safe.constData();
    EXPECT_TRUE(safe.contains("xlink:href=\"data:image/png;base64," + png.toBase64() + "\"")) << safe.constData();
    EXPECT_FALSE(safe.contains("onclick"));
    EXPECT_FALSE(safe.contains("sodipodi"));

    const QByteArray svgInside = "data:image/png;base64," + svg("<rect width=\"1\" height=\"1\"/>").toBase64();
    QByteArray nested;
    for (int i = 0; i < 40; ++i)
        nested = "<g>" + nested + "</g>";
    const struct {
        const char* what;
        QByteArray svg;
    } refused[] = {
        {"an image from a file", svg("<image width=\"1\" height=\"1\" xlink:href=\"/etc/passwd\"/>")},
        {"an image from a file URL", svg("<image width=\"1\" height=\"1\" xlink:href=\"file:///etc/passwd\"/>")},
        {"an image from the web", svg("<image width=\"1\" height=\"1\" href=\"http://example.org/a.png\"/>")},
        {"an inline picture that is no PNG", svg("<image width=\"1\" height=\"1\" xlink:href=\"" + svgInside + "\"/>")},
        {"a reference on a shape", svg("<rect width=\"1\" height=\"1\" xlink:href=\"" + pngReference + "\"/>")},
        {"a use", svg("<use xlink:href=\"#a\"/>")},
        {"a style with a url", svg("<rect width=\"1\" height=\"1\" style=\"fill:url(file:///x)\"/>")},
        {"a style with an escape", svg("<rect width=\"1\" height=\"1\" style=\"fill:\\75rl(x)\"/>")},
        {"an entity", "<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + svg("<text>&e;</text>")},
        {"another root", "<html><svg/></html>"},
        {"groups nested deeper than a drawing needs", svg(nested)},
        {"markup cut short", svg("<rect width=\"1\"").chopped(8)},
        {"no XML", "\x89PNG\r\n"},
    };
    for (const auto& r : refused)
        EXPECT_TRUE(SafeSvg(r.svg).isEmpty()) << r.what;
}
