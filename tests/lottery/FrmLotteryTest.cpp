#include "lottery/FrmLottery.h"

#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "lottery/LotteryNumbers.h"
#include "planner/FrmPlanner.h"
#include "print/FrmPrint.h"
#include "app/FrmHelp.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/Controls.h"
#include "support/MenuSwitch.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using ::testing::_;
using ::testing::ElementsAre;

namespace {

class Lottery : public AppFixture {
protected:
    FrmLottery& window() { return app().lottery(); }
    QPushButton& button(const char* name) { return Control<QPushButton>(window(), name); }
    QAction& item(const char* name) { return Control<QAction>(window(), name); }
    QTimer& timer(const char* name) { return Control<QTimer>(window(), name); }
    cStripImage& picture(const char* name) { return Control<cStripImage>(window(), name); }
    // Opening the menu, as a click on its title does.
    void Open(const char* menu) { emit Control<QMenu>(window(), menu).aboutToShow(); }

    QStringList Lines()
    {
        QListWidget& list = Control<QListWidget>(window(), "List1");
        QStringList lines;
        for (int i = 0; i < list.count(); ++i)
            lines.append(list.item(i)->text());
        return lines;
    }
    // The pictures of the animation that show now, by name.
    QStringList Showing()
    {
        QStringList names;
        for (const char* name : {"Img1", "Img2", "Img3", "Img4", "Img5", "Img6", "Image1", "Image2", "Image3"})
            if (!picture(name).isHidden())
                names.append(QString::fromLatin1(name));
        return names;
    }
    // Ticks the walk until it ends; false if it never does.
    bool WalkToTheEnd()
    {
        for (int ticks = 0; ticks < 1000; ++ticks) {
            if (!timer("Timer1").isActive())
                return true;
            Tick(timer("Timer1"));
        }
        return false;
    }
    void Unload()
    {
        platform.answerMessage(MsgResult::Yes);
        button("CmdExit").click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        takeShown();
    }
};

std::vector<int> Numbers(const QString& line)
{
    std::vector<int> numbers;
    for (const QString& part : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers.push_back(part.toInt());
    return numbers;
}

} // namespace

TEST_F(Lottery, SequentialClickAddsSixLinesFromTheColumnRanges)
{
    button("CmdLuckyNumbers").click();
    button("CmdLuckyNumbers").click();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 12);
    const int low[6] = {1, 10, 30, 10, 1, 1};
    const int high[6] = {20, 40, 50, 40, 50, 50};
    for (const QString& line : lines) {
        EXPECT_EQ(line.size(), 60) << line.toStdString();
        const std::vector<int> numbers = Numbers(line);
        ASSERT_EQ(numbers.size(), 6u) << line.toStdString();
        for (int c = 0; c < 6; ++c) {
            EXPECT_GE(numbers[c], low[c]) << line.toStdString();
            EXPECT_LE(numbers[c], high[c]) << line.toStdString();
        }
    }
    EXPECT_NE(lines.mid(0, 6), lines.mid(6, 6));
    // Each click starts its chain of seeds from 0 again.
    ASSERT_EQ(random.seeds.size(), 12u);
    EXPECT_EQ(random.seeds[0], 0);
    EXPECT_EQ(random.seeds[6], 0);
}

TEST_F(Lottery, ModesShowTheirBoxesAndEmptyTheList)
{
    button("CmdLuckyNumbers").click();
    ASSERT_EQ(Lines().size(), 6);

    platform.answerMessage(MsgResult::Ok);
    item("MnuSimpleRandom").trigger();
    EXPECT_THAT(takeShown(),
                ElementsAre(IsBox({.title = "For Your Information!",
                                   .text = "Numbers Are Generated In A Totally Random Fashion One At A Time.",
                                   .icon = MsgIcon::Information})));
    EXPECT_TRUE(Lines().isEmpty());

    // One line a click, from 1 to 50, the generator seeded from the clock.
    random.queue({0, 0.5, 0.99999999, 0.1, 0.2, 0.3});
    button("CmdLuckyNumbers").click();
    EXPECT_EQ(Lines(), QStringList({LotteryLine({1, 26, 50, 6, 11, 16})}));
    EXPECT_EQ(random.clockSeeds, 1);

    // Choosing the mode already in force still shows its box and empties the list.
    platform.answerMessage(MsgResult::Ok);
    item("MnuSimpleRandom").trigger();
    EXPECT_EQ(takeShown().size(), 1u);
    EXPECT_TRUE(Lines().isEmpty());

    platform.answerMessage(MsgResult::Ok);
    button("CmdLuckyNumbers").click();
    item("MnuSequential").trigger();
    EXPECT_THAT(takeShown(),
                ElementsAre(IsBox({.title = "Numbers By Rota",
                                   .text = "Numbers Are Generated In A Sequence Of Six Sets Of Numbers."})));
    EXPECT_TRUE(Lines().isEmpty());
    button("CmdLuckyNumbers").click();
    EXPECT_EQ(Lines().size(), 6);
}

// The steps of the walk and the run are the animation's own (tests/core); here the window shows
// them in its pictures and runs them by its timers.
TEST_F(Lottery, TheBirdWalksSixTimesThenTheSecondBirdRunsOnce)
{
    FrmLottery& w = window();
    w.show();
    EXPECT_EQ(Showing(), QStringList({"Img1"}));
    EXPECT_FALSE(timer("Timer1").isActive());

    button("CmdLuckyNumbers").click();
    EXPECT_TRUE(timer("Timer1").isActive());
    EXPECT_EQ(timer("Timer1").interval(), 100);
    EXPECT_EQ(Showing(), QStringList({"Img3"}));

    // Each tick moves the bird 100 twips and shows the next frame of the cycle.
    const char* cycle[] = {"Img5", "Img4", "Img6", "Img2", "Img3"};
    for (const char* next : cycle) {
        Tick(timer("Timer1"));
        EXPECT_EQ(Showing(), QStringList({QString::fromLatin1(next)}));
    }
    EXPECT_EQ(picture("Img3").Left(), 500);
    EXPECT_EQ(picture("Img2").Left(), 500);
    EXPECT_EQ(picture("Img1").Left(), 500);
    EXPECT_EQ(picture("Img3").x(), Px(500));
    EXPECT_EQ(picture("Img2").Top(), 3240);

    ASSERT_TRUE(WalkToTheEnd());
    EXPECT_FALSE(timer("Timer1").isActive());
    EXPECT_TRUE(timer("Timer2").isActive());
    EXPECT_EQ(timer("Timer2").interval(), 25);
    EXPECT_EQ(Showing(), QStringList({"Image1"}));
    EXPECT_EQ(picture("Image2").Left(), -5000);

    const char* run[] = {"Image2", "Image3", "Image1"};
    for (const char* next : run) {
        Tick(timer("Timer2"));
        EXPECT_EQ(Showing(), QStringList({QString::fromLatin1(next)}));
    }
    EXPECT_EQ(picture("Image1").Left(), -5000 + 3 * 75);
    for (int ticks = 0; timer("Timer2").isActive() && ticks < 1000; ++ticks)
        Tick(timer("Timer2"));
    EXPECT_FALSE(timer("Timer2").isActive());
    EXPECT_TRUE(Showing().isEmpty());

    // After the run, clicks add numbers without any animation.
    button("CmdLuckyNumbers").click();
    EXPECT_FALSE(timer("Timer1").isActive());
    EXPECT_TRUE(Showing().isEmpty());
    EXPECT_EQ(Lines().size(), 12);
}

TEST_F(Lottery, TheWalkPausesWhileTheWindowIsHiddenAndTheRunGoesOn)
{
    FrmLottery& w = window();
    w.show();
    button("CmdLuckyNumbers").click();
    Tick(timer("Timer1"));
    Tick(timer("Timer1"));
    ASSERT_EQ(picture("Img3").Left(), 200);

    w.hide();
    EXPECT_FALSE(timer("Timer1").isActive());
    Tick(timer("Timer1")); // a tick already on its way does nothing
    EXPECT_EQ(picture("Img3").Left(), 200);
    EXPECT_EQ(Showing(), QStringList({"Img4"}));

    w.show();
    EXPECT_TRUE(timer("Timer1").isActive());
    Tick(timer("Timer1"));
    EXPECT_EQ(picture("Img3").Left(), 300);
    EXPECT_EQ(Showing(), QStringList({"Img6"}));

    // The closing run goes on while the window is hidden.
    ASSERT_TRUE(WalkToTheEnd());
    ASSERT_TRUE(timer("Timer2").isActive());
    w.hide();
    EXPECT_TRUE(timer("Timer2").isActive());
    Tick(timer("Timer2"));
    EXPECT_EQ(picture("Image1").Left(), -5000 + 75);
}

TEST_F(Lottery, OpeningTheAnimationMenuStopsEverythingWhileTheItemReadsOff)
{
    FrmLottery& w = window();
    w.show();
    button("CmdLuckyNumbers").click();
    Tick(timer("Timer1"));
    ASSERT_EQ(Showing(), QStringList({"Img5"}));

    // While the item reads "On", opening the menu does nothing: the walk goes on.
    item("MnuOffOn").trigger();
    EXPECT_EQ(item("MnuOffOn").text(), "On");
    Open("MnuTurnOff");
    EXPECT_TRUE(timer("Timer1").isActive());
    EXPECT_EQ(Showing(), QStringList({"Img5"}));

    // Reading "Off", opening the menu stops and hides everything at once, even if no item is chosen.
    item("MnuOffOn").trigger();
    EXPECT_EQ(item("MnuOffOn").text(), "Off");
    Open("MnuTurnOff");
    EXPECT_FALSE(timer("Timer1").isActive());
    EXPECT_FALSE(timer("Timer2").isActive());
    EXPECT_TRUE(Showing().isEmpty());
    EXPECT_EQ(item("MnuOffOn").text(), "Off");

    // The item chosen twice counted the walks from 0 again: a click starts the walk.
    button("CmdLuckyNumbers").click();
    EXPECT_TRUE(timer("Timer1").isActive());
    EXPECT_EQ(Showing(), QStringList({"Img3"}));

    // Turned off, a click starts nothing.
    Open("MnuTurnOff");
    item("MnuOffOn").trigger();
    EXPECT_EQ(item("MnuOffOn").text(), "On");
    button("CmdLuckyNumbers").click();
    EXPECT_FALSE(timer("Timer1").isActive());
    EXPECT_TRUE(Showing().isEmpty());
}

TEST_F(Lottery, ExitButtonUnloadsButModesAndPassCountSurvive)
{
    platform.answerMessage(MsgResult::Ok);
    item("MnuSimpleRandom").trigger();
    button("CmdLuckyNumbers").click();
    item("MnuOffOn").trigger(); // animation off
    window().show();
    takeShown();

    platform.answerMessage(MsgResult::No);
    button("CmdExit").click();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Exit To Address Book!",
                                                .text = "Quit?",
                                                .icon = MsgIcon::Question,
                                                .buttons = MsgButtons::YesNo,
                                                .secondIsDefault = false})));
    EXPECT_TRUE(window().isVisible());

    Unload();
    EXPECT_FALSE(app().hasLottery());
    EXPECT_TRUE(app().rizuzAzuz().isVisible());

    // A fresh window: empty list, the bird at rest, the item reading "Off" again.
    FrmLottery& again = window();
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(Showing(), QStringList({"Img1"}));
    EXPECT_EQ(picture("Img1").Left(), 0);
    EXPECT_EQ(item("MnuOffOn").text(), "Off");

    // Every load makes the mode sequential; the animation stays off until the item is chosen twice.
    again.show();
    button("CmdLuckyNumbers").click();
    EXPECT_EQ(Lines().size(), 6);
    EXPECT_FALSE(timer("Timer1").isActive());
    item("MnuOffOn").trigger();
    button("CmdLuckyNumbers").click();
    EXPECT_FALSE(timer("Timer1").isActive());
    item("MnuOffOn").trigger();
    button("CmdLuckyNumbers").click();
    EXPECT_TRUE(timer("Timer1").isActive());
}

TEST_F(Lottery, ExitMenuOnlyHidesTheWindow)
{
    FrmLottery& w = window();
    w.show();
    button("CmdLuckyNumbers").click();

    platform.answerMessage(MsgResult::No);
    item("MnuExit").trigger();
    EXPECT_TRUE(w.isVisible());

    platform.answerMessage(MsgResult::Yes);
    item("MnuExit").trigger();
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "",
                                                   .text = "Quit?",
                                                   .buttons = MsgButtons::YesNo,
                                                   .secondIsDefault = true})));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(app().hasLottery());
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_EQ(Lines().size(), 6);
    EXPECT_FALSE(timer("Timer1").isActive()); // paused, not stopped:
    w.show();
    EXPECT_TRUE(timer("Timer1").isActive());
}

TEST_F(Lottery, PrintingAsksFirstAndBorrowsThePrintWindowsDialog)
{
    FrmLottery& w = window();
    w.show();
    button("CmdLuckyNumbers").click();

    // No: the "Problem!" box, nothing printed.
    platform.answerMessage(MsgResult::No);
    platform.answerMessage(MsgResult::Ok);
    item("MnuPrinter").trigger();
    const auto problem = IsBox({.title = "Problem!", .text = "The Numbers Won't Be Printed?."});
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Is The Printer Ready!",
                                                .text = "Print Out The Numbers!",
                                                .buttons = MsgButtons::YesNo}),
                                         problem));
    EXPECT_EQ(platform.printedWindows, 0);

    // Yes, then the dialog is cancelled: no print and no message.
    platform.answerMessage(MsgResult::Yes);
    platform.answerPrinter(false);
    item("MnuPrinter").trigger();
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.kind = ShownBox::Kind::Printer})));
    EXPECT_EQ(platform.printedWindows, 0);
    EXPECT_TRUE(app().hasPrint());
    EXPECT_FALSE(app().print().isVisible()); // created hidden for its dialog

    // Yes and a printer: the window goes onto the page.
    platform.answerMessage(MsgResult::Yes);
    platform.answerPrinter(true, path(QStringLiteral("numbers.pdf")));
    item("MnuPrinter").trigger();
    EXPECT_EQ(takeShown().size(), 2u);
    EXPECT_EQ(platform.printedWindows, 1);
    EXPECT_GT(QFileInfo(path(QStringLiteral("numbers.pdf"))).size(), 0);

    // A failing print shows the same "Problem!" box.
    platform.printingFails = true;
    platform.answerMessage(MsgResult::Yes);
    platform.answerPrinter(true, path(QStringLiteral("again.pdf")));
    platform.answerMessage(MsgResult::Ok);
    item("MnuPrinter").trigger();
    EXPECT_THAT(takeShown(), ElementsAre(_, _, problem));
}

TEST_F(Lottery, HelpShowsBesideTheWindow)
{
    window().show();
    item("MnuHelp").trigger();
    EXPECT_TRUE(app().help().isVisible());
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddressHeader").text().endsWith(QStringLiteral("Lottery!")));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress").text().startsWith(QStringLiteral("Press the Lucky Numbers button")));
    EXPECT_TRUE(window().isVisible());
}

TEST_F(Lottery, FileMenuHidesThisWindowAndShowsTheChosenOne)
{
    FrmLottery& w = window();
    ExpectSwitches(app(), w,
                   {{&item("MnuClock"), &App::clock},
                    {&item("MnuRizuzAzuz"), &App::rizuzAzuz},
                    {&item("MnuPlanner"), &App::planner},
                    {&item("MnuFinance"), &App::finance}});
}
