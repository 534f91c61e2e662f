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

namespace {

constexpr int kStripTop = 3240;
constexpr int kBeyond = 6000;     // a picture whose left edge passes this has left the window
constexpr int kWalkStep = 100;    // twips a tick of the walk
constexpr int kRunStep = 75;      // twips a tick of the closing run
constexpr int kWalksBeforeRun = 6;
constexpr qint16 kAnimationOff = 10;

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
    PlaceTwips(this, 0, kStripTop, 480, 480);
    Move(0, kStripTop);
}

void cStripImage::Move(int left, int top)
{
    left_ = left;
    top_ = top;
    move(Px(left), Px(top));
}

FrmLottery::FrmLottery(WindowHost& registry, LotteryState& state)
    : cForm(registry, QStringLiteral("Lottery"), 5535, 3780, Border::FixedTool), state_(state)
{
    SetBackColour(0xFFFF00);
    client()->setFont(MakeFont(QStringLiteral("Lucida Sans Unicode"), 14.25, true)); // the buttons use it

    List1 = new QListWidget(client());
    PlaceTwips(List1, 0, 0, 5535, 2160);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setFont(MakeFont(QStringLiteral("Lucida Sans Unicode"), 12, false, true));
    List1->setAccessibleName(QStringLiteral("Lucky Numbers"));

    CmdLuckyNumbers = NewButton(client(), QStringLiteral("&Lucky Numbers"), 960, 2280, 3015, 735);
    CmdExit = NewButton(client(), QStringLiteral("E&xit"), 4320, 2400, 975, 495);
    for (QWidget* control : std::initializer_list<QWidget*>{List1, CmdLuckyNumbers, CmdExit})
        UseSystemColours(control);
    connect(CmdLuckyNumbers, &QPushButton::clicked, this, [this] { CmdLuckyNumbers_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });

    Line2 = NewLine(client(), 0, 3000, 5520, 3000);
    Line1 = NewLine(client(), 0, 3720, 5520, 3720);

    Img1 = new cStripImage(client(), WalkingBird(0));
    Img3 = new cStripImage(client(), WalkingBird(1));
    Img5 = new cStripImage(client(), WalkingBird(2));
    Img4 = new cStripImage(client(), WalkingBird(3));
    Img6 = new cStripImage(client(), WalkingBird(4));
    Img2 = new cStripImage(client(), WalkingBird(5));
    Image1 = new cStripImage(client(), RunningBird(0));
    Image2 = new cStripImage(client(), RunningBird(1));
    Image3 = new cStripImage(client(), RunningBird(2));
    for (cStripImage* frame : {Img2, Img3, Img4, Img5, Img6, Image1, Image2, Image3})
        frame->hide();

    Timer1.setInterval(100);
    Timer2.setInterval(25);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });

    QMenuBar* bar = menuBar();
    MnuFile = AddMenu(bar, QStringLiteral("F&ile"));
    AddProgramsEntries(MnuFile, WindowKind::Lottery, {&MnuClock, &MnuRizuzAzuz, &MnuPlanner, &MnuFinance},
                       SwitchFrom(host, *this));
    MnuBlanker = AddSpacer(bar);
    MnuPrinter = AddCommand(bar, QStringLiteral("&Printer"), [this] { MnuPrinter_Click(); });
    MnuBlanker2 = AddSpacer(bar);
    MnuRandomizer = AddMenu(bar, QStringLiteral("&Randomizer"));
    MnuSequential = AddItem(MnuRandomizer, QStringLiteral("Sequential Numbers"), [this] { MnuSequential_Click(); });
    MnuSimpleRandom = AddItem(MnuRandomizer, QStringLiteral("Simple Random"), [this] { MnuSimpleRandom_Click(); });
    MnuTurnOff = AddMenu(bar, QStringLiteral("&Turn Off Animation"), [this] { MnuTurnOff_Click(); });
    MnuOffOn = AddItem(MnuTurnOff, QStringLiteral("Off"), [this] { MnuOffOn_Click(); });
    MnuBlank = AddSpacer(bar);
    MnuHelp = AddCommand(bar, QStringLiteral("Help"), [this] { MnuHelp_Click(); });
    MnuExit = AddCommand(bar, QStringLiteral("E&xit"), [this] { MnuExit_Click(); });
}

void FrmLottery::Form_Load()
{
    Centre();
    state().mode = LotteryMode::Sequential;
}

void FrmLottery::CmdLuckyNumbers_Click()
{
    LotteryState& s = state();
    if (s.passCount < kWalksBeforeRun) {
        SetTimer1Enabled(true);
        Img1->hide();
        Img3->show();
    }
    if (s.mode == LotteryMode::Sequential) {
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

void FrmLottery::SetTimer1Enabled(bool enabled)
{
    timer1Enabled_ = enabled;
    RunWalkTimer(isVisible());
}

void FrmLottery::RunWalkTimer(bool windowShows)
{
    // The walk pauses while the window is hidden, so a hidden window costs no ticks.
    const bool run = timer1Enabled_ && windowShows;
    if (run && !Timer1.isActive())
        Timer1.start();
    else if (!run)
        Timer1.stop();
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
    if (!isVisible())
        return;
    cStripImage* const cycle[] = {Img3, Img5, Img4, Img6, Img2};
    Img1->Move(Img1->Left() + kWalkStep);
    for (cStripImage* frame : cycle)
        frame->Move(frame->Left() + kWalkStep);

    LotteryState& s = state();
    if (Img3->Left() > kBeyond) {
        ++s.passCount;
        for (cStripImage* frame : cycle)
            frame->Move(-500, kStripTop);
    }

    for (size_t i = 0; i < std::size(cycle); ++i) {
        if (!cycle[i]->isHidden()) {
            cycle[i]->hide();
            cycle[(i + 1) % std::size(cycle)]->show();
            break;
        }
    }

    if (s.passCount >= kWalksBeforeRun) {
        Img1->hide();
        for (cStripImage* frame : cycle)
            frame->hide();
        for (cStripImage* frame : {Image1, Image2, Image3})
            frame->Move(-5000);
        Timer2.start();
        Image1->show();
        SetTimer1Enabled(false);
    }
}

void FrmLottery::Timer2_Timer()
{
    for (cStripImage* frame : {Image1, Image2, Image3})
        frame->Move(frame->Left() + kRunStep);

    if (!Image1->isHidden()) {
        Image2->show();
        Image1->hide();
    } else if (!Image2->isHidden()) {
        Image3->show();
        Image2->hide();
    } else if (!Image3->isHidden()) {
        Image1->show();
        Image3->hide();
    }

    if (Image1->Left() > kBeyond) {
        for (cStripImage* frame : {Image1, Image2, Image3})
            frame->hide();
        Timer2.stop();
    }
}

void FrmLottery::MnuSequential_Click()
{
    host.platform.messageBox({.title = QStringLiteral("Numbers By Rota"),
                              .text = QStringLiteral("Numbers Are Generated In A Sequence Of Six Sets Of Numbers."),
                              .icon = MsgIcon::Information});
    state().mode = LotteryMode::Sequential;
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
    if (MnuOffOn->text() != QLatin1String("Off"))
        return;
    SetTimer1Enabled(false);
    Timer2.stop();
    for (cStripImage* picture : {Image1, Image2, Image3, Img1, Img3, Img5, Img4, Img6, Img2})
        picture->hide();
}

void FrmLottery::MnuOffOn_Click()
{
    const bool turningOff = MnuOffOn->text() == QLatin1String("Off");
    state().passCount = turningOff ? kAnimationOff : 0;
    MnuOffOn->setText(turningOff ? QStringLiteral("On") : QStringLiteral("Off"));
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
    host.window(WindowKind::RizuzAzuz).BringUp();
    // Unloading ends the animation; the widgets themselves go once this handler has returned.
    SetTimer1Enabled(false);
    Timer2.stop();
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
    hide();
}
