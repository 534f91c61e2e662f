/*
 * Drives the print window through the application fixture. Tests trigger its menu actions, fill
 * the address book's boxes as a user would type them, and have a scripted platform answer file,
 * printer and message dialogs. Results are read back from the surface's recorded lines, font and
 * pixels, the image control's place and picture, and the boxes the window showed. Printing goes to
 * a PDF, which poppler command-line tools turn back into text, an image list or a raster; without
 * them the PDF checks are skipped. Each platform answer has to be queued before the action that
 * asks for it.
 */
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Boxes.h"
#include "support/Controls.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "print/FrmPrint.h"
#include "app/FrmHelp.h"
#include "shell/Ui.h"
#include "support/Metafiles.h"
#include "support/PipeWatchdog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::_;
using ::testing::ElementsAre;

namespace {
// A run of count blanks, so the staircase indents in expected lines read as numbers.
QString B(int count) { return QString(count, QLatin1Char(' ')); }
// A place and size in twips as the window puts a control there, in pixels.
QRect Pixels(const QRect& twips) { return {Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())}; }

// Every accessor looks its control up by object name on the window that app().print() returns, so
// after Exit a call to window() reaches the freshly opened window.
class PrintWindow : public AppFixture {
protected:
    FrmPrint& window() { return app().print(); }
    cEnvelopeSurface& surface() { return Control<cEnvelopeSurface>(window(), "Surface"); }
    cImage& image() { return Control<cImage>(window(), "ImgShow"); }
    QAction& item(const char* name) { return Control<QAction>(window(), name); }
    // The text lines the surface has recorded, in the order they were written.
    QStringList lines() { return surface().Lines(); }

    // Types into the address book's six boxes without saving anything. The print commands read
    // these boxes at the moment they run.
    void fillAddress(const QString& first, const QString& last, const QString& address1, const QString& address2,
                     const QString& state, const QString& zip)
    {
        FrmRizuzAzuz& book = app().rizuzAzuz();
        Control<QLineEdit>(book, "TxtFirstname").setText(first);
        Control<QLineEdit>(book, "TxtLastName").setText(last);
        Control<QLineEdit>(book, "TxtAddress1").setText(address1);
        Control<QLineEdit>(book, "TxtAddress2").setText(address2);
        Control<QLineEdit>(book, "TxtState").setText(state);
        Control<QLineEdit>(book, "TxtZip").setText(zip);
    }
    void fillAda()
    {
        fillAddress(QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("12 Analytical Way"),
                    QStringLiteral("Marylebone"), QStringLiteral("London"), QStringLiteral("NW1 6XE"));
    }

    // A small picture of one colour, written into the working folder.
    QString picture(const QString& name, QColor colour, const char* format)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }
    // Samples a pixel well inside the 40 × 20 single-colour pictures these tests write, so the
    // result names the picture that is shown.
    QColor shownColour() { return image().Picture().toImage().pixelColor(5, 5); }

    // The answer is queued before Browse opens its dialog. nullopt plays a cancelled dialog.
    void browse(const std::optional<QString>& answer)
    {
        platform.answerOpenFile(answer);
        item("MnuBrowse").trigger();
    }

    // Sends a drop of the kind the picture's drag carries onto the surface at x, y (pixels).
    bool dropOnSurface(QPointF at, const QString& format)
    {
        QMimeData data;
        data.setData(format, QByteArray());
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&surface(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&surface(), &drop);
        return drop.isAccepted();
    }

    // Dark pixels drawn on the surface.
    int inkOnSurface()
    {
        // Counts pixels whose grey is below 128, so blank lines give 0 and larger or bolder text
        // gives more.
        const QImage drawing = surface().Drawing();
        int ink = 0;
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x)
                ink += qGray(drawing.pixel(x, y)) < 128;
        return ink;
    }
};

// The text a PDF holds, or nothing when the poppler tools are missing.
std::optional<QString> ToolOutput(const QString& tool, const QStringList& arguments)
{
    // The tool is looked up on the search path. A run longer than 30 seconds or a non-zero exit
    // fails the test, but whatever output there is is still returned.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

TEST_F(PrintWindow, LoadsWithSizeEightNormalAnEmptySurfaceAndAFullSizeImage)
{
    FrmPrint& w = window();
    EXPECT_EQ(w.windowTitle(), "Print Me");
    EXPECT_EQ(surface().DrawFont().pointSizeF(), 8);
    EXPECT_FALSE(surface().DrawFont().bold());
    EXPECT_EQ(surface().DrawFont().family(), "MS Sans Serif");
    EXPECT_EQ(surface().BackColour(), 0xFFFFFFu);
    EXPECT_EQ(surface().geometry(), w.client()->rect());
    EXPECT_TRUE(lines().isEmpty());
    // 6735 × 3135 twips is the full size the picture starts at and returns to after Delete.
    EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 6735, 3135)));
    EXPECT_FALSE(image().HasPicture());
    EXPECT_EQ(inkOnSurface(), 0);
}

TEST_F(PrintWindow, MenuBarHoldsTheCommandsAndSpacersInOrder)
{
    FrmPrint& w = window();
    QStringList captions;
    for (QAction* entry : w.menuBar()->actions())
        captions.append(entry->text());
    // The empty captions are spacer items that pad the bar between Help and Exit. Captions are
    // compared exactly, trailing blank included.
    EXPECT_EQ(captions, (QStringList{"&Print", "&Bold", "F&ont", "&Align ", "&Image", "", "&Help", "", "", "", "", "",
                                     "", "", "", "E&xit"}));
    // The whole bar fits the window, Exit included.
    w.show();
    const QRect exit = w.menuBar()->actionGeometry(&item("MnuExit"));
    EXPECT_FALSE(exit.isEmpty());
    EXPECT_LE(exit.right(), w.menuBar()->width());
    // Every spacer is disabled, Mnu7 is also hidden, and Mnuz stays enabled.
    for (const char* spacer : {"Mnu3", "Mnu4", "Mnu5", "Mnu6", "Mnu7", "Mnu8", "Mnu10", "nu11"})
        EXPECT_FALSE(item(spacer).isEnabled()) << spacer;
    EXPECT_FALSE(item("Mnu7").isVisible());
    EXPECT_TRUE(item("Mnuz").isEnabled());
    QStringList sizes;
    for (QAction* item : Control<QMenu>(w, "MnuFontSizes").actions())
        sizes.append(item->text());
    EXPECT_EQ(sizes, (QStringList{"Font=8", "Font=10", "Font=12", "Font=14", "Font=18", "Font=24"}));
}

TEST_F(PrintWindow, EachCommandWritesItsLayoutInItsFont)
{
    fillAda();
    // The cases run in order on one window, so size and weight carry forward. Rows after BoldText
    // expect 24-point bold until NormalText, and the Font=10 to Font=14 rows expect the Font=8
    // staircase.
    const struct {
        QAction* item;
        double size;
        bool bold;
        QStringList lines;
    } cases[] = {
        {&item("MnuFont8"), 8, false,
         {B(10), B(10), B(10), B(10) + "Ada" + B(2) + "Lovelace", B(12) + "12 Analytical Way", B(14) + "Marylebone",
          B(16) + "London", B(20) + "NW1 6XE"}},
        {&item("MnuFont18"), 18, false,
         {B(5), B(5), B(5) + "Ada" + B(1) + "Lovelace", B(6) + "12 Analytical Way", B(7) + "Marylebone",
          B(8) + "London", B(10) + "NW1 6XE"}},
        {&item("MnuFont24"), 24, false,
         {B(3), "Ada" + B(2) + "Lovelace", B(2) + "12 Analytical Way", B(4) + "Marylebone", B(6) + "London",
          B(10) + "NW1 6XE"}},
        {&item("MnuBoldText"), 24, true,
         {B(10), B(10), B(10), B(10) + "Ada" + B(2) + "Lovelace", B(12) + "12 Analytical Way", B(14) + "Marylebone",
          B(16) + "London", B(20) + "NW1 6XE"}},
        {&item("MnuLeft"), 24, true,
         {B(20), B(20), B(20) + "Ada" + B(2) + "Lovelace", B(22) + "12 Analytical Way", B(24) + "Marylebone",
          B(26) + "London", B(30) + "NW1 6XE"}},
        {&item("MnuMoreLeft"), 24, true,
         {B(25), B(25), B(25) + "Ada" + B(2) + "Lovelace", B(27) + "12 Analytical Way", B(29) + "Marylebone",
          B(31) + "London", B(35) + "NW1 6XE"}},
        {&item("MnuDown"), 24, true,
         {B(10), B(10), B(10) + "Ada" + B(5) + "Lovelace", B(15) + "12 Analytical Way", B(20) + "Marylebone",
          B(25) + "London", B(35) + "NW1 6XE"}},
        {&item("MnuDefault"), 24, true,
         {B(1), B(1) + "Ada" + B(1) + "Lovelace", B(2) + "12 Analytical Way", B(3) + "Marylebone", B(4) + "London",
          B(6) + "NW1 6XE"}},
        {&item("MnuNormalText"), 24, false,
         {B(10), B(10), B(10), B(10) + "Ada" + B(2) + "Lovelace", B(12) + "12 Analytical Way", B(14) + "Marylebone",
          B(16) + "London", B(20) + "NW1 6XE"}},
        {&item("MnuFont10"), 10, false, {}},
        {&item("MnuFont12"), 12, false, {}},
        {&item("MnuFont14"), 14, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        c.item->trigger();
        if (!c.lines.isEmpty())
            EXPECT_EQ(lines(), c.lines);
        else
            EXPECT_EQ(lines().size(), 8); // the Font=8 rows: three leading lines and five address lines
        EXPECT_EQ(surface().DrawFont().pointSizeF(), c.size);
        EXPECT_EQ(surface().DrawFont().bold(), c.bold);
        // Every line was ended in the font in force, so the text cursor stands below the last one.
        EXPECT_DOUBLE_EQ(surface().CurrentY, lines().size() * surface().TextHeight(QString()));
        EXPECT_EQ(surface().CurrentX, 0);
    }
}

TEST_F(PrintWindow, SizeAndWeightCarryIntoLaterCommands)
{
    fillAda();
    // Bold set first must survive the size change that follows, and the Font=18 layout still
    // starts with its 5-blank leading line.
    item("MnuBoldText").trigger();
    item("MnuFont18").trigger();
    EXPECT_TRUE(surface().DrawFont().bold());
    EXPECT_EQ(surface().DrawFont().pointSizeF(), 18);
    EXPECT_EQ(lines().first(), B(5));

    item("MnuFont24").trigger();
    item("MnuLeft").trigger();
    EXPECT_EQ(surface().DrawFont().pointSizeF(), 24);
    EXPECT_TRUE(surface().DrawFont().bold());
    EXPECT_EQ(lines().first(), B(20));

    // The weight and size are really drawn: bold 24-point text leaves more ink than normal 8-point.
    const int bold24 = inkOnSurface();
    item("MnuNormalText").trigger();
    item("MnuFont8").trigger();
    const int normal8 = inkOnSurface();
    EXPECT_GT(normal8, 0);
    EXPECT_GT(bold24, 2 * normal8);
}

TEST_F(PrintWindow, CommandsReadTheBoxesAfreshAndEmptyBoxesKeepTheStaircase)
{
    // With empty boxes the name line is 10 + "" + 2 blanks + "" = 12 blanks. Nothing but blanks is
    // written, so no ink is drawn.
    item("MnuFont8").trigger();
    EXPECT_EQ(lines(), (QStringList{B(10), B(10), B(10), B(12), B(12), B(14), B(16), B(20)}));
    EXPECT_EQ(inkOnSurface(), 0);

    // Typed but not saved: the next command shows it, blanks and all.
    fillAddress(QStringLiteral(" Ada"), QString(), QString(), QString(), QString(), QStringLiteral("NW1 "));
    item("MnuFont8").trigger();
    EXPECT_EQ(lines()[3], B(10) + " Ada" + B(2));
    EXPECT_EQ(lines()[7], B(20) + "NW1 ");
}

TEST_F(PrintWindow, ALayoutReplacesTheTextAndLeavesThePicture)
{
    fillAddress(QStringLiteral("Written"), QStringLiteral("Before"), QString(), QString(), QString(), QString());
    FrmPrint& w = window();
    app().PrintAddress(app().ShownAddress()); // as the address book's Print writes it
    // The address book's Print writes the 7 lines of RecordLayout.
    ASSERT_EQ(lines().size(), 7);
    browse(picture(QStringLiteral("red.bmp"), Qt::red, "BMP"));
    item("MnuImageSmall").trigger();
    // Kept so the test can show that a later layout command leaves the picture where it was.
    const QRect place = image().geometry();

    fillAda();
    item("MnuDown").trigger();
    // Down writes its own 7 lines in place of the earlier ones rather than after them.
    EXPECT_EQ(lines().size(), 7);
    EXPECT_TRUE(lines().filter(QStringLiteral("Written")).isEmpty());
    EXPECT_TRUE(image().HasPicture());
    EXPECT_EQ(image().geometry(), place);

    // Lines written afterwards go below the layout, as the address book's Print does.
    app().PrintAddress(app().ShownAddress());
    // 7 layout lines plus 7 more from Print gives 14.
    EXPECT_EQ(lines().size(), 14);
    EXPECT_EQ(lines().mid(7),
              AddressLines(RecordLayout(), {QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                                            QStringLiteral("12 Analytical Way"), QStringLiteral("Marylebone"),
                                            QStringLiteral("London"), QStringLiteral("NW1 6XE")}));

    // Cls clears the text and resets CurrentY but keeps the picture.
    w.Cls();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(inkOnSurface(), 0);
    EXPECT_EQ(surface().CurrentY, 0);
    EXPECT_TRUE(image().HasPicture());
}

TEST_F(PrintWindow, ShrinkingHalvesTheHeightAndTakesAThirdOfTheWidthEachTime)
{
    item("MnuImageSmall").trigger();
    EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 2245, 1568)));
    // The same place is checked two ways, through Pixels and through Px on each part.
    EXPECT_EQ(image().geometry(), QRect(0, 0, Px(2245), Px(1568)));
    item("MnuImageSmall").trigger();
    EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 748, 784)));

    // A picture loaded after shrinking is stretched to the shrunken size.
    browse(picture(QStringLiteral("green.bmp"), Qt::green, "BMP"));
    // The loaded picture takes the control's shrunken size, not its own 40 × 20.
    EXPECT_EQ(image().size(), QSize(Px(748), Px(784)));
    const QImage shown = image().grab().toImage();
    // The bottom-right pixel is green only if the picture was stretched over the whole control.
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::green));
}

TEST_F(PrintWindow, DraggingThePictureKeepsTheGrabbedSpotUnderTheMouse)
{
    item("MnuImageSmall").trigger();

    // A real press on the picture records the grab point and starts the drag.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), QPointF(20, 10), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&image(), &press);

    ASSERT_TRUE(dropOnSurface(QPointF(200, 100), FrmPrint::ImageDragFormat()));
    EXPECT_EQ(image().geometry(), Pixels(QRect(2700, 1350, 2245, 1568)));
    // 200 − 20 = 180 and 100 − 10 = 90 pixels, the same place the twip rectangle above describes.
    EXPECT_EQ(image().pos(), QPoint(180, 90));

    // Partly beyond the top left edge of the window.
    ASSERT_TRUE(dropOnSurface(QPointF(2, 4), FrmPrint::ImageDragFormat()));
    // 2 − 20 and 4 − 10 give a negative position, which is kept rather than clamped to the window.
    EXPECT_EQ(image().geometry(), Pixels(QRect(-270, -90, 2245, 1568)));
}

TEST_F(PrintWindow, OnlyThePictureCanBeDroppedAndOnlyOnTheSurface)
{
    FrmPrint& w = window();
    item("MnuImageSmall").trigger();
    // The surface refuses a text drag at the enter event, so the picture keeps its place.
    EXPECT_FALSE(dropOnSurface(QPointF(200, 100), QStringLiteral("text/plain")));
    EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 2245, 1568)));
    // A drop over the picture finds no taker on the picture or beneath it in the window.
    EXPECT_FALSE(image().acceptDrops());
    EXPECT_FALSE(w.client()->acceptDrops());
    EXPECT_FALSE(w.acceptDrops());
}

TEST_F(PrintWindow, BrowseOffersThePictureFiltersAndLoadsTheChosenFile)
{
    const QString red = picture(QStringLiteral("red.ico"), Qt::red, "ICO");
    // The dialog offers pictures first, with text files and all files as the other filters.
    browse(red);
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.kind = ShownBox::Kind::OpenFile,
                                                .title = "Copy Image!",
                                                .filters = {{{"Pictures(*.bmp;*.ico;*.wmf)", "*.bmp;*.ico;*.wmf"},
                                                             {"Text (*.txt)", "*.txt"},
                                                             {"All Files(*.*)", "*.*"}}},
                                                .selectedFilter = 0})));
    EXPECT_EQ(shownColour(), QColor(Qt::red));
    // A picture loaded at full size keeps the full-size place.
    EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 6735, 3135)));
}

TEST_F(PrintWindow, BrowseCancelledReloadsTheLastChoiceOrLeavesTheImageEmpty)
{
    // With no earlier choice, a cancelled Browse leaves the image empty.
    browse(std::nullopt);
    EXPECT_FALSE(image().HasPicture());

    browse(picture(QStringLiteral("blue.bmp"), Qt::blue, "BMP"));
    item("MnuDeleteImage").trigger();
    EXPECT_FALSE(image().HasPicture());
    EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 6735, 3135)));

    // A cancelled Browse loads the last file chosen again, even after Delete.
    browse(std::nullopt); // brings the deleted picture back
    EXPECT_EQ(shownColour(), QColor(Qt::blue));
}

TEST_F(PrintWindow, AMetafileIsShownAndPrinted)
{
    FrmPrint& w = window();
    w.show();
    writeFile(QStringLiteral("drawing.wmf"), metafile::RedRectangle());
    browse(path(QStringLiteral("drawing.wmf")));
    // Only one box, the file dialog, shows the metafile loaded without a problem box.
    EXPECT_TRUE(takeShown().size() == 1); // the file dialog, and no problem box
    ASSERT_TRUE(image().HasPicture());
    const QImage shown = image().Picture().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

    const QString pdf = path(QStringLiteral("envelope.pdf"));
    platform.answerPrinter(true, pdf);
    item("MnuPrint").trigger();
    EXPECT_EQ(platform.printedWindows, 1);
    const std::optional<QString> images = ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!images)
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    // The picture, with a mask for the ground it leaves clear.
    EXPECT_TRUE(images->contains(QStringLiteral(" image "))) << images->toStdString();
}

TEST_F(PrintWindow, AFileThatIsNoPictureIsReportedAndChangesNothing)
{
    FrmPrint& w = window();
    const QString good = picture(QStringLiteral("good.bmp"), Qt::red, "BMP");
    browse(good);
    item("MnuImageSmall").trigger();
    // Clears the dialog boxes of the setup so each case below sees only its own.
    takeShown();

    QFile bmp(good);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = bmp.readAll();
    // Written only to obtain the bytes of a whole icon, which are then cut in half.
    picture(QStringLiteral("whole.ico"), Qt::blue, "ICO");
    const QByteArray icoBytes = readFile(QStringLiteral("whole.ico"));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"letter.txt", "Dear Ada,\r\nthank you for the notes.\r\n"},
        {"cut.bmp", goodBytes.left(goodBytes.size() / 2)}, // cut inside the rows of pixels
        {"header.bmp", goodBytes.left(30)},                // cut inside the header
        {"cut.ico", icoBytes.left(icoBytes.size() / 2)},
        {"junk.bmp", "BM" + QByteArray(300, '\xA5')},
        {"empty.bmp", QByteArray()},
        // A placeable metafile header over no metafile, and a metafile cut inside its records.
        {"drawing.wmf", QByteArray::fromHex("d7cdc69a00000000000010270010e8030000000000000000") + QByteArray(64, '\0')},
        {"cut.wmf", metafile::RedRectangle().chopped(20)},
        // A bitmap header that sends libwmf into an endless loop.
        {"loops.wmf", metafile::RedRectangleWith(metafile::GreenBitmap(20))},
    };
    // For each bad file the dialog is followed by a problem box naming the file, and the red
    // picture and its shrunken place stay as they were.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The message answer is queued so the problem box can be dismissed without waiting.
        writeFile(QString::fromLatin1(f.name), f.bytes);
        platform.answerOpenFile(path(QString::fromLatin1(f.name)));
        platform.answerMessage(MsgResult::Ok);
        item("MnuBrowse").trigger();
        EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.kind = ShownBox::Kind::Message,
                                                       .title = "Image Problem!",
                                                       .textHas = {QString::fromLatin1(f.name)},
                                                       .icon = MsgIcon::Exclamation})));
        EXPECT_EQ(shownColour(), QColor(Qt::red));
        EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 2245, 1568)));
    }

    // What is no ordinary file under a picture's name is refused at once: a pipe with no writer is
    // not waited on (the window would hang for good), a device is not read without end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.bmp"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("endless.bmp"))));
    for (const char* name : {"pipe.bmp", "endless.bmp"}) {
        SCOPED_TRACE(name);
        // The optional bounds the watchdog to this one Browse: reset() ends it as soon as the
        // trigger returns, before the time check.
        std::optional<PipeWatchdog> watchdog(std::in_place, path(QStringLiteral("pipe.bmp")));
        QElapsedTimer took;
        took.start();
        platform.answerOpenFile(path(QString::fromLatin1(name)));
        platform.answerMessage(MsgResult::Ok);
        item("MnuBrowse").trigger();
        watchdog.reset();
        // Five seconds is the limit within which the refusal must come.
        EXPECT_LT(took.elapsed(), 5000);
        EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "Image Problem!", .textHas = {QString::fromLatin1(name)}})));
        EXPECT_EQ(shownColour(), QColor(Qt::red));
    }

    // The good file deleted behind the window's back: cancelling Browse reports it the same way.
    ASSERT_TRUE(QFile::remove(good));
    // Cancelling Browse reloads the last good choice, which is now missing and so is reported.
    platform.answerOpenFile(std::nullopt);
    platform.answerMessage(MsgResult::Ok);
    item("MnuBrowse").trigger();
    // The last good choice is the one loaded again, not any of the files refused since.
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "Image Problem!", .textHas = {QFileInfo(good).fileName()}})));
    EXPECT_EQ(shownColour(), QColor(Qt::red));
    // The window must be usable again after every refusal.
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PrintWindow, PrintingCancelledPrintsNothingAndSaysNothing)
{
    platform.answerPrinter(false);
    item("MnuPrint").trigger();
    EXPECT_EQ(platform.printedWindows, 0);
    // Only the printer dialog is shown, with no problem box after it.
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.kind = ShownBox::Kind::Printer})));
    EXPECT_FALSE(fileExists(QStringLiteral("printed.pdf")));
}

TEST_F(PrintWindow, AFailedPrintShowsTheProblemBoxAndChangesNothing)
{
    fillAda();
    item("MnuFont12").trigger();
    const QStringList before = lines();

    // Both failures must show the same box, with its text exactly as written, and keep the lines
    // as they were.
    const auto expectProblem = [&] {
        EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "Problem!",
                                                       .text = "The form can't be printed?.",
                                                       .icon = MsgIcon::Information,
                                                       .buttons = MsgButtons::Ok})));
        EXPECT_EQ(lines(), before);
    };
    // Two routes to failure: the platform failing the print, and a PDF path inside a folder that
    // does not exist.
    platform.printingFails = true;
    platform.answerPrinter(true);
    platform.answerMessage(MsgResult::Ok);
    item("MnuPrint").trigger();
    expectProblem();

    // A printer that cannot take the page: here a PDF in a folder that does not exist.
    platform.printingFails = false;
    platform.answerPrinter(true, path(QStringLiteral("no such folder/envelope.pdf")));
    platform.answerMessage(MsgResult::Ok);
    item("MnuPrint").trigger();
    expectProblem();
}

TEST_F(PrintWindow, PrintsTheAddressAsTextWithThePicture)
{
    fillAddress(QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("12 Analytical Way"),
                QStringLiteral("Marylebone"), QStringLiteral("Middlesex"), QStringLiteral("NW1 6XE"));
    FrmPrint& w = window();
    w.show();
    item("MnuFont12").trigger();
    browse(picture(QStringLiteral("stamp.bmp"), Qt::darkBlue, "BMP"));
    item("MnuImageSmall").trigger();
    // Drops the shrunken picture near the top of the surface so it appears on the printed page
    // too.
    ASSERT_TRUE(dropOnSurface(QPointF(400, 20), FrmPrint::ImageDragFormat()));

    const QString pdf = path(QStringLiteral("envelope.pdf"));
    platform.answerPrinter(true, pdf);
    item("MnuPrint").trigger();
    EXPECT_EQ(platform.printedWindows, 1);
    ASSERT_TRUE(fileExists(QStringLiteral("envelope.pdf")));
    EXPECT_TRUE(readFile(QStringLiteral("envelope.pdf")).startsWith("%PDF"));

    // -layout keeps the horizontal placement of the text, so the columns can be compared.
    const std::optional<QString> text = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const char* word : {"Ada", "Lovelace", "12 Analytical Way", "Marylebone", "Middlesex", "NW1 6XE"})
        EXPECT_TRUE(text->contains(QString::fromLatin1(word))) << word << " not in:\n" << text->toStdString();
    // Line by line, each lower line stands further right, as on the screen.
    const QStringList printed = text->split(QLatin1Char('\n'));
    // Gives the index of the word in the first line that holds it, or −1 when no line does.
    const auto column = [&](const char* word) {
        for (const QString& line : printed)
            if (const qsizetype at = line.indexOf(QString::fromLatin1(word)); at >= 0)
                return at;
        return qsizetype(-1);
    };
    EXPECT_LT(column("Ada"), column("12 Analytical Way"));
    EXPECT_LT(column("12 Analytical Way"), column("Marylebone"));
    EXPECT_LT(column("Marylebone"), column("Middlesex"));
    EXPECT_LT(column("Middlesex"), column("NW1 6XE"));

    const std::optional<QString> images = ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (images) { // a header, a rule and one picture
        // The list has a heading, a rule and one line for the single printed picture.
        EXPECT_EQ(images->trimmed().split(QLatin1Char('\n')).size(), 3) << images->toStdString();
    }
}

// What the window cuts off at its edges on the screen is cut off on paper too: with "Font=24"
// the postcode line runs past the lower edge and a long name past the right one.
TEST_F(PrintWindow, ThePageShowsNoMoreThanTheWindow)
{
    // These long names run past the right edge, and under Font=24 the postcode runs past the lower
    // edge.
    fillAddress(QStringLiteral("Augusta Ada King"), QStringLiteral("Countess of Lovelace and Baroness Byron"),
                QStringLiteral("12 Analytical Way"), QStringLiteral("Marylebone"), QStringLiteral("Middlesex"),
                QStringLiteral("NW1 6XE"));
    FrmPrint& w = window();
    w.show();
    item("MnuFont24").trigger();
    // A small dark picture in the window's top left corner marks where the window lies on paper.
    browse(picture(QStringLiteral("corner.bmp"), Qt::darkBlue, "BMP"));
    item("MnuImageSmall").trigger();

    const QString pdf = path(QStringLiteral("envelope.pdf"));
    platform.answerPrinter(true, pdf);
    item("MnuPrint").trigger();
    ASSERT_EQ(platform.printedWindows, 1);
    // The page is drawn in the screen's units: rastered at that resolution, a pixel of the
    // window is a pixel of the page.
    const int dpi = QPicture().logicalDpiY();
    if (!ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf, path(QStringLiteral("page"))}))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const QImage page(path(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());

    QRect ink;
    QPoint corner(-1, -1);
    // ink grows to cover every pixel darker than grey 200. corner is the first dark-blue pixel
    // found scanning rows from the top, which lies in the picture at the window's top left.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qGray(c.rgb()) > 200)
                continue;
            ink |= QRect(x, y, 1, 1);
            if (corner.x() < 0 && c.blue() > 100 && c.red() < 60)
                corner = QPoint(x, y);
        }
    ASSERT_GE(corner.x(), 0) << "the picture was not printed";
    // The text reached both edges on the screen: it must end at them, give or take a pixel.
    const QRect shown(corner, w.client()->size());
    EXPECT_LE(ink.right(), shown.right() + 1);
    EXPECT_LE(ink.bottom(), shown.bottom() + 1);
    // The 40-pixel allowance only requires the text to reach near both edges, showing it was cut
    // there and not earlier.
    EXPECT_GE(ink.right(), shown.right() - 40);
    EXPECT_GE(ink.bottom(), shown.bottom() - 40);
}

TEST_F(PrintWindow, TheLotteryBorrowsThePrinterDialog)
{
    QPrinter printer;
    platform.answerPrinter(true, path(QStringLiteral("numbers.pdf")));
    // ShowPrinterDialog returns true and leaves the chosen output file on the printer passed in.
    // Cancelling gives false.
    EXPECT_TRUE(window().ShowPrinterDialog(printer));
    EXPECT_EQ(printer.outputFileName(), path(QStringLiteral("numbers.pdf")));
    platform.answerPrinter(false);
    EXPECT_FALSE(window().ShowPrinterDialog(printer));
    // Using the dialog this way never shows the print window.
    EXPECT_FALSE(window().isVisible());
}

TEST_F(PrintWindow, HelpShowsThePrintPageAndLeavesTheWindowUp)
{
    FrmPrint& w = window();
    w.show();
    item("MnuHelp").trigger();
    FrmHelp& help = app().help();
    EXPECT_TRUE(help.isVisible());
    // Header and paragraphs are joined by "\r\n", and their text is compared exactly as it stands.
    EXPECT_EQ(Control<QLabel>(help, "LblAddressHeader").text(), "HELP FILES\r\nPrint!");
    const QStringList paragraphs = Control<QLabel>(help, "LblAddress").text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(paragraphs.size(), 4);
    EXPECT_TRUE(paragraphs[0].startsWith("This is a simple print option"));
    EXPECT_TRUE(paragraphs[1].startsWith("Use the Menu bar"));
    EXPECT_TRUE(paragraphs[2].startsWith("You can also select small text files"));
    EXPECT_TRUE(paragraphs[3].contains("wont be copied anyway.  Also if you"));
    EXPECT_TRUE(paragraphs[3].endsWith("nothing will happen  so simply go more slowly."));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PrintWindow, ExitCancelledKeepsEverything)
{
    fillAda();
    FrmPrint& w = window();
    w.show();
    item("MnuBoldText").trigger();
    // Cancel on the Exit question must keep the window, its font and its 8 lines.
    platform.answerMessage(MsgResult::Cancel);
    item("MnuExit").trigger();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Exit To Address Book!",
                                                .text = "Exit ?",
                                                .icon = MsgIcon::None,
                                                .buttons = MsgButtons::OkCancel})));
    EXPECT_TRUE(app().hasPrint());
    EXPECT_TRUE(w.isVisible());
    // 8 lines are the Font=8 staircase that BoldText writes.
    EXPECT_EQ(lines().size(), 8);
}

TEST_F(PrintWindow, ExitShowsTheAddressBookAndTheNextOpeningStartsAfresh)
{
    fillAda();
    FrmPrint& w = window();
    w.show();
    item("MnuFont24").trigger();
    item("MnuBoldText").trigger();
    browse(picture(QStringLiteral("red.bmp"), Qt::red, "BMP"));
    item("MnuImageSmall").trigger();

    platform.answerMessage(MsgResult::Ok);
    item("MnuExit").trigger();
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_FALSE(app().hasPrint());
    // Runs deferred deletes so the old window is gone before window() opens a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    window();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(surface().DrawFont().pointSizeF(), 8);
    EXPECT_FALSE(surface().DrawFont().bold());
    EXPECT_FALSE(image().HasPicture());
    EXPECT_EQ(image().geometry(), Pixels(QRect(0, 0, 6735, 3135)));
    // The last choice does not pass to the new window, so a cancelled Browse loads nothing.
    browse(std::nullopt); // no earlier choice to load again
    EXPECT_FALSE(image().HasPicture());
}
