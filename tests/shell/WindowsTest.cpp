// The welcome screen, the help and about windows, and the lifetime rules of the window registry.

#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "game/FrmGame.h"
#include "print/FrmPrint.h"
#include "app/FrmAbout.h"
#include "app/FrmHelp.h"
#include "app/FrmWellcome.h"
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Boxes.h"
#include "support/MenuSwitch.h"
#include "support/Controls.h"

#include <QCoreApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include "shell/Ui.h"
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <functional>

using ::testing::ElementsAre;
using WelcomeScreen = AppFixture;

TEST_F(WelcomeScreen, StartsBehindAndBringsTheAddressBookUpOnce)
{
    app().Start();
    FrmWellcome& screen = app().wellcome();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(Control<QTimer>(screen, "Timer1").isActive());
    EXPECT_EQ(Control<QTimer>(screen, "Timer1").interval(), 100);
    EXPECT_FALSE(app().hasAddressBook()); // the backdrop comes first
    // Once the backdrop is drawn the book loads, hidden, and the tick is still to come (held back
    // here, so that a slow machine cannot let it come first).
    Control<QTimer>(screen, "Timer1").start(60'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().hasAddressBook(); }, 5000));
    EXPECT_FALSE(app().rizuzAzuz().isVisible());
    EXPECT_TRUE(Control<QTimer>(screen, "Timer1").isActive());
    Tick(Control<QTimer>(screen, "Timer1"));
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_FALSE(Control<QTimer>(screen, "Timer1").isActive());
    app().rizuzAzuz().hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app().rizuzAzuz().isVisible());
}

// A desktop that has not drawn the backdrop by the first tick does not hold the book back.
TEST_F(WelcomeScreen, TheTickLoadsTheBookWhenNothingWasDrawnYet)
{
    app().Start();
    FrmWellcome& screen = app().wellcome();
    Tick(Control<QTimer>(screen, "Timer1"));
    ASSERT_TRUE(app().hasAddressBook());
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    QCoreApplication::processEvents(); // the drawing that comes later loads nothing a second time
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_FALSE(Control<QTimer>(screen, "Timer1").isActive());
}

// The data folder is held once the welcome screen stands, before the first window that opens data
// files is created, and only once.
TEST_F(WelcomeScreen, HoldsTheDataFolderBeforeTheFirstDataWindowOnce)
{
    int holds = 0;
    bool bookOpenedFirst = false;
    app().HoldDataFolderWith([&](const App::KeepWaiting&) {
        ++holds;
        bookOpenedFirst = fileExists(QStringLiteral("Records.Dat"));
    });
    app().Start();
    EXPECT_EQ(holds, 0); // the backdrop alone needs no data file
    Control<QTimer>(app().wellcome(), "Timer1").start(3'600'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().hasAddressBook(); }, 5000));
    EXPECT_EQ(holds, 1);
    EXPECT_FALSE(bookOpenedFirst);
    app().clock();
    app().planner();
    EXPECT_EQ(holds, 1);
}

TEST_F(WelcomeScreen, TheFirstProgramsSwitchCreatesEveryProgramWindowHidden)
{
    app().Start();
    FrmWellcome& screen = app().wellcome();
    Tick(Control<QTimer>(screen, "Timer1"));
    ASSERT_FALSE(app().hasLottery());
    Control<QAction>(screen, "MnuLottery").trigger();
    EXPECT_TRUE(app().lottery().isVisible());
    EXPECT_TRUE(app().hasPrint());
    for (cForm* window : {static_cast<cForm*>(&app().planner()), static_cast<cForm*>(&app().clock()),
                          static_cast<cForm*>(&app().rizuzAzuz()), static_cast<cForm*>(&app().print()),
                          static_cast<cForm*>(&app().finance())})
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();

    Control<QAction>(screen, "MnuAddress").trigger();
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_FALSE(app().lottery().isVisible());
}

// Each Programs entry brings its window up with the welcome screen behind it, created by the entry
// or hidden before, and shows it once: never withdrawn on its way up.
TEST_F(WelcomeScreen, EachProgramsEntryBringsItsWindowUpOnce)
{
    app().Start();
    FrmWellcome& screen = app().wellcome();
    Tick(Control<QTimer>(screen, "Timer1"));
    const auto item = [&](const char* name) { return &Control<QAction>(screen, name); };
    // In this order each window is hidden (or not made yet) when its entry is chosen.
    const MenuSwitch entries[] = {{item("MnuLottery"), &App::lottery},
                                  {item("MnuPlanner"), &App::planner},
                                  {item("MnuClock"), &App::clock},
                                  {item("MnuFinance"), &App::finance},
                                  {item("MnuAddress"), &App::rizuzAzuz}};
    for (int round = 1; round <= 2; ++round)
        for (const MenuSwitch& entry : entries) {
            SCOPED_TRACE(entry.item->text().toStdString() + " in round " + std::to_string(round));
            ExpectBroughtUp(app(), entry);
            EXPECT_TRUE(screen.isVisible());
        }
}

TEST_F(WelcomeScreen, ColoursPickAPaletteColourRoundedHalfToEven)
{
    const struct {
        double u;
        Bgr colour;
    } cases[] = {{0.0, PaletteColour(0)}, {0.999, PaletteColour(15)}, {2.5 / 15, PaletteColour(2)},
                 {3.5 / 15, PaletteColour(4)}, {0.5, PaletteColour(8)}};
    FrmWellcome& screen = app().wellcome();
    for (const auto& c : cases) {
        random.queue({c.u});
        Control<QAction>(screen, "MnuColours").trigger();
        EXPECT_EQ(screen.client()->palette().color(QPalette::Window), ToQColor(c.colour)) << c.u;
    }
}

TEST_F(WelcomeScreen, BlankerOffHidesItForGood)
{
    app().Start();
    FrmWellcome& screen = app().wellcome();
    Control<QAction>(screen, "MnuBlanker").trigger();
    EXPECT_FALSE(screen.isVisible());
    Control<QAction>(screen, "MnuHelper").trigger();
    Control<QPushButton>(app().help(), "Command1").click();
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(WelcomeScreen, AClickTellsOfAnotherCopyOnlyWhenOneIsRunning)
{
    FrmWellcome& screen = app().wellcome();
    const auto click = [&] {
        const QPointF at(Px(3000), Px(3000));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, screen.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&screen, &event);
        }
    };
    click();
    EXPECT_TRUE(platform.shown.empty());
    platform.otherCopyRunning = true;
    platform.answerMessage(MsgResult::Ok);
    click();
    EXPECT_THAT(platform.shown, ElementsAre(IsBox({.title = "Program Info!",
                                                   .text = "You Have The Program Running!?",
                                                   .icon = MsgIcon::Exclamation})));
}

// Exit stores the windows whose data were loaded and ends. A window never opened is not created
// for it: its load would only read what the store then wrote back.
TEST_F(WelcomeScreen, ExitStoresTheLoadedWindowsAndEnds)
{
    startUp();
    Control<QLineEdit>(app().rizuzAzuz(), "TxtLastName").setText(QStringLiteral("Birch"));
    Control<QLineEdit>(app().planner(), "Text8").setText(QStringLiteral("Ring the plumber"));
    Control<QAction>(app().wellcome(), "MnuExit").trigger();
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(app().ended());
    EXPECT_TRUE(readFile(QStringLiteral("Records.Dat")).startsWith("Birch "));
    EXPECT_TRUE(readFile(QStringLiteral("Planner.Dat")).contains("Ring the plumber"));
    EXPECT_FALSE(fileExists(QStringLiteral("Clock.Dat")));
}

using OnTheDesktop = AppFixture;

// Every other window belongs to the welcome screen, which window managers and Wayland compositors
// honour by keeping it above the backdrop; so does a window closed and created afresh.
TEST_F(OnTheDesktop, EveryWindowBelongsToTheWelcomeScreenAlsoWhenCreatedAfresh)
{
    FrmWellcome& screen = app().wellcome();
    const auto expectBelongs = [&](const char* name, cForm& window) {
        EXPECT_EQ(window.windowHandle()->transientParent(), screen.windowHandle()) << name;
        EXPECT_TRUE(window.isWindow()) << name;
    };
    expectBelongs("address book", app().rizuzAzuz());
    expectBelongs("clock", app().clock());
    expectBelongs("planner", app().planner());
    expectBelongs("finance", app().finance());
    expectBelongs("game", app().game());
    expectBelongs("help", app().help());
    for (int round = 0; round < 2; ++round) {
        expectBelongs("lottery", app().lottery());
        expectBelongs("print", app().print());
        expectBelongs("about", app().about());
        app().unloadLottery();
        app().unloadPrint();
        app().unloadAbout();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each window's border as its form gives it: no minimise, maximise or close box on any window but
// the welcome screen; tool windows (no task-bar button) and, for the clock and the print window,
// the dialog kind, which window managers keep above the window it belongs to as they do tool
// windows. The welcome screen has no minimise box either: minimised, it would take the windows
// that belong to it along. It asks to stay beneath other windows.
TEST_F(OnTheDesktop, EachWindowHasTheBorderItsFormGivesIt)
{
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    const struct {
        const char* name;
        cForm& window;
        Qt::WindowType kind;
    } windows[] = {
        {"address book", app().rizuzAzuz(), Qt::Tool}, {"clock", app().clock(), Qt::Dialog},
        {"planner", app().planner(), Qt::Tool},        {"finance", app().finance(), Qt::Tool},
        {"lottery", app().lottery(), Qt::Tool},        {"print", app().print(), Qt::Dialog},
        {"game", app().game(), Qt::Tool},              {"help", app().help(), Qt::Tool},
        {"about", app().about(), Qt::Tool},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.window.windowType(), w.kind);
        EXPECT_TRUE(w.window.windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_TRUE(w.window.windowFlags() & Qt::WindowTitleHint);
        EXPECT_FALSE(w.window.windowFlags() & buttons);
    }
    const Qt::WindowFlags welcome = app().wellcome().windowFlags();
    EXPECT_EQ(app().wellcome().windowType(), Qt::Window);
    EXPECT_FALSE(welcome & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(welcome & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(welcome & Qt::WindowStaysOnBottomHint);
}

TEST_F(OnTheDesktop, BlankerOffLeavesTheProgramWindowsOnShowAndWorking)
{
    app().Start();
    FrmWellcome& screen = app().wellcome();
    Control<QAction>(screen, "MnuClock").trigger();
    Control<QAction>(screen, "MnuBlanker").trigger();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(app().clock().isVisible());
    app().clock().SwitchTo(app().planner());
    EXPECT_TRUE(app().planner().isVisible());
    EXPECT_FALSE(app().clock().isVisible());
}

// A window manager may draw a minimise button that the form does not have. Every step that shows
// a window brings a minimised one back.
TEST_F(OnTheDesktop, AMinimisedWindowComesBackWhenItIsShown)
{
    app().Start();
    FrmWellcome& screen = app().wellcome();
    FrmRizuzAzuz& book = app().rizuzAzuz();
    book.showMinimized();
    Tick(Control<QTimer>(screen, "Timer1"));
    EXPECT_FALSE(book.isMinimized());
    EXPECT_TRUE(book.isVisible());

    book.showMinimized();
    Control<QAction>(screen, "MnuAddress").trigger();
    EXPECT_FALSE(book.isMinimized());

    app().clock().showMinimized();
    app().clock().hide();
    book.SwitchTo(app().clock());
    EXPECT_FALSE(app().clock().isMinimized());
    EXPECT_TRUE(app().clock().isVisible());

    // The backdrop has no minimise box: minimised anyway, it comes straight back.
    screen.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.isMinimized());
    EXPECT_TRUE(screen.isVisible());
}

// A close button a window manager draws anyway does nothing on a window whose form has none; the
// welcome screen's does what its Exit does.
TEST_F(OnTheDesktop, TheDesktopsCloseButtonEndsOnlyFromTheWelcomeScreen)
{
    app().Start();
    FrmRizuzAzuz& book = app().rizuzAzuz();
    Tick(Control<QTimer>(app().wellcome(), "Timer1"));
    EXPECT_FALSE(book.close());
    EXPECT_TRUE(book.isVisible());
    EXPECT_FALSE(platform.ended);

    Control<QLineEdit>(book, "TxtLastName").setText(QStringLiteral("Smith"));
    EXPECT_FALSE(app().wellcome().close());
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(readFile(QStringLiteral("Records.Dat")).startsWith("Smith"));
    // The planner and the clock never loaded: nothing of theirs is stored, nor made to be.
    EXPECT_FALSE(fileExists(QStringLiteral("Planner.Dat")));
    EXPECT_FALSE(fileExists(QStringLiteral("Clock.Dat")));
}

using HelpAndAbout = AppFixture;

TEST_F(HelpAndAbout, WelcomeHelpShowsTheHeaderAndSixParagraphs)
{
    Control<QAction>(app().wellcome(), "MnuHelper").trigger();
    FrmHelp& help = app().help();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(Control<QLabel>(help, "LblAddressHeader").text(), "HELP FILES\r\nBlanker Plate!");
    const QStringList paragraphs = Control<QLabel>(help, "LblAddress").text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(paragraphs.size(), 6);
    EXPECT_EQ(paragraphs.first(), "Welcome to the Tolva PIM it has been designed to be fast and simple.");
    EXPECT_TRUE(paragraphs.last().endsWith("it serves you well."));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("                         Help!"));

    app().ShowHelp(QStringLiteral("Address Book!"), {QStringLiteral("One.")});
    EXPECT_EQ(Control<QLabel>(help, "LblAddressHeader").text(), "HELP FILES\r\nAddress Book!");
    EXPECT_EQ(Control<QLabel>(help, "LblAddress").text(), "One.");

    Control<QPushButton>(help, "Command1").click();
    EXPECT_FALSE(help.isVisible());
    EXPECT_TRUE(Control<QLabel>(help, "LblAddressHeader").text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(help, "LblAddress").text().isEmpty());
}

// Each window is centred by its own size, although it is placed before it is first shown, when Qt
// still gives every window 640 x 480, and its frame comes only with the show (the offscreen
// platform draws one two pixels wide). The planner stands 1000 twips low, the help window 2000
// twips and the about window 1500 twips right of the middle.
TEST_F(HelpAndAbout, WindowsAreCentredByTheirOwnSize)
{
    const struct {
        const char* name;
        std::function<cForm&(App&)> window;
        int clientWidth, clientHeight, right, down; // twips
    } windows[] = {
        {"address book", [](App& a) -> cForm& { return a.rizuzAzuz(); }, 7245, 5430, 0, 0},
        {"clock", [](App& a) -> cForm& { return a.clock(); }, 3990, 4710, 0, 0},
        {"planner", [](App& a) -> cForm& { return a.planner(); }, 8325, 3735, 0, 1000},
        {"loan calculator", [](App& a) -> cForm& { return a.finance(); }, 4980, 4155, 0, 0},
        {"lottery", [](App& a) -> cForm& { return a.lottery(); }, 5535, 3780, 0, 0},
        {"print window", [](App& a) -> cForm& { return a.print(); }, 6720, 3120, 0, 0},
        {"game", [](App& a) -> cForm& { return a.game(); }, 7350, 5715, 0, 0},
        {"help", [](App& a) -> cForm& { return a.help(); }, 4380, 5895, 2000, 0},
        {"about", [](App& a) -> cForm& { return a.about(); }, 4695, 5205, 1500, -1000},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        cForm& window = w.window(app());
        const QRect screen = window.screen()->availableGeometry();
        window.show();
        const QRect frame = window.frameGeometry();
        EXPECT_GE(frame.width(), Px(w.clientWidth));
        EXPECT_GE(frame.height(), Px(w.clientHeight));
        EXPECT_NEAR(frame.left() + frame.width() / 2.0, screen.left() + screen.width() / 2.0 + Px(w.right), 1);
        EXPECT_NEAR(frame.top() + frame.height() / 2.0, screen.top() + screen.height() / 2.0 + Px(w.down), 1);
        window.hide();
    }
}

// A window that stands off the middle (the about window 1000 twips above it) stays on a screen
// too small for that; one larger than the screen starts at its top left corner.
TEST(CentredIn, KeepsTheFrameOnTheScreen)
{
    const struct {
        const char* what;
        QRect area;
        QSize outer;
        QPoint offset, expected;
    } cases[] = {
        {"centred", {0, 0, 1000, 800}, {200, 100}, {0, 0}, {400, 350}},
        {"moved, with room", {0, 0, 1000, 800}, {200, 100}, {100, -67}, {500, 283}},
        {"above the top of a low screen", {0, 30, 800, 480}, {320, 360}, {100, -67}, {340, 30}},
        {"beyond the right and the bottom", {0, 0, 800, 600}, {300, 200}, {400, 300}, {500, 400}},
        {"larger than the screen", {10, 20, 640, 480}, {700, 500}, {0, 0}, {10, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredIn(c.area, c.outer, c.offset), c.expected) << c.what;
}

TEST_F(HelpAndAbout, AboutIsDestroyedByItsOkAndCreatedAfreshByTheNextAbout)
{
    Control<QAction>(app().wellcome(), "MnuAbout").trigger();
    ASSERT_TRUE(app().hasAbout());
    QPointer<FrmAbout> first = &app().about();
    EXPECT_TRUE(first->isVisible());
    const QString product = Control<QLabel>(*first, "Lbl1").text();
    EXPECT_TRUE(product.startsWith(Platform::applicationTitle() + QStringLiteral("\r\n\r\n")));
    Control<QPushButton>(*first, "Command1").click();
    EXPECT_FALSE(app().hasAbout());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    Control<QAction>(app().wellcome(), "MnuAbout").trigger();
    EXPECT_TRUE(app().about().isVisible());
    EXPECT_EQ(Control<QLabel>(app().about(), "Lbl1").text(), product);
}

TEST_F(HelpAndAbout, HidingKeepsAWindowAndItsLoadStepsRunOnce)
{
    FrmHelp& help = app().help();
    help.move(10, 20); // the user moved it
    help.hide();
    app().ShowHelp(QStringLiteral("Clock!"), {QStringLiteral("x")});
    EXPECT_EQ(&app().help(), &help);
    EXPECT_EQ(help.pos(), QPoint(10, 20));
}
