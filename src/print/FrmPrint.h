#pragma once
// The envelope print window: the address the address book shows, written as lines of text on a
// white surface the size of an envelope's face, with a picture above it that can be loaded,
// shrunk, dragged aside and removed; the whole window prints as it looks.

#include "EnvelopeLayout.h"
#include "EnvelopeSurface.h"
#include "shell/Form.h"
#include "shell/ImageBox.h"

class QAction;
class QMenu;
class QPrinter;

class FrmPrint : public cForm {
    Q_OBJECT
public:
    explicit FrmPrint(WindowHost& host);
    void Form_Load() override;

    // ---- what the address book and the lottery window use, through the registry
    // Erases the text and puts the text cursor at the top left; the picture is not touched.
    void Cls();
    // Writes the address (the one the book shows), in the record's staircase, below what the
    // surface holds.
    void WriteAddress(const AddressTexts& address);
    // The printer dialog of the window's dialog control, which the lottery window borrows;
    // false when the user cancels.
    bool ShowPrinterDialog(QPrinter& printer);

    // The data a drag of the picture carries; drops without it are refused.
    static QString ImageDragFormat();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes one line at the text cursor, in the surface's current font and weight, and moves
    // the cursor to the start of the next line. Text lies beneath the picture.
    void PrintLine(const QString& text);

    // The twelve commands of the Bold, Font and Align menus: clear the text, make the command's
    // font change and write the address book's current address in the command's layout.
    void LayOutAddress(LayoutCommand command);
    void MnuPrint_Click();
    void MnuBrowse_Click();
    void MnuImageSmall_Click();
    void MnuDeleteImage_Click();
    void MnuHelp_Click();
    void MnuExit_Click();
    // Any button pressed on the picture starts dragging it; x and y are twips within it.
    void ImgShow_MouseDown(int button, int shift, double x, double y);
    // The picture dropped on the surface at x, y (twips of the window).
    void Form_DragDrop(double x, double y);

    // The picture of ImgShow from a file; an empty path clears it. False, with the picture as it
    // was, when the file cannot be shown as a picture.
    bool loadPicture(const QString& path);
    void placeImage(const QRect& twips);

    // The drawing surface filling the window; its font (size and bold) is the one the layouts
    // set and keep. Written on through PrintLine and Cls, so that what is printed on paper
    // matches the screen.
    cEnvelopeSurface* Surface;
    // The picture, stretched to its own size, above the surface.
    cImage* ImgShow;

    QAction* MnuPrint;
    QMenu* MnuBold;
    QAction* MnuBoldText;
    QAction* MnuNormalText;
    QMenu* MnuFont;
    QMenu* MnuFontSizes;
    QAction* MnuFont8;
    QAction* MnuFont10;
    QAction* MnuFont12;
    QAction* MnuFont14;
    QAction* MnuFont18;
    QAction* MnuFont24;
    QMenu* MnuAlign;
    QAction* MnuLeft;
    QAction* MnuMoreLeft;
    QAction* MnuDown;
    QAction* MnuDefault;
    QMenu* MnuImage;
    QAction* MnuBrowse;
    QAction* MnuImageSmall;
    QAction* MnuDeleteImage;
    QAction* Mnuz; // spacer
    QAction* MnuHelp;
    QAction* Mnu3; // spacer
    QAction* Mnu4; // spacer
    QAction* Mnu5; // spacer
    QAction* Mnu6; // spacer
    QAction* Mnu7; // spacer
    QAction* Mnu8; // spacer
    QAction* Mnu10; // spacer
    QAction* nu11; // spacer
    QAction* MnuExit;

    QRect image_;      // the picture's place and size in twips
    QPoint grab_;      // the mouse within the picture when the last drag began, in twips
    QString lastPath_; // the picture file last chosen in the open-file dialog; empty until one is
};
