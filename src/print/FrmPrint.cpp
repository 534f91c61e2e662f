/*
 * The envelope print window: a fixed-size form holding a white drawing surface for the address and
 * a picture control created above it, plus a menu bar whose commands drive both. Text reaches the
 * surface only through PrintLine and Cls, and the twelve Bold, Font and Align items all funnel
 * into LayOutAddress. The picture's place is kept in image_ and changed only through placeImage,
 * which the shrink command and drag-and-drop both use. A drag starts in ImgShow_MouseDown, which
 * records grab_; the form's event filter on the surface receives the drop and hands it to
 * Form_DragDrop, which reads grab_ back. Printing asks for a printer, then passes the client area
 * to the platform to print.
 */
#include "FrmPrint.h"

#include "BitmapCheck.h"
#include "shell/ImageBox.h"
#include "shell/Platform.h"
#include "shell/PosixFile.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {
// The picture's starting size in twips, a little larger than the 6720 by 3120 client area it is
// placed over.
constexpr int kImageWidth = 6735;
constexpr int kImageHeight = 3135;

// An outline of the picture's size, for the mouse to carry while the picture is dragged.
QPixmap Outline(QSize size)
{
    // Keeps the pixmap at least one pixel each way, so a picture of no size still yields a pixmap
    // the painter can draw on.
    QPixmap outline(size.expandedTo(QSize(1, 1)));
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The rectangle is shrunk by one so its right and bottom edges fall inside the pixmap rather
    // than one pixel past it.
    painter.drawRect(outline.rect().adjusted(0, 0, -1, -1));
    return outline;
}
} // namespace

FrmPrint::FrmPrint(WindowHost& registry) : cForm(registry, QStringLiteral("Print Me"), 6720, 3120, Border::FixedSingle)
{
    SetBackColour(0xFFFFFF);

    Surface = Named(new cEnvelopeSurface(client()), "Surface");
    PlaceTwips(Surface, 0, 0, 6720, 3120);
    Surface->SetBackColour(0xFFFFFF);
    Surface->SetDrawFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    Surface->setAccessibleName(QStringLiteral("Envelope"));
    Surface->setAcceptDrops(true);
    // The form watches the surface's events, and its eventFilter is where picture drags are
    // accepted and drops are placed.
    Surface->installEventFilter(this);

    // Created after the surface, so it lies above the text.
    ImgShow = Named(new cImage(client()), "ImgShow");
    ImgShow->setAccessibleName(QStringLiteral("Envelope picture"));
    // Goes through placeImage rather than PlaceTwips so that image_ holds the starting rectangle,
    // which shrinking and dropping later read.
    placeImage({0, 0, kImageWidth, kImageHeight});
    connect(ImgShow, &cImage::MouseDown, this,
            [this](int button, int shift, double x, double y) { ImgShow_MouseDown(button, shift, x, y); });

    QMenuBar* bar = menuBar();
    // Turns a command into a slot without arguments that captures it, so every layout menu item
    // shares LayOutAddress.
    const auto layout = [this](LayoutCommand command) { return [this, command] { LayOutAddress(command); }; };
    MnuPrint = Named(AddCommand(bar, QStringLiteral("&Print"), [this] { MnuPrint_Click(); }), "MnuPrint");
    MnuBold = Named(AddMenu(bar, QStringLiteral("&Bold")), "MnuBold");
    MnuBoldText = Named(AddItem(MnuBold, QStringLiteral("Bold Text"), layout(LayoutCommand::BoldText)), "MnuBoldText");
    MnuNormalText =
        Named(AddItem(MnuBold, QStringLiteral("Normal Text"), layout(LayoutCommand::NormalText)), "MnuNormalText");
    MnuFont = Named(AddMenu(bar, QStringLiteral("F&ont")), "MnuFont");
    MnuFontSizes = Named(MnuFont->addMenu(QStringLiteral("&Font Sizes")), "MnuFontSizes");
    MnuFont8 = Named(AddItem(MnuFontSizes, QStringLiteral("Font=8"), layout(LayoutCommand::Font8)), "MnuFont8");
    MnuFont10 = Named(AddItem(MnuFontSizes, QStringLiteral("Font=10"), layout(LayoutCommand::Font10)), "MnuFont10");
    MnuFont12 = Named(AddItem(MnuFontSizes, QStringLiteral("Font=12"), layout(LayoutCommand::Font12)), "MnuFont12");
    MnuFont14 = Named(AddItem(MnuFontSizes, QStringLiteral("Font=14"), layout(LayoutCommand::Font14)), "MnuFont14");
    MnuFont18 = Named(AddItem(MnuFontSizes, QStringLiteral("Font=18"), layout(LayoutCommand::Font18)), "MnuFont18");
    MnuFont24 = Named(AddItem(MnuFontSizes, QStringLiteral("Font=24"), layout(LayoutCommand::Font24)), "MnuFont24");
    MnuAlign = Named(AddMenu(bar, QStringLiteral("&Align ")), "MnuAlign");
    MnuLeft = Named(AddItem(MnuAlign, QStringLiteral("Left"), layout(LayoutCommand::Left)), "MnuLeft");
    MnuMoreLeft = Named(AddItem(MnuAlign, QStringLiteral("More Left"), layout(LayoutCommand::MoreLeft)), "MnuMoreLeft");
    MnuDown = Named(AddItem(MnuAlign, QStringLiteral("Down"), layout(LayoutCommand::Down)), "MnuDown");
    MnuDefault = Named(AddItem(MnuAlign, QStringLiteral("Default"), layout(LayoutCommand::Default)), "MnuDefault");
    MnuImage = Named(AddMenu(bar, QStringLiteral("&Image")), "MnuImage");
    MnuBrowse = Named(AddItem(MnuImage, QStringLiteral("Browse"), [this] { MnuBrowse_Click(); }), "MnuBrowse");
    MnuImageSmall = Named(
        AddItem(MnuImage, QStringLiteral("Image Small Drag And Drop!"), [this] { MnuImageSmall_Click(); }),
        "MnuImageSmall");
    MnuDeleteImage =
        Named(AddItem(MnuImage, QStringLiteral("Delete Image"), [this] { MnuDeleteImage_Click(); }), "MnuDeleteImage");
    Mnuz = Named(AddSpacer(bar), "Mnuz");
    Mnuz->setEnabled(true);
    MnuHelp = Named(AddCommand(bar, QStringLiteral("&Help"), [this] { MnuHelp_Click(); }), "MnuHelp");
    // Each spacer is created in this order after Help, written through a pointer to its member and
    // given its name.
    const std::pair<QAction**, const char*> spacers[] = {{&Mnu3, "Mnu3"}, {&Mnu4, "Mnu4"},   {&Mnu5, "Mnu5"},
                                                         {&Mnu6, "Mnu6"}, {&Mnu7, "Mnu7"},   {&Mnu8, "Mnu8"},
                                                         {&Mnu10, "Mnu10"}, {&nu11, "nu11"}};
    for (const auto& [entry, name] : spacers)
        *entry = Named(AddSpacer(bar), name);
    Mnu7->setVisible(false);
    MnuExit = Named(AddCommand(bar, QStringLiteral("E&xit"), [this] { MnuExit_Click(); }), "MnuExit");
}

void FrmPrint::Form_Load()
{
    Centre();
    Surface->SetFontSize(8);
    Surface->SetFontBold(false);
    Cls();
}

void FrmPrint::PrintLine(const QString& text) { Surface->WriteLine(text); }

void FrmPrint::Cls() { Surface->Clear(); }

void FrmPrint::WriteAddress(const AddressTexts& address)
{
    // Nothing is cleared first, so the address is appended below whatever lines the surface
    // already holds.
    for (const QString& line : AddressLines(RecordLayout(), address))
        PrintLine(line);
}

bool FrmPrint::ShowPrinterDialog(QPrinter& printer) { return host.platform.printerDialog(printer, this); }

void FrmPrint::LayOutAddress(LayoutCommand command)
{
    const EnvelopeLayout layout = LayoutOf(command);
    // Clearing first restarts the text at the top left instead of adding a second copy of the
    // address.
    Cls();
    // When a layout leaves the size or the weight empty, the surface keeps the one an earlier
    // command set.
    if (layout.fontSize)
        Surface->SetFontSize(*layout.fontSize);
    if (layout.bold)
        Surface->SetFontBold(*layout.bold);
    for (const QString& line : AddressLines(layout, host.ShownAddress()))
        PrintLine(line);
}

void FrmPrint::MnuPrint_Click()
{
    // High resolution lets the surface redraw its lines as text at the printer's own resolution.
    QPrinter printer(QPrinter::HighResolution);
    if (!ShowPrinterDialog(printer))
        return;
    // The window's inner area, text and picture, as the screen shows it; not its frame or menus.
    if (!host.platform.printWindow(*client(), printer))
        host.platform.messageBox({.title = QStringLiteral("Problem!"),
                                  .text = QStringLiteral("The form can't be printed?."),
                                  .icon = MsgIcon::Information});
}

void FrmPrint::MnuBrowse_Click()
{
    const QList<FileFilter> filters{
        {QStringLiteral("Pictures(*.bmp;*.ico;*.wmf)"), QStringLiteral("*.bmp;*.ico;*.wmf")},
        {QStringLiteral("Text (*.txt)"), QStringLiteral("*.txt")},
        {QStringLiteral("All Files(*.*)"), QStringLiteral("*.*")},
    };
    // Cancelling loads the last chosen file again (or clears the picture when there is none).
    const QString path = host.platform.openFileDialog(QStringLiteral("Copy Image!"), filters, 0).value_or(lastPath_);
    if (!loadPicture(path)) {
        // Text files, damaged pictures and picture kinds that cannot be read leave the window as
        // it was, the last good choice included.
        host.platform.messageBox(
            {.title = QStringLiteral("Image Problem!"),
             .text = QStringLiteral("The file \"%1\" can't be loaded as a picture.\nThe image stays as it was.")
                         .arg(QFileInfo(path).fileName()),
             .icon = MsgIcon::Exclamation});
        return;
    }
    // Updated only after a successful load, so a later cancel reloads the last good picture, not a
    // rejected file.
    lastPath_ = path;
}

bool FrmPrint::loadPicture(const QString& path)
{
    // Read as the picture is: what is no ordinary file is not waited on here either. No path (a
    // cancel with no earlier choice) reads nothing, and the picture is cleared below.
    const Result<QByteArray> bytes = posix::ReadOrdinaryFile(path, kLargestPicture);
    // The check runs only when the file could be read. It gets the header bytes together with the
    // file's full length, and if it reports the file cut short, the picture is left untouched.
    if (bytes && BitmapCutShort(bytes->left(kBitmapHeadBytes), bytes->size()))
        return false;
    return ImgShow->LoadPicture(path);
}

// Shrinks from the rectangle last placed, and placeImage keeps image_ in step, so repeated use
// works from the current size.
void FrmPrint::MnuImageSmall_Click() { placeImage(ShrinkImage(image_)); }

// Only the picture is cleared; image_ and the control's place stay, so the next picture loaded
// appears where this one was.
void FrmPrint::MnuDeleteImage_Click() { ImgShow->ClearPicture(); }

void FrmPrint::MnuHelp_Click()
{
    host.ShowHelp(
        QStringLiteral("Print!"),
        {QStringLiteral("This is a simple print option to print out your addresses first and foremost make sure the "
                        "printer is functioning and turned on."),
         QStringLiteral("Use the Menu bar to manipulate the text the way you want it try it out on an old envelope "
                        "first, and if you want to add a picture or graphic you can print out the entire picture or "
                        "drag and drop it to any position you want."),
         QStringLiteral("You can also select small text files to print select the type of file you are copying in the "
                        "dialog box which appears."),
         QStringLiteral("There is no point in selecting a file that is too large it wont be copied anyway.  Also if you "
                        "try and drag and drop the image too fast nothing will happen  so simply go more slowly.")});
}

void FrmPrint::MnuExit_Click()
{
    const MsgResult answer = host.platform.messageBox({.title = QStringLiteral("Exit To Address Book!"),
                                                       .text = QStringLiteral("Exit ?"),
                                                       .buttons = MsgButtons::OkCancel});
    if (answer != MsgResult::Ok)
        return;
    host.window(WindowKind::RizuzAzuz).BringUp();
    host.Unload(WindowKind::Print); // this window goes once the event loop runs again; nothing of it is touched after
}

void FrmPrint::ImgShow_MouseDown(int, int, double x, double y)
{
    // Rounds to whole twips and keeps the grab point so the drop can be placed relative to it.
    grab_ = QPoint(int(std::lround(x)), int(std::lround(y)));
    auto* data = new QMimeData;
    // The payload is empty; only the format matters, since the surface's filter accepts drags by
    // format alone.
    data->setData(ImageDragFormat(), QByteArray());
    auto* drag = new QDrag(ImgShow);
    drag->setMimeData(data);
    drag->setPixmap(Outline(ImgShow->size()));
    // The grab point is converted from twips to pixels so the outline keeps the same offset under
    // the cursor as the picture had.
    drag->setHotSpot(QPoint(Px(grab_.x()), Px(grab_.y())));
    // Runs its own event loop until the drop or cancel, so Form_DragDrop has already run when this
    // returns after a drop.
    drag->exec(Qt::MoveAction);
}

void FrmPrint::Form_DragDrop(double x, double y)
{
    const QPoint drop(int(std::lround(x)), int(std::lround(y)));
    // The picture keeps its size; only its top left moves to where DropPlace puts it from the drop
    // point and grab_.
    placeImage(QRect(DropPlace(drop, grab_), image_.size()));
}

QString FrmPrint::ImageDragFormat() { return QStringLiteral("application/x-tolva-envelope-image"); }

bool FrmPrint::eventFilter(QObject* watched, QEvent* event)
{
    // Only the surface takes drops: a drop on the picture itself reaches nobody and changes nothing.
    if (watched != Surface)
        return cForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Refusing at DragEnter and DragMove shows the no-drop cursor, and a Drop event never
        // reaches the surface for that drag.
        if (!drop->mimeData() || !drop->mimeData()->hasFormat(ImageDragFormat())) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            Form_DragDrop(kTwipsPerPixel * drop->position().x(), kTwipsPerPixel * drop->position().y());
        return true;
    }
    default:
        return cForm::eventFilter(watched, event);
    }
}

void FrmPrint::placeImage(const QRect& twips)
{
    // Stored before the control is moved, so image_ always matches where the picture is shown.
    image_ = twips;
    PlaceTwips(ImgShow, twips.left(), twips.top(), twips.width(), twips.height());
}
