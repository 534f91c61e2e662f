/*
 * Builds the lottery window in twips and keeps its pictures, timers and Off/On item in step with
 * one LotteryAnimation value. Each handler changes that value through the LotteryAnimation
 * functions and then calls ShowAnimation, which moves and shows the nine strip pictures, relabels
 * the item and starts or stops both timers. The mode and the pass count live in the shared
 * LotteryState, which outlives the window; the animation itself belongs to the window object.
 * Number lines come from LotteryNumbers, drawn with the host's random source, one list entry per
 * line.
 */
#include "FrmLottery.h"

#include "BirdPictures.h"
#include "LotteryNumbers.h"
#include "LotteryState.h"
#include "shell/Platform.h"
#include "shell/ProgramsMenu.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace {

// Every strip picture sits on this one row; only their left edges change.
constexpr int kStripTop = LotteryAnimation::kTop;

const QString kHelpText = QStringLiteral(
    "Press the Lucky Numbers button and a list of numbers will appear the default is sequential, that is the numbers "
    "are selected by a rota which will ensure that an even distribution of numbers from 1 to 50 will appear.  On the "
    "menu bar click Randomizer and then click Simple Random this option is the opposite of sequential and will select "
    "a group of numbers totally at random and in any order ie.you may get five numbers in the forty's.  Click Print "
    "to go to the printer if you have a printer and wish to print out a list of numbers this will do it , make sure "
    "your printer is on first!  As you will know a small animation sequence starts up automatically you can turn this "
    "of on the menu bar, or back on again.");

} // namespace

cStripImage::cStripImage(QWidget* parent, const QImage& picture) : cImage(parent)
{
    SetPicture(QPixmap::fromImage(picture));
    // 480 twips is 32 pixels at 15 twips a pixel, the size BirdPictures draws.
    PlaceTwips(this, 0, kStripTop, 480, 480);
    Move(0, kStripTop);
}

void cStripImage::Move(int left, int top)
{
    // The place is kept in twips rather than read back from the widget, so steps add exactly:
    // three steps of 100 give 300 twips, 20 pixels, where whole-pixel steps would give 18 or 21.
    left_ = left;
    top_ = top;
    move(Px(left), Px(top));
}

FrmLottery::FrmLottery(WindowHost& registry, LotteryState& state)
    : cForm(registry, QStringLiteral("Lottery"), 5535, 3780, Border::FixedTool), state_(state)
{
    SetBackColour(0xFFFF00);
    client()->setFont(MakeFont(QStringLiteral("Lucida Sans Unicode"), 14.25, true)); // the buttons use it

    List1 = Named(new QListWidget(client()), "List1");
    PlaceTwips(List1, 0, 0, 5535, 2160);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setFont(MakeFont(QStringLiteral("Lucida Sans Unicode"), 12, false, true));
    List1->setAccessibleName(QStringLiteral("Lucky Numbers"));

    CmdLuckyNumbers =
        Named(NewButton(client(), QStringLiteral("&Lucky Numbers"), 960, 2280, 3015, 735), "CmdLuckyNumbers");
    CmdExit = Named(NewButton(client(), QStringLiteral("E&xit"), 4320, 2400, 975, 495), "CmdExit");
    for (QWidget* control : std::initializer_list<QWidget*>{List1, CmdLuckyNumbers, CmdExit})
        UseSystemColours(control);
    connect(CmdLuckyNumbers, &QPushButton::clicked, this, [this] { CmdLuckyNumbers_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });

    Line2 = Named(NewLine(client(), 0, 3000, 5520, 3000), "Line2");
    Line1 = Named(NewLine(client(), 0, 3720, 5520, 3720), "Line1");

    // Each picture is built once with its own pose; the walk is shown by which one is visible,
    // never by swapping pixmaps.
    Img1 = Named(new cStripImage(client(), WalkingBird(0)), "Img1");
    Img3 = Named(new cStripImage(client(), WalkingBird(1)), "Img3");
    Img5 = Named(new cStripImage(client(), WalkingBird(2)), "Img5");
    Img4 = Named(new cStripImage(client(), WalkingBird(3)), "Img4");
    Img6 = Named(new cStripImage(client(), WalkingBird(4)), "Img6");
    Img2 = Named(new cStripImage(client(), WalkingBird(5)), "Img2");
    Image1 = Named(new cStripImage(client(), RunningBird(0)), "Image1");
    Image2 = Named(new cStripImage(client(), RunningBird(1)), "Image2");
    Image3 = Named(new cStripImage(client(), RunningBird(2)), "Image3");

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer2 = Named(new QTimer(this), "Timer2");
    Timer1->setInterval(100);
    Timer2->setInterval(25);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });

    QMenuBar* bar = menuBar();
    MnuFile = Named(AddMenu(bar, QStringLiteral("F&ile")), "MnuFile");
    // AddProgramsEntries fills the four action pointers through their addresses, so they can be
    // named only after it returns.
    AddProgramsEntries(MnuFile, WindowKind::Lottery, {&MnuClock, &MnuRizuzAzuz, &MnuPlanner, &MnuFinance},
                       SwitchFrom(host, *this));
    const std::pair<QAction*, const char*> entries[] = {
        {MnuClock, "MnuClock"}, {MnuRizuzAzuz, "MnuRizuzAzuz"}, {MnuPlanner, "MnuPlanner"}, {MnuFinance, "MnuFinance"}};
    for (const auto& [item, name] : entries)
        Named(item, name);
    MnuBlanker = Named(AddSpacer(bar), "MnuBlanker");
    MnuPrinter = Named(AddCommand(bar, QStringLiteral("&Printer"), [this] { MnuPrinter_Click(); }), "MnuPrinter");
    MnuBlanker2 = Named(AddSpacer(bar), "MnuBlanker2");
    MnuRandomizer = Named(AddMenu(bar, QStringLiteral("&Randomizer")), "MnuRandomizer");
    MnuSequential =
        Named(AddItem(MnuRandomizer, QStringLiteral("Sequential Numbers"), [this] { MnuSequential_Click(); }),
              "MnuSequential");
    MnuSimpleRandom =
        Named(AddItem(MnuRandomizer, QStringLiteral("Simple Random"), [this] { MnuSimpleRandom_Click(); }),
              "MnuSimpleRandom");
    MnuTurnOff =
        Named(AddMenu(bar, QStringLiteral("&Turn Off Animation"), [this] { MnuTurnOff_Click(); }), "MnuTurnOff");
    MnuOffOn = Named(AddItem(MnuTurnOff, QStringLiteral("Off"), [this] { MnuOffOn_Click(); }), "MnuOffOn");
    MnuBlank = Named(AddSpacer(bar), "MnuBlank");
    MnuHelp = Named(AddCommand(bar, QStringLiteral("Help"), [this] { MnuHelp_Click(); }), "MnuHelp");
    MnuExit = Named(AddCommand(bar, QStringLiteral("E&xit"), [this] { MnuExit_Click(); }), "MnuExit");

    // The window is not shown yet, so this places the pictures and labels the item but leaves
    // Timer1 stopped until showEvent.
    ShowAnimation();
}

void FrmLottery::Form_Load()
{
    Centre();
    // The mode is reset on every load even though LotteryState keeps it across unloads.
    state().mode = LotteryMode::Sequential;
}

void FrmLottery::CmdLuckyNumbers_Click()
{
    LotteryState& s = state();
    // StartWalk does nothing once the shared pass count is six or more, so after the closing run,
    // or after Off stored ten, this button no longer starts the bird until On resets the count.
    StartWalk(animation_, s.passCount);
    ShowAnimation();
    if (s.mode == LotteryMode::Sequential) {
        // Sequential mode adds six lines per press, each drawn from the line before, starting from
        // a value-initialised line; simple random adds a single line.
        LotteryNumbers line{};
        for (int i = 0; i < 6; ++i) {
            line = DrawSequentialLine(host.random, line);
            List1->addItem(LotteryLine(line));
        }
        CmdExit->setFocus();
    } else {
        List1->addItem(LotteryLine(DrawSimpleRandomLine(host.random)));
    }
}

void FrmLottery::ShowAnimation()
{
    const LotteryAnimation& a = animation_;
    Img1->Move(a.restLeft);
    Img1->setVisible(a.restShown);
    // The order matches walkShown, so index 0, which StartWalk shows first, is Img3.
    cStripImage* const walk[] = {Img3, Img5, Img4, Img6, Img2};
    for (size_t i = 0; i < std::size(walk); ++i) {
        // All five walk frames share one left edge, so hiding one and showing the next reads as
        // one bird stepping.
        walk[i]->Move(a.walkLeft, kStripTop);
        walk[i]->setVisible(a.walkShown[i]);
    }
    cStripImage* const run[] = {Image1, Image2, Image3};
    for (size_t i = 0; i < std::size(run); ++i) {
        run[i]->Move(a.runLeft, kStripTop);
        run[i]->setVisible(a.runShown[i]);
    }
    MnuOffOn->setText(a.offersOff ? QStringLiteral("Off") : QStringLiteral("On"));
    // Timer1 depends on the window showing; Timer2 does not.
    RunWalkTimer(isVisible());
    // The closing run goes on while the window is hidden.
    if (a.running && !Timer2->isActive())
        Timer2->start();
    else if (!a.running)
        Timer2->stop();
}

void FrmLottery::RunWalkTimer(bool windowShows)
{
    const bool run = animation_.walking && windowShows;
    if (run && !Timer1->isActive())
        Timer1->start();
    else if (!run)
        Timer1->stop();
}

void FrmLottery::showEvent(QShowEvent* event)
{
    cForm::showEvent(event);
    RunWalkTimer(true);
}

void FrmLottery::hideEvent(QHideEvent* event)
{
    cForm::hideEvent(event);
    RunWalkTimer(false);
}

void FrmLottery::Timer1_Timer()
{
    // A tick already on its way when the window was hidden does nothing.
    if (!isVisible() || !animation_.walking)
        return;
    // The count is the state's, so passes made in one load of the window carry into the next.
    WalkTick(animation_, state().passCount);
    ShowAnimation();
}

void FrmLottery::Timer2_Timer()
{
    // A tick queued after the run ended or was stopped does nothing.
    if (!animation_.running)
        return;
    RunTick(animation_);
    ShowAnimation();
}

void FrmLottery::MnuSequential_Click()
{
    host.platform.messageBox({.title = QStringLiteral("Numbers By Rota"),
                              .text = QStringLiteral("Numbers Are Generated In A Sequence Of Six Sets Of Numbers."),
                              .icon = MsgIcon::Information});
    state().mode = LotteryMode::Sequential;
    // The list is emptied so that it holds lines of the newly chosen mode only.
    List1->clear();
}

void FrmLottery::MnuSimpleRandom_Click()
{
    host.platform.messageBox({.title = QStringLiteral("For Your Information!"),
                              .text = QStringLiteral("Numbers Are Generated In A Totally Random Fashion One At A Time."),
                              .icon = MsgIcon::Information});
    state().mode = LotteryMode::SimpleRandom;
    List1->clear();
}

void FrmLottery::MnuTurnOff_Click()
{
    // StopAnimation acts only while the item offers Off, so opening the menu then ends the walk
    // and the run and hides every picture before any item is picked.
    StopAnimation(animation_);
    ShowAnimation();
}

void FrmLottery::MnuOffOn_Click()
{
    // Off stores ten, above the six the walk tests, so no walk starts; On stores zero, so six more
    // passes come before the next run.
    ToggleAnimation(animation_, state().passCount);
    ShowAnimation();
}

void FrmLottery::MnuPrinter_Click()
{
    const MsgResult ready = host.platform.messageBox({.title = QStringLiteral("Is The Printer Ready!"),
                                                      .text = QStringLiteral("Print Out The Numbers!"),
                                                      .icon = MsgIcon::Question,
                                                      .buttons = MsgButtons::YesNo});
    if (ready != MsgResult::Yes) {
        NumbersWontBePrinted();
        return;
    }
    QPrinter printer;
    // Cancelling the printer dialog returns quietly, unlike answering No above.
    if (!host.ShowPrinterDialog(printer))
        return;
    // The window as the screen shows it: only the lines the list shows now reach the paper.
    if (!host.platform.printWindow(*client(), printer))
        NumbersWontBePrinted();
}

void FrmLottery::NumbersWontBePrinted()
{
    host.platform.messageBox({.title = QStringLiteral("Problem!"),
                              .text = QStringLiteral("The Numbers Won't Be Printed?."),
                              .icon = MsgIcon::Information});
}

void FrmLottery::MnuHelp_Click() { host.ShowHelp(QStringLiteral("Lottery!"), {kHelpText}); }

void FrmLottery::CmdExit_Click()
{
    const MsgResult answer = host.platform.messageBox({.title = QStringLiteral("Exit To Address Book!"),
                                                       .text = QStringLiteral("Quit?"),
                                                       .icon = MsgIcon::Question,
                                                       .buttons = MsgButtons::YesNo});
    if (answer != MsgResult::Yes)
        return;
    // The address book window is brought forward before this one is unloaded.
    host.window(WindowKind::RizuzAzuz).BringUp();
    // Unloading ends the animation; the widgets themselves go once this handler has returned.
    Timer1->stop();
    Timer2->stop();
    host.Unload(WindowKind::Lottery);
}

void FrmLottery::MnuExit_Click()
{
    const MsgResult answer = host.platform.messageBox({.text = QStringLiteral("Quit?"),
                                                       .icon = MsgIcon::Question,
                                                       .buttons = MsgButtons::YesNo,
                                                       .secondIsDefault = true});
    if (answer != MsgResult::Yes)
        return;
    host.window(WindowKind::RizuzAzuz).BringUp();
    // Hiding keeps the window loaded: hideEvent stops Timer1, but a closing run under way goes on
    // through Timer2.
    hide();
}
