// The address book window: the load steps and start-up order, the exits, colours, the File
// entries, About, Help, the phone dialer, printing the address and the menu bar.
#include "BookFixture.h"

#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "print/FrmPrint.h"
#include "app/FrmAbout.h"
#include "app/FrmHelp.h"
#include "app/FrmWellcome.h"
#include "shell/PictureBox.h"
#include "support/Controls.h"
#include "support/MenuSwitch.h"

#include <QAction>
#include <QImage>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

// One record is written before start-up, so the load steps have something to show. The book exists
// but stays hidden behind the welcome window, whose label is still empty. A single tick of that
// window's timer is what reveals the book.
TEST_F(BookTest, StartUpLoadsTheBookHiddenAndShowsItOnTheFirstTick)
{
    AddressRecord r;
    r.LastName = QStringLiteral("First");
    writeRecords({r});
    startUp();
    ASSERT_TRUE(app().hasAddressBook());
    FrmRizuzAzuz& b = book();
    EXPECT_FALSE(b.isVisible());
    EXPECT_TRUE(app().wellcome().isVisible());
    EXPECT_TRUE(Control<QLabel>(app().wellcome(), "LblWellcome").text().isEmpty());

    // The load steps' results.
    EXPECT_EQ(box("TxtRecord").text(), " 1 /  1");
    EXPECT_EQ(box("TxtLastName").text(), "First");
    // Both notes boxes start hidden after loading; the File entries test later expects TxtComments
    // to be shown once Img1 is clicked.
    EXPECT_TRUE(notesBox("TxtSecret").isHidden());
    EXPECT_TRUE(notesBox("TxtComments").isHidden());
    // LblDate shows the fixture's day, 15 March 2024, in the short-date form. LblCalendar shows
    // the same day as day, month and two-digit year joined by colons.
    EXPECT_EQ(label("LblDate").text(), ShortDate("15/03/2024"));
    EXPECT_EQ(label("LblCalendar").text(), "15:03:24");
    // The caption is built from exactly 131 blanks and then the word; the next test checks where
    // that lands in pixels.
    EXPECT_EQ(Control<cFrame>(book(), "FrmBook").title(), QString(131, QLatin1Char(' ')) + QStringLiteral("Commands"));
    EXPECT_EQ(b.windowTitle(), "Rizuz Azuz");
    // The calendar shows today's month, and a click on it is no alarm: the book is not setting one.
    clickDay(QDate(2024, 3, 1));
    // After a click the calendar label switches to slashes: 1 March 2024 reads "01/03/24". No
    // alarm date is recorded and CmdSet stays hidden.
    EXPECT_EQ(label("LblCalendar").text(), "01/03/24");
    EXPECT_TRUE(label("LblDateRecord").text().isEmpty());
    EXPECT_TRUE(button("CmdSet").isHidden());

    // Tick fires one timeout of the welcome window's Timer1 by hand, so the test never waits on a
    // real clock; the book is visible only after it.
    Tick(Control<QTimer>(app().wellcome(), "Timer1"));
    EXPECT_TRUE(b.isVisible());
}

// The frame's caption, 131 blanks and "Commands", puts the word over the column of buttons
// between the two lines that frame it, whole on the window: each blank counts whole pixels.
TEST_F(BookTest, TheCommandsCaptionStandsAboveTheButtonColumn)
{
    FrmRizuzAzuz& b = book();
    // The frame is drawn alone onto a white image of its own size, so every dark pixel belongs to
    // the frame.
    QImage image(Control<cFrame>(book(), "FrmBook").size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    Control<cFrame>(book(), "FrmBook").render(&image, {}, {}, QWidget::DrawWindowBackground); // the frame and its caption alone
    int left = image.width(), right = -1;
    // Only the top band, Px(300) high, is scanned. Left and right keep the outermost columns whose
    // grey level is below 100, which is where the caption's text lies.
    for (int y = 0; y < Px(300); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no caption drawn";
    // The two-pixel margins keep the caption off each line's own pixels. The right bound is also
    // capped at the client width, so the word must fit whole on the window.
    EXPECT_GT(left, Px(5880) + 2);                                 // right of Line1
    EXPECT_LT(right, std::min(Px(7200) - 2, b.client()->width())); // left of Line2, on the window
}

// Menu Exit asks Yes/No first. No keeps the program running with the typed text intact, and Yes
// ends it without saving, so Records.Dat stays zero bytes. CmdExit ends without asking, stores the
// typed name as record 1 and a restart loads it back.
TEST_F(BookTest, TheExitButtonSavesAndMenuExitDoesNot)
{
    book();
    box("TxtLastName").setText(QStringLiteral("Typed"));
    platform.answerMessage(MsgResult::No);
    choose("MnuExit");
    expectBox(QString(), QStringLiteral("Are you sure you want to quit?"), MsgIcon::Question, MsgButtons::YesNo);
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(box("TxtLastName").text(), "Typed");

    platform.answerMessage(MsgResult::Yes);
    choose("MnuExit");
    // takeShown collects the confirmation that this second Exit put up.
    takeShown();
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), 0);

    restart();
    box("TxtLastName").setText(QStringLiteral("Typed"));
    click("CmdExit");
    EXPECT_TRUE(platform.ended);
    // The stored field is compared trimmed, since what is read back may be wider than the typed
    // text.
    EXPECT_EQ(stored(1).LastName.trimmed(), "Typed");
    restart();
    EXPECT_EQ(box("TxtLastName").text(), "Typed");
}

TEST_F(BookTest, ColoursChangeOnlyTheFramesBackground)
{
    const cFrame& frame = Control<cFrame>(book(), "FrmBook");
    const QColor boxColour = box("TxtLastName").palette().color(QPalette::Base);
    const QColor date = label("LblDate").palette().color(QPalette::Window);
    const QColor notes = notesBox("TxtComments").palette().color(QPalette::Base);
    const QColor buttonColour = button("CmdNew").palette().color(QPalette::Button);
    // The frame starts cyan: red 0, green 255, blue 255.
    EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(0, 255, 255));
    const struct {
        double u;
        QColor colour;
    } cases[] = {{0.0, QColor(0, 0, 0)}, {0.5, QColor(128, 128, 128)}, {0.99, QColor(255, 255, 255)},
                 {1.0 / 30, QColor(0, 0, 0)}, {0.1, QColor(0, 128, 0)}};
    for (const auto& c : cases) {
        random.queue({c.u});
        choose("MnuColours");
        EXPECT_EQ(frame.palette().color(QPalette::Window), c.colour) << c.u;
    }
    // The colours captured before the loop must be unchanged: only the frame's Window colour
    // moves.
    EXPECT_EQ(box("TxtLastName").palette().color(QPalette::Base), boxColour);
    EXPECT_EQ(label("LblDate").palette().color(QPalette::Window), date);
    EXPECT_EQ(notesBox("TxtComments").palette().color(QPalette::Base), notes);
    EXPECT_EQ(button("CmdNew").palette().color(QPalette::Button), buttonColour);
}

TEST_F(BookTest, FileEntriesSwitchWindowsAndKeepTheBookAsItWas)
{
    FrmRizuzAzuz& b = book();
    b.show();
    box("TxtLastName").setText(QStringLiteral("unsaved"));
    clickImage("Img1");
    // Each MenuSwitch pairs a File entry with the App getter of the window it switches to, and
    // ExpectSwitch checks that pair. The book is then shown again: its unsaved text and its shown
    // notes box must survive every entry.
    const MenuSwitch entries[] = {{&menu("MnuClock"), &App::clock},
                                  {&menu("mnuLottery"), &App::lottery},
                                  {&menu("MnuPlanner"), &App::planner},
                                  {&menu("MnuFinance"), &App::finance},
                                  {&menu("MnuGame"), &App::game}};
    for (const MenuSwitch& entry : entries) {
        SCOPED_TRACE(entry.item->text().toStdString());
        ExpectSwitch(app(), b, entry);
        b.show();
        EXPECT_EQ(box("TxtLastName").text(), "unsaved");
        EXPECT_FALSE(notesBox("TxtComments").isHidden());
    }
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), 0); // no entry saves the record
}

TEST_F(BookTest, AboutAndHelpLeaveTheBookVisible)
{
    FrmRizuzAzuz& b = book();
    b.show();
    // Both entries open the same About window. Command1 closes it and App drops it, so hasAbout is
    // false again before the next entry triggers.
    for (QAction* about : {&menu("MnuAbout"), &menu("MnuA")}) {
        about->trigger();
        EXPECT_TRUE(app().hasAbout());
        EXPECT_TRUE(app().about().isVisible());
        Control<QPushButton>(app().about(), "Command1").click(); // closes it
        EXPECT_FALSE(app().hasAbout());
    }

    choose("MnuHelp");
    FrmHelp& help = app().help();
    EXPECT_TRUE(help.isVisible());
    // Only the ends of the help texts are checked, so the wording in between may change without
    // breaking the test.
    EXPECT_TRUE(Control<QLabel>(help, "LblAddressHeader").text().endsWith(QStringLiteral("Address Book!")));
    EXPECT_TRUE(Control<QLabel>(help, "LblAddress").text().startsWith(QStringLiteral("Fill in the text boxes with your personal info,")));
    EXPECT_TRUE(Control<QLabel>(help, "LblAddress").text().endsWith(
        QStringLiteral("the file name is Hidden.Dat set its attributes to read only.")));
    EXPECT_TRUE(b.isVisible());
}

TEST_F(BookTest, PhoneDialerStartsTheDialerOrSaysItIsMissing)
{
    book();
    choose("MnuPhone");
    // The first click starts exactly one program, at TOLVA_DIALER_PATH, and activates the id 4242
    // once.
    ASSERT_EQ(platform.startedPrograms.size(), 1);
    EXPECT_EQ(platform.startedPrograms[0], QString::fromUtf8(TOLVA_DIALER_PATH));
    EXPECT_EQ(platform.activated, std::vector<qint64>{4242});

    // With another copy reported running, a second click adds no activation; the count stays at
    // one.
    platform.otherCopyRunning = true;
    choose("MnuPhone");
    EXPECT_EQ(platform.activated.size(), 1u);

    // When programs fail to start, the book reports it in an information box titled "Problem!",
    // which the Ok answer dismisses.
    platform.programsStart = false;
    platform.answerMessage(MsgResult::Ok);
    choose("MnuPhone");
    expectBox(QStringLiteral("Problem!"), QStringLiteral("Dialer Is Not In Windows Default Directory?"),
              MsgIcon::Information);
}

TEST_F(BookTest, PrintWritesTheAddressOnScreenOntoThePrintWindow)
{
    AddressRecord first;
    first.LastName = QStringLiteral("Lee");
    first.Address1 = QStringLiteral("1 Road");
    AddressRecord second;
    second.LastName = QStringLiteral("Ray");
    second.Zip = QStringLiteral("ZZ9");
    writeRecords({first, second});
    FrmRizuzAzuz& b = book();
    b.show();
    // Print takes the fields as they stand on screen. The blanks around " Ann " therefore reach
    // the print window, while the file keeps its old contents.
    box("TxtFirstname").setText(QStringLiteral(" Ann ")); // as it stands on screen: not saved, not trimmed
    // AddressLines lays out the given fields with RecordLayout; this is the expected block for the
    // first record with the on-screen first name.
    const QStringList lee =
        AddressLines(RecordLayout(), {QStringLiteral(" Ann "), QStringLiteral("Lee"), QStringLiteral("1 Road")});
    choose("MnuPrint");
    FrmPrint& print = app().print();
    EXPECT_TRUE(print.isVisible());
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), lee);
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).mid(60, 5), QByteArray(5, ' '));

    // A second Print writes the address again, under the first.
    choose("MnuPrint");
    // The print surface appends rather than replaces, so two Prints give the block twice.
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), lee + lee);

    // Next clears the window and writes the next address; Previous leaves it alone.
    click("CmdNext");
    const QStringList ray = AddressLines(RecordLayout(), {.lastName = QStringLiteral("Ray"), .zip = QStringLiteral("ZZ9")});
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), ray);
    click("CmdPrevious");
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), ray);

    // Also after "End Of File!" the window is written afresh, while it is up.
    click("CmdNext");
    box("TxtZip").setText(QStringLiteral("typed"));
    platform.answerMessage(MsgResult::Ok);
    click("CmdNext");
    takeShown();
    // The zip line is indented by 18 blanks in the layout, so the last line is those blanks and
    // then "typed".
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines().last(), QString(18, QLatin1Char(' ')) + QStringLiteral("typed"));

    // Hidden, the window is left as it is.
    print.hide();
    // With the window hidden, neither button rewrites it: it keeps the last block and stays
    // hidden.
    click("CmdPrevious");
    click("CmdNext");
    EXPECT_FALSE(print.isVisible());
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines().last(), QString(18, QLatin1Char(' ')) + QStringLiteral("typed"));
}

TEST_F(BookTest, PrintOfAnEmptyRecordWritesSevenLinesOfBlanks)
{
    book();
    choose("MnuPrint");
    // With no fields, AddressLines yields only the layout's blank lines.
    EXPECT_EQ(Control<cEnvelopeSurface>(app().print(), "Surface").Lines(), AddressLines(RecordLayout(), {}));
    // Next asks whether the print window is up, which creates it when it is not there yet.
    restart();
    // After a restart the print window has not been created yet.
    EXPECT_FALSE(app().hasPrint());
    platform.answerMessage(MsgResult::Ok);
    // Running past the end asks whether the print window is up. That question creates it, hidden,
    // as a side effect.
    click("CmdNext");
    takeShown();
    EXPECT_TRUE(app().hasPrint());
    EXPECT_FALSE(app().print().isVisible());
}

TEST_F(BookTest, TheMenuBarHasItsEntriesInOrder)
{
    FrmRizuzAzuz& b = book();
    QStringList captions;
    for (QAction* a : b.menuBar()->actions())
        captions.append(a->text().trimmed());
    // The top-level commands alternate with blank-captioned spacer entries, which is why every
    // second caption is empty.
    EXPECT_EQ(captions, QStringList({"&File", "", "E&xit", "", "&Options", "", "P&rint", "", "&Help", "",
                                     "Phone Dialer"}));
    QStringList file;
    for (QAction* a : Control<QMenu>(book(), "MnuFile").actions())
        file.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file, QStringList({"&Clock", "Lotter&y", "Planner &", "F&inance", "Game", "-", "About Box"}));
    QStringList options;
    for (QAction* a : Control<QMenu>(book(), "MnuOptions").actions())
        options.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(options, QStringList({"Secret", "Colours", "-", "About"}));
    // The spacers are disabled, so clicking between commands does nothing.
    for (QAction* spacer : {&menu("Mnu1"), &menu("Mnu2"), &menu("Mnu3"), &menu("Mnu4"), &menu("Mnu0")})
        EXPECT_FALSE(spacer->isEnabled());
    // The commands on the bar run with one click.
    platform.answerMessage(MsgResult::No);
    // A single trigger is enough: exactly one confirmation appears, and the No answer keeps the
    // program running.
    menu("MnuExit").trigger();
    EXPECT_EQ(takeShown().size(), 1u);
}

// Every control carries the name the book's code gives it, as one of its kind: the tests and
// whoever else looks a control up find each one by that name.
TEST_F(BookTest, EveryControlIsFoundByItsName)
{
    book();
    // EXPECT_NO_THROW fails the test on any lookup that throws, and the name streamed after it
    // tells which control was not found.
    for (const char* name : {"TxtLastName", "TxtFirstname", "TxtAddress1", "TxtAddress2", "TxtState", "TxtZip",
                             "TxtPhoneNumber", "TxtRecord"})
        EXPECT_NO_THROW(box(name)) << name;
    for (const char* name : {"TxtComments", "TxtSecret"})
        EXPECT_NO_THROW(notesBox(name)) << name;
    for (const char* name : {"Lbl1", "Lbl2", "Lbl3", "Lbl4", "Lbl5", "Lbl6", "Lbl7", "LblCalendar", "Label3",
                             "LblDateRecord", "Label2", "LblDate", "LblSubHeader", "LblHeader", "Label1", "LblSecret"})
        EXPECT_NO_THROW(label(name)) << name;
    for (const char* name : {"CmdNew", "CmdNext", "CmdPrevious", "CmdDelete", "CmdSearch", "CmdSet", "CmdAlarm",
                             "CmdDeleteAlarm", "CmdExit"})
        EXPECT_NO_THROW(button(name)) << name;
    for (const char* name : {"Image1", "Img1", "Img2"})
        EXPECT_NO_THROW(image(name)) << name;
    for (const char* name : {"MnuClock", "mnuLottery", "MnuPlanner", "MnuFinance", "MnuGame", "MnuS", "MnuA", "Mnu1",
                             "MnuExit", "Mnu2", "MnuSecret", "MnuColours", "MnuSep1", "MnuAbout", "Mnu3", "MnuPrint",
                             "Mnu4", "MnuHelp", "Mnu0", "MnuPhone"})
        EXPECT_NO_THROW(menu(name)) << name;
    for (const char* name : {"MnuFile", "MnuOptions"})
        EXPECT_NO_THROW(Control<QMenu>(book(), name)) << name;
    for (const char* name : {"Line1", "Line2", "Line3"})
        EXPECT_NO_THROW(Control<QFrame>(book(), name)) << name;
    // Picture1 is looked up as a cPictureBox and FrmBook as a cFrame, the same types the earlier
    // tests use.
    EXPECT_NO_THROW(Control<cPictureBox>(book(), "Picture1"));
    EXPECT_NO_THROW(Control<cFrame>(book(), "FrmBook"));
}
