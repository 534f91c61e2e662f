#include "lottery/FrmLottery.h"

#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "lottery/LotteryNumbers.h"
#include "lottery/LotteryState.h"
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

using ::testing::_;
using ::testing::ElementsAre;

namespace {

class Lottery : public AppFixture {
protected:
    FrmLottery& window() { return app().lottery(); }
    LotteryState& state() { return app().lotteryState(); }

    QStringList Lines()
    {
        QStringList lines;
        for (int i = 0; i < window().List1->count(); ++i)
            lines.append(window().List1->item(i)->text());
        return lines;
    }
    // The frames of the walk that show now, by name.
    QStringList Showing()
    {
        FrmLottery& w = window();
        const std::pair<const char*, cStripImage*> all[] = {
            {"Img1", w.Img1},     {"Img2", w.Img2},     {"Img3", w.Img3},    {"Img4", w.Img4},    {"Img5", w.Img5},
            {"Img6", w.Img6},     {"Image1", w.Image1}, {"Image2", w.Image2}, {"Image3", w.Image3}};
        QStringList names;
        for (const auto& [name, picture] : all)
            if (!picture->isHidden())
                names.append(QString::fromLatin1(name));
        return names;
    }
    void Unload()
    {
        platform.answerMessage(MsgResult::Yes);
        window().CmdExit->click();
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
    window().CmdLuckyNumbers->click();
    window().CmdLuckyNumbers->click();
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
    window().CmdLuckyNumbers->click();
    ASSERT_EQ(Lines().size(), 6);

    platform.answerMessage(MsgResult::Ok);
    window().MnuSimpleRandom->trigger();
    EXPECT_THAT(takeShown(),
                ElementsAre(IsBox({.title = "For Your Information!",
                                   .text = "Numbers Are Generated In A Totally Random Fashion One At A Time.",
                                   .icon = MsgIcon::Information})));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(state().mode, LotteryMode::SimpleRandom);

    random.queue({0, 0.5, 0.99999999, 0.1, 0.2, 0.3});
    window().CmdLuckyNumbers->click();
    EXPECT_EQ(Lines(), QStringList({LotteryLine({1, 26, 50, 6, 11, 16})}));
    EXPECT_EQ(random.clockSeeds, 1);

    // Choosing the mode already in force still shows its box and empties the list.
    platform.answerMessage(MsgResult::Ok);
    window().MnuSimpleRandom->trigger();
    EXPECT_EQ(takeShown().size(), 1u);
    EXPECT_TRUE(Lines().isEmpty());

    platform.answerMessage(MsgResult::Ok);
    window().CmdLuckyNumbers->click();
    window().MnuSequential->trigger();
    EXPECT_THAT(takeShown(),
                ElementsAre(IsBox({.title = "Numbers By Rota",
                                   .text = "Numbers Are Generated In A Sequence Of Six Sets Of Numbers."})));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(state().mode, LotteryMode::Sequential);
}

TEST_F(Lottery, TheBirdWalksSixTimesThenTheSecondBirdRunsOnce)
{
    FrmLottery& w = window();
    w.show();
    EXPECT_EQ(Showing(), QStringList({"Img1"}));
    EXPECT_FALSE(w.Timer1.isActive());

    w.CmdLuckyNumbers->click();
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_EQ(Showing(), QStringList({"Img3"}));

    // Each tick moves the bird 100 twips and shows the next frame of the cycle.
    const char* cycle[] = {"Img5", "Img4", "Img6", "Img2", "Img3"};
    for (const char* next : cycle) {
        w.Timer1_Timer();
        EXPECT_EQ(Showing(), QStringList({QString::fromLatin1(next)}));
    }
    EXPECT_EQ(w.Img3->Left(), 500);
    EXPECT_EQ(w.Img1->Left(), 500);

    // The first walk ends when the bird passes 6000 twips; it comes back in from the left.
    int ticks = 5;
    while (state().passCount == 0 && ticks < 1000) {
        w.Timer1_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 61);
    EXPECT_EQ(w.Img3->Left(), -500);
    EXPECT_EQ(w.Img2->Top(), 3240);

    while (w.Timer1Enabled() && ticks < 1000) {
        w.Timer1_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 61 + 5 * 66);
    EXPECT_EQ(state().passCount, 6);
    EXPECT_FALSE(w.Timer1.isActive());
    EXPECT_TRUE(w.Timer2.isActive());
    EXPECT_EQ(Showing(), QStringList({"Image1"}));
    EXPECT_EQ(w.Image2->Left(), -5000);

    const char* run[] = {"Image2", "Image3", "Image1"};
    for (const char* next : run) {
        w.Timer2_Timer();
        EXPECT_EQ(Showing(), QStringList({QString::fromLatin1(next)}));
    }
    EXPECT_EQ(w.Image1->Left(), -5000 + 3 * 75);
    int runTicks = 3;
    while (w.Timer2.isActive() && runTicks < 1000) {
        w.Timer2_Timer();
        ++runTicks;
    }
    EXPECT_EQ(runTicks, 147); // from -5000 to beyond 6000 in steps of 75
    EXPECT_TRUE(Showing().isEmpty());

    // After the run, clicks add numbers without any animation.
    w.CmdLuckyNumbers->click();
    EXPECT_FALSE(w.Timer1Enabled());
    EXPECT_TRUE(Showing().isEmpty());
    EXPECT_EQ(Lines().size(), 12);
}

TEST_F(Lottery, TheWalkPausesWhileTheWindowIsHidden)
{
    FrmLottery& w = window();
    w.show();
    w.CmdLuckyNumbers->click();
    w.Timer1_Timer();
    w.Timer1_Timer();
    ASSERT_EQ(w.Img3->Left(), 200);

    w.hide();
    EXPECT_FALSE(w.Timer1.isActive());
    EXPECT_TRUE(w.Timer1Enabled());
    w.Timer1_Timer(); // a tick already queued does nothing
    EXPECT_EQ(w.Img3->Left(), 200);
    EXPECT_EQ(Showing(), QStringList({"Img4"}));

    w.show();
    EXPECT_TRUE(w.Timer1.isActive());
    w.Timer1_Timer();
    EXPECT_EQ(w.Img3->Left(), 300);
    EXPECT_EQ(Showing(), QStringList({"Img6"}));
}

TEST_F(Lottery, TheClosingRunGoesOnWhileHidden)
{
    FrmLottery& w = window();
    w.show();
    state().passCount = 5;
    w.CmdLuckyNumbers->click();
    while (w.Timer1Enabled())
        w.Timer1_Timer();
    ASSERT_TRUE(w.Timer2.isActive());
    w.hide();
    EXPECT_TRUE(w.Timer2.isActive());
    w.Timer2_Timer();
    EXPECT_EQ(w.Image1->Left(), -5000 + 75);
}

TEST_F(Lottery, OpeningTheAnimationMenuStopsEverythingAndTheItemToggles)
{
    FrmLottery& w = window();
    w.show();
    w.CmdLuckyNumbers->click();
    w.Timer1_Timer();

    // Opening the menu acts at once, even if no item is chosen.
    emit w.MnuTurnOff->aboutToShow();
    EXPECT_FALSE(w.Timer1Enabled());
    EXPECT_FALSE(w.Timer1.isActive());
    EXPECT_FALSE(w.Timer2.isActive());
    EXPECT_TRUE(Showing().isEmpty());
    EXPECT_EQ(w.MnuOffOn->text(), "Off");

    w.MnuOffOn->trigger();
    EXPECT_EQ(w.MnuOffOn->text(), "On");
    EXPECT_EQ(state().passCount, 10);
    w.CmdLuckyNumbers->click();
    EXPECT_FALSE(w.Timer1Enabled());
    EXPECT_TRUE(Showing().isEmpty());

    // While the item reads "On", opening the menu does nothing.
    w.Img1->show();
    emit w.MnuTurnOff->aboutToShow();
    EXPECT_FALSE(w.Img1->isHidden());
    w.Img1->hide();

    w.MnuOffOn->trigger();
    EXPECT_EQ(w.MnuOffOn->text(), "Off");
    EXPECT_EQ(state().passCount, 0);
    w.CmdLuckyNumbers->click();
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_EQ(Showing(), QStringList({"Img3"}));
}

TEST_F(Lottery, ExitButtonUnloadsButModesAndPassCountSurvive)
{
    platform.answerMessage(MsgResult::Ok);
    window().MnuSimpleRandom->trigger();
    window().CmdLuckyNumbers->click();
    window().MnuOffOn->trigger(); // animation off: passCount 10
    window().show();
    takeShown();

    platform.answerMessage(MsgResult::No);
    window().CmdExit->click();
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
    EXPECT_EQ(again.Img1->Left(), 0);
    EXPECT_EQ(again.MnuOffOn->text(), "Off");
    EXPECT_EQ(state().mode, LotteryMode::Sequential); // every load sets it
    EXPECT_EQ(state().passCount, 10);

    // The animation stays off until the item is chosen twice.
    again.show();
    again.CmdLuckyNumbers->click();
    EXPECT_FALSE(again.Timer1Enabled());
    again.MnuOffOn->trigger();
    EXPECT_EQ(state().passCount, 10);
    again.MnuOffOn->trigger();
    EXPECT_EQ(state().passCount, 0);
    again.CmdLuckyNumbers->click();
    EXPECT_TRUE(again.Timer1Enabled());
}

TEST_F(Lottery, ExitMenuOnlyHidesTheWindow)
{
    FrmLottery& w = window();
    w.show();
    w.CmdLuckyNumbers->click();

    platform.answerMessage(MsgResult::No);
    w.MnuExit->trigger();
    EXPECT_TRUE(w.isVisible());

    platform.answerMessage(MsgResult::Yes);
    w.MnuExit->trigger();
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "",
                                                   .text = "Quit?",
                                                   .buttons = MsgButtons::YesNo,
                                                   .secondIsDefault = true})));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(app().hasLottery());
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_EQ(Lines().size(), 6);
    EXPECT_TRUE(w.Timer1Enabled()); // paused, not stopped
}

TEST_F(Lottery, PrintingAsksFirstAndBorrowsThePrintWindowsDialog)
{
    FrmLottery& w = window();
    w.show();
    w.CmdLuckyNumbers->click();

    // No: the "Problem!" box, nothing printed.
    platform.answerMessage(MsgResult::No);
    platform.answerMessage(MsgResult::Ok);
    w.MnuPrinter->trigger();
    const auto problem = IsBox({.title = "Problem!", .text = "The Numbers Won't Be Printed?."});
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Is The Printer Ready!",
                                                .text = "Print Out The Numbers!",
                                                .buttons = MsgButtons::YesNo}),
                                         problem));
    EXPECT_EQ(platform.printedWindows, 0);

    // Yes, then the dialog is cancelled: no print and no message.
    platform.answerMessage(MsgResult::Yes);
    platform.answerPrinter(false);
    w.MnuPrinter->trigger();
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.kind = ShownBox::Kind::Printer})));
    EXPECT_EQ(platform.printedWindows, 0);
    EXPECT_TRUE(app().hasPrint());
    EXPECT_FALSE(app().print().isVisible()); // created hidden for its dialog

    // Yes and a printer: the window goes onto the page.
    platform.answerMessage(MsgResult::Yes);
    platform.answerPrinter(true, path(QStringLiteral("numbers.pdf")));
    w.MnuPrinter->trigger();
    EXPECT_EQ(takeShown().size(), 2u);
    EXPECT_EQ(platform.printedWindows, 1);
    EXPECT_GT(QFileInfo(path(QStringLiteral("numbers.pdf"))).size(), 0);

    // A failing print shows the same "Problem!" box.
    platform.printingFails = true;
    platform.answerMessage(MsgResult::Yes);
    platform.answerPrinter(true, path(QStringLiteral("again.pdf")));
    platform.answerMessage(MsgResult::Ok);
    w.MnuPrinter->trigger();
    EXPECT_THAT(takeShown(), ElementsAre(_, _, problem));
}

TEST_F(Lottery, HelpShowsBesideTheWindow)
{
    window().show();
    window().MnuHelp->trigger();
    EXPECT_TRUE(app().help().isVisible());
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddressHeader").text().endsWith(QStringLiteral("Lottery!")));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress").text().startsWith(QStringLiteral("Press the Lucky Numbers button")));
    EXPECT_TRUE(window().isVisible());
}

TEST_F(Lottery, FileMenuHidesThisWindowAndShowsTheChosenOne)
{
    FrmLottery& w = window();
    ExpectSwitches(app(), w,
                   {{w.MnuClock, &App::clock},
                    {w.MnuRizuzAzuz, &App::rizuzAzuz},
                    {w.MnuPlanner, &App::planner},
                    {w.MnuFinance, &App::finance}});
}
