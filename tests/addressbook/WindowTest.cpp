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
    EXPECT_EQ(b.calendar.ShownMonth(), 3);
    EXPECT_EQ(b.calendar.ShownYear(), 2024);
    EXPECT_FALSE(b.settingAlarm);
    EXPECT_EQ(b.TxtRecord->text(), " 1 /  1");
    EXPECT_EQ(b.TxtLastName->text(), "First");
    EXPECT_TRUE(b.TxtSecret->isHidden());
    EXPECT_TRUE(b.TxtComments->isHidden());
    EXPECT_EQ(b.LblDate->text(), ShortDate("15/03/2024"));
    EXPECT_EQ(b.LblCalendar->text(), "15:03:24");
    EXPECT_EQ(b.FrmBook->title(), QString(131, QLatin1Char(' ')) + QStringLiteral("Commands"));
    EXPECT_EQ(b.windowTitle(), "Rizuz Azuz");

    Tick(Control<QTimer>(app().wellcome(), "Timer1"));
    EXPECT_TRUE(b.isVisible());
}

// The frame's caption, 131 blanks and "Commands", puts the word over the column of buttons
// between the two lines that frame it, whole on the window: each blank counts whole pixels.
TEST_F(BookTest, TheCommandsCaptionStandsAboveTheButtonColumn)
{
    FrmRizuzAzuz& b = book();
    QImage image(b.FrmBook->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    b.FrmBook->render(&image, {}, {}, QWidget::DrawWindowBackground); // the frame and its caption alone
    int left = image.width(), right = -1;
    for (int y = 0; y < Px(300); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no caption drawn";
    EXPECT_GT(left, Px(5880) + 2);                                 // right of Line1
    EXPECT_LT(right, std::min(Px(7200) - 2, b.client()->width())); // left of Line2, on the window
}

TEST_F(BookTest, TheExitButtonSavesAndMenuExitDoesNot)
{
    FrmRizuzAzuz& b = book();
    b.TxtLastName->setText(QStringLiteral("Typed"));
    platform.answerMessage(MsgResult::No);
    b.MnuExit_Click();
    expectBox(QString(), QStringLiteral("Are you sure you want to quit?"), MsgIcon::Question, MsgButtons::YesNo);
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(b.TxtLastName->text(), "Typed");

    platform.answerMessage(MsgResult::Yes);
    b.MnuExit_Click();
    takeShown();
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), 0);

    restart();
    book().TxtLastName->setText(QStringLiteral("Typed"));
    book().CmdExit_Click();
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(stored(1).LastName.trimmed(), "Typed");
    restart();
    EXPECT_EQ(book().TxtLastName->text(), "Typed");
}

TEST_F(BookTest, ColoursChangeOnlyTheFramesBackground)
{
    FrmRizuzAzuz& b = book();
    const QColor box = b.TxtLastName->palette().color(QPalette::Base);
    const QColor date = b.LblDate->palette().color(QPalette::Window);
    const QColor notes = b.TxtComments->palette().color(QPalette::Base);
    const QColor button = b.CmdNew->palette().color(QPalette::Button);
    EXPECT_EQ(b.FrmBook->palette().color(QPalette::Window), QColor(0, 255, 255));
    const struct {
        double u;
        QColor colour;
    } cases[] = {{0.0, QColor(0, 0, 0)}, {0.5, QColor(128, 128, 128)}, {0.99, QColor(255, 255, 255)},
                 {1.0 / 30, QColor(0, 0, 0)}, {0.1, QColor(0, 128, 0)}};
    for (const auto& c : cases) {
        random.queue({c.u});
        b.MnuColours_Click();
        EXPECT_EQ(b.FrmBook->palette().color(QPalette::Window), c.colour) << c.u;
    }
    EXPECT_EQ(b.TxtLastName->palette().color(QPalette::Base), box);
    EXPECT_EQ(b.LblDate->palette().color(QPalette::Window), date);
    EXPECT_EQ(b.TxtComments->palette().color(QPalette::Base), notes);
    EXPECT_EQ(b.CmdNew->palette().color(QPalette::Button), button);
}

TEST_F(BookTest, FileEntriesSwitchWindowsAndKeepTheBookAsItWas)
{
    FrmRizuzAzuz& b = book();
    b.show();
    b.TxtLastName->setText(QStringLiteral("unsaved"));
    b.Img1_Click();
    const MenuSwitch entries[] = {{b.MnuClock, &App::clock},
                                  {b.mnuLottery, &App::lottery},
                                  {b.MnuPlanner, &App::planner},
                                  {b.MnuFinance, &App::finance},
                                  {b.MnuGame, &App::game}};
    for (const MenuSwitch& entry : entries) {
        SCOPED_TRACE(entry.item->text().toStdString());
        ExpectSwitch(app(), b, entry);
        b.show();
        EXPECT_EQ(b.TxtLastName->text(), "unsaved");
        EXPECT_FALSE(b.TxtComments->isHidden());
    }
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).size(), 0); // no entry saves the record
}

TEST_F(BookTest, AboutAndHelpLeaveTheBookVisible)
{
    FrmRizuzAzuz& b = book();
    b.show();
    for (QAction* about : {b.MnuAbout, b.MnuA}) {
        about->trigger();
        EXPECT_TRUE(app().hasAbout());
        EXPECT_TRUE(app().about().isVisible());
        Control<QPushButton>(app().about(), "Command1").click(); // closes it
        EXPECT_FALSE(app().hasAbout());
    }

    b.MnuHelp_Click();
    FrmHelp& help = app().help();
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(Control<QLabel>(help, "LblAddressHeader").text().endsWith(QStringLiteral("Address Book!")));
    EXPECT_TRUE(Control<QLabel>(help, "LblAddress").text().startsWith(QStringLiteral("Fill in the text boxes with your personal info,")));
    EXPECT_TRUE(Control<QLabel>(help, "LblAddress").text().endsWith(
        QStringLiteral("the file name is Hidden.Dat set its attributes to read only.")));
    EXPECT_TRUE(b.isVisible());
}

TEST_F(BookTest, PhoneDialerStartsTheDialerOrSaysItIsMissing)
{
    FrmRizuzAzuz& b = book();
    b.MnuPhone_Click();
    ASSERT_EQ(platform.startedPrograms.size(), 1);
    EXPECT_EQ(platform.startedPrograms[0], QString::fromUtf8(TOLVA_DIALER_PATH));
    EXPECT_EQ(platform.activated, std::vector<qint64>{4242});

    platform.otherCopyRunning = true;
    b.MnuPhone_Click();
    EXPECT_EQ(platform.activated.size(), 1u);

    platform.programsStart = false;
    platform.answerMessage(MsgResult::Ok);
    b.MnuPhone_Click();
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
    b.TxtFirstname->setText(QStringLiteral(" Ann ")); // as it stands on screen: not saved, not trimmed
    const QStringList lee =
        AddressLines(RecordLayout(), {QStringLiteral(" Ann "), QStringLiteral("Lee"), QStringLiteral("1 Road")});
    b.MnuPrint_Click();
    FrmPrint& print = app().print();
    EXPECT_TRUE(print.isVisible());
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), lee);
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).mid(60, 5), QByteArray(5, ' '));

    // A second Print writes the address again, under the first.
    b.MnuPrint_Click();
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), lee + lee);

    // Next clears the window and writes the next address; Previous leaves it alone.
    b.CmdNext_Click();
    const QStringList ray = AddressLines(RecordLayout(), {.lastName = QStringLiteral("Ray"), .zip = QStringLiteral("ZZ9")});
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), ray);
    b.CmdPrevious_Click();
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines(), ray);

    // Also after "End Of File!" the window is written afresh, while it is up.
    b.CmdNext_Click();
    b.TxtZip->setText(QStringLiteral("typed"));
    platform.answerMessage(MsgResult::Ok);
    b.CmdNext_Click();
    takeShown();
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines().last(), QString(18, QLatin1Char(' ')) + QStringLiteral("typed"));

    // Hidden, the window is left as it is.
    print.hide();
    b.CmdPrevious_Click();
    b.CmdNext_Click();
    EXPECT_FALSE(print.isVisible());
    EXPECT_EQ(Control<cEnvelopeSurface>(print, "Surface").Lines().last(), QString(18, QLatin1Char(' ')) + QStringLiteral("typed"));
}

TEST_F(BookTest, PrintOfAnEmptyRecordWritesSevenLinesOfBlanks)
{
    FrmRizuzAzuz& b = book();
    b.MnuPrint_Click();
    EXPECT_EQ(Control<cEnvelopeSurface>(app().print(), "Surface").Lines(), AddressLines(RecordLayout(), {}));
    // Next asks whether the print window is up, which creates it when it is not there yet.
    restart();
    EXPECT_FALSE(app().hasPrint());
    platform.answerMessage(MsgResult::Ok);
    book().CmdNext_Click();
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
    EXPECT_EQ(captions, QStringList({"&File", "", "E&xit", "", "&Options", "", "P&rint", "", "&Help", "",
                                     "Phone Dialer"}));
    QStringList file;
    for (QAction* a : b.MnuFile->actions())
        file.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file, QStringList({"&Clock", "Lotter&y", "Planner &", "F&inance", "Game", "-", "About Box"}));
    QStringList options;
    for (QAction* a : b.MnuOptions->actions())
        options.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(options, QStringList({"Secret", "Colours", "-", "About"}));
    for (QAction* spacer : {b.Mnu1, b.Mnu2, b.Mnu3, b.Mnu4, b.Mnu0})
        EXPECT_FALSE(spacer->isEnabled());
    // The commands on the bar run with one click.
    platform.answerMessage(MsgResult::No);
    b.MnuExit->trigger();
    EXPECT_EQ(takeShown().size(), 1u);
}
