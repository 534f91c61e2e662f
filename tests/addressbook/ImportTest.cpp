// vCard files into the book from outside: dropped on its window (a file manager's drag, made up
// here as the events Qt delivers, since no tool drives a file drop on a real display), and the
// files the program was started with, which wait for the book to come up.
#include "BookFixture.h"

#include "app/FrmWellcome.h"
#include "support/Controls.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {
QByteArray Card(const char* family, const char* given = "")
{
    return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + family + ";" + given + ";;;\r\nEND:VCARD\r\n";
}

struct Dragged {
    bool entered = false;  // the drag over the control was accepted
    bool dropped = false;  // and so was the drop
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags what `data` holds over the middle of a control of the book and lets go there, as a file
// manager's drag does.
Dragged Drag(QWidget* control, const QMimeData& data, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
{
    const QPoint at = control->rect().center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &enter);
    Dragged dragged{.entered = enter.isAccepted(), .action = enter.dropAction()};
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &drop);
    dragged.dropped = drop.isAccepted();
    return dragged;
}

class BookImport : public BookTest {
protected:
    // The program started, its book on show as the welcome screen's tick brings it up.
    FrmRizuzAzuz& bookUp()
    {
        startUp();
        Tick(Control<QTimer>(app().wellcome(), "Timer1"));
        QCoreApplication::processEvents();
        return book();
    }
    QUrl fileUrl(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    Dragged dropFiles(QWidget* control, const QStringList& names, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
    {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(name.contains(QLatin1Char(':')) ? QUrl(name) : fileUrl(name));
        QMimeData data;
        data.setUrls(urls);
        return Drag(control, data, offered);
    }
    // Lets the event loop turn until a box has been shown, or a moment has gone by without one.
    bool boxCame() { return QTest::qWaitFor([this] { return !platform.shown.empty(); }, 2000); }
};
} // namespace

TEST_F(BookImport, DroppedVCardFilesAreImportedReportedAndTheFirstNewRecordShown)
{
    AddressRecord old;
    old.LastName = QStringLiteral("Old");
    writeRecords({old});
    writeFile(QStringLiteral("a.vcf"), Card("Ash", "Ann") + Card("Birch"));
    writeFile(QStringLiteral("b.VCF"), Card("Cedar"));
    FrmRizuzAzuz& b = bookUp();
    // What was typed into the record on show is kept: it is stored before the cards come.
    box("TxtLastName").setText(QStringLiteral("Older"));

    platform.answerMessage(MsgResult::Ok);
    const Dragged dragged = dropFiles(&box("TxtLastName"), {QStringLiteral("a.vcf"), QStringLiteral("b.VCF")});
    EXPECT_TRUE(dragged.entered);
    EXPECT_TRUE(dragged.dropped);
    EXPECT_EQ(dragged.action, Qt::CopyAction) << "a move would let the file manager delete the files";
    ASSERT_TRUE(boxCame());
    EXPECT_THAT(takeShown(), ::testing::ElementsAre(IsBox({.title = QStringLiteral("vCard Import!"),
                                                           .text = QStringLiteral("3 cards read: 3 added, 0 already in the book."),
                                                           .icon = MsgIcon::Information,
                                                           .buttons = MsgButtons::Ok,
                                                           .owner = &b})));
    EXPECT_EQ(storedNames(), QStringList({"Older", "Ash", "Birch", "Cedar"}));
    EXPECT_EQ(box("TxtLastName").text(), QStringLiteral("Ash")) << "the text box took no file name";
    EXPECT_EQ(box("TxtFirstname").text(), QStringLiteral("Ann"));
    EXPECT_EQ(box("TxtRecord").text(), RecordNumberText(2, 4));
    EXPECT_EQ(focused(), &box("TxtLastName"));

    // The same files once more, on the open notes page this time: nothing new, and the book stays
    // on its record.
    clickImage("Img1");
    ASSERT_TRUE(notesBox("TxtComments").isVisible());
    platform.answerMessage(MsgResult::Ok);
    EXPECT_TRUE(dropFiles(notesBox("TxtComments").viewport(), {QStringLiteral("a.vcf"), QStringLiteral("b.VCF")}).dropped);
    ASSERT_TRUE(boxCame());
    expectBox(QStringLiteral("vCard Import!"), QStringLiteral("3 cards read: 0 added, 3 already in the book."),
              MsgIcon::Information);
    EXPECT_EQ(storedCount(), 4);
    EXPECT_EQ(recordNumber(), RecordNumberText(2, 4));
    EXPECT_EQ(box("TxtLastName").text(), QStringLiteral("Ash"));
}

TEST_F(BookImport, DropsOfAnythingButVCardFilesAreRefused)
{
    writeFile(QStringLiteral("a.vcf"), Card("Ash"));
    writeFile(QStringLiteral("notes.txt"), Card("Text"));
    bookUp();
    const struct {
        const char* what;
        QStringList files;
        Qt::DropActions offered;
    } cases[] = {
        {"another kind of file", {"notes.txt"}, Qt::CopyAction},
        {"a vCard file with another", {"a.vcf", "notes.txt"}, Qt::CopyAction},
        {"a vCard file elsewhere", {"https://example.org/a.vcf"}, Qt::CopyAction},
        {"a vCard file that may only be moved", {"a.vcf"}, Qt::MoveAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (QWidget* control : {static_cast<QWidget*>(&box("TxtLastName")), static_cast<QWidget*>(&label("LblHeader")),
                                 static_cast<QWidget*>(&button("CmdNew"))}) {
            SCOPED_TRACE(control->metaObject()->className());
            const Dragged dragged = dropFiles(control, c.files, c.offered);
            EXPECT_FALSE(dragged.entered);
            EXPECT_FALSE(dragged.dropped);
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform.shown.empty());
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Dat")) && storedCount() > 0);
    EXPECT_TRUE(box("TxtLastName").text().isEmpty());

    // A drag of text is still the text box's own.
    QMimeData text;
    text.setText(QStringLiteral("Smith"));
    EXPECT_TRUE(Drag(&box("TxtLastName"), text).dropped);
    EXPECT_EQ(box("TxtLastName").text(), QStringLiteral("Smith"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(BookImport, AnEmptyBookTakesTheCardsFromItsFirstRecord)
{
    writeFile(QStringLiteral("a.vcf"), Card("Ash") + Card("Birch"));
    bookUp();
    platform.answerMessage(MsgResult::Ok);
    ASSERT_TRUE(dropFiles(&label("LblHeader"), {QStringLiteral("a.vcf")}).dropped);
    ASSERT_TRUE(boxCame());
    takeShown();
    EXPECT_EQ(storedNames(), QStringList({"Ash", "Birch"})) << "no blank record stands before the cards";
    EXPECT_EQ(box("TxtRecord").text(), RecordNumberText(1, 2));
    EXPECT_EQ(box("TxtLastName").text(), QStringLiteral("Ash"));
}

TEST_F(BookImport, AFileThatCannotBeReadImportsNothing)
{
    AddressRecord old;
    old.LastName = QStringLiteral("Old");
    writeRecords({old});
    writeFile(QStringLiteral("a.vcf"), Card("Ash"));
    QDir().mkdir(QStringLiteral("folder.vcf"));
    FrmRizuzAzuz& b = bookUp();
    platform.answerMessage(MsgResult::Ok);
    ASSERT_TRUE(dropFiles(&box("TxtLastName"), {QStringLiteral("a.vcf"), QStringLiteral("folder.vcf")}).dropped);
    ASSERT_TRUE(boxCame());
    EXPECT_THAT(takeShown(), ::testing::ElementsAre(IsBox({.title = QStringLiteral("vCard Import!"),
                                                           .textHas = {QStringLiteral("Nothing was imported: cannot read"),
                                                                       QStringLiteral("folder.vcf")},
                                                           .icon = MsgIcon::Critical,
                                                           .owner = &b})));
    EXPECT_EQ(storedNames(), QStringList({"Old"}));
    EXPECT_EQ(recordNumber(), RecordNumberText(1, 1));
    EXPECT_EQ(box("TxtLastName").text(), QStringLiteral("Old"));
}

// The files the program is started with (the desktop's open-with) wait until the book has loaded
// and come up; a later delivery, with the book hidden behind another window, brings it up.
TEST_F(BookImport, FilesGivenAtTheStartWaitForTheBookToComeUp)
{
    writeFile(QStringLiteral("a.vcf"), Card("Ash"));
    writeFile(QStringLiteral("b.vcf"), Card("Birch"));
    app().ImportContacts(ReadImportFiles({path(QStringLiteral("a.vcf"))}));
    startUp();
    ASSERT_TRUE(app().hasAddressBook());
    QTest::qWait(50);
    EXPECT_TRUE(platform.shown.empty()) << "the book has loaded but is not on show yet";
    EXPECT_FALSE(fileExists(QStringLiteral("Records.Dat")) && storedCount() > 0);

    platform.answerMessage(MsgResult::Ok);
    Tick(Control<QTimer>(app().wellcome(), "Timer1"));
    ASSERT_TRUE(boxCame());
    EXPECT_THAT(takeShown(), ::testing::ElementsAre(IsBox({.title = QStringLiteral("vCard Import!"),
                                                           .text = QStringLiteral("1 card read: 1 added, 0 already in the book."),
                                                           .owner = &book()})));
    EXPECT_EQ(storedNames(), QStringList({"Ash"}));
    EXPECT_EQ(box("TxtLastName").text(), QStringLiteral("Ash"));

    Control<QAction>(app().wellcome(), "MnuClock").trigger();
    ASSERT_FALSE(book().isVisible());
    platform.answerMessage(MsgResult::Ok);
    app().ImportContacts(ReadImportFiles({path(QStringLiteral("b.vcf"))}));
    ASSERT_TRUE(boxCame());
    EXPECT_THAT(takeShown(), ::testing::ElementsAre(IsBox({.text = QStringLiteral("1 card read: 1 added, 0 already in the book."),
                                                           .owner = &book()})));
    EXPECT_TRUE(book().isVisible());
    EXPECT_EQ(storedNames(), QStringList({"Ash", "Birch"}));
    EXPECT_EQ(box("TxtLastName").text(), QStringLiteral("Birch"));
}

// A box on show stands for something the user is doing (Delete asks about the record on show):
// the files wait until it has gone.
TEST_F(BookImport, FilesWaitWhileABoxStands)
{
    writeFile(QStringLiteral("a.vcf"), Card("Ash"));
    FrmRizuzAzuz& b = bookUp();
    auto* standing = new QDialog(&b);
    standing->setModal(true);
    standing->show();
    ASSERT_EQ(QApplication::activeModalWidget(), standing);

    app().ImportContacts(ReadImportFiles({path(QStringLiteral("a.vcf"))}));
    QTest::qWait(400);
    EXPECT_TRUE(platform.shown.empty());
    EXPECT_EQ(recordNumber(), RecordNumberText(1, 1));

    platform.answerMessage(MsgResult::Ok);
    delete standing;
    ASSERT_TRUE(boxCame());
    takeShown();
    EXPECT_EQ(storedNames(), QStringList({"Ash"}));
}

// Files handed over while a box stands wait for it; when the system ends the program under that
// box (logout, Ctrl+C), they go into the book before it ends, as the command that handed them
// over said they would. The record on screen is stored with them, once the cards are in.
TEST_F(BookImport, FilesWaitingBehindABoxGoInWhenTheProgramIsEnded)
{
    AddressRecord old;
    old.LastName = QStringLiteral("Old");
    writeRecords({old});
    writeFile(QStringLiteral("a.vcf"), Card("Ash") + Card("Birch"));
    FrmRizuzAzuz& b = bookUp();
    box("TxtFirstname").setText(QStringLiteral("Typed"));
    auto* standing = new QDialog(&b);
    standing->setModal(true);
    standing->show();
    app().ImportContacts(ReadImportFiles({path(QStringLiteral("a.vcf"))}));
    QTest::qWait(50);
    ASSERT_EQ(storedNames(), QStringList({"Old"}));

    app().SaveAndEnd();
    delete standing;
    EXPECT_TRUE(app().ended());
    EXPECT_TRUE(platform.shown.empty()) << "no report holds the end back";
    EXPECT_EQ(storedNames(), QStringList({"Old", "Ash", "Birch"}));
    EXPECT_EQ(stored(1).FirstName.trimmed(), QStringLiteral("Typed"));
}
