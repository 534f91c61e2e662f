#include "FrmWellcome.h"

#include "App.h"
#include "shell/Platform.h"
#include "shell/ProgramsMenu.h"
#include "shell/Ui.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

FrmWellcome::FrmWellcome(App& registry)
    : cForm(registry, QStringLiteral("Well Come Screen"), 8430, 6075, Border::Sizable), app(registry)
{
    // A plain window, which window managers keep beneath the windows that belong to it. A tool
    // window would have no task-bar button, but Qt makes a tool window without an owner transient
    // for the whole program, and window managers then keep it above all the program's windows.
    // No minimise box: a minimised backdrop would take the windows that belong to it along.
    // Its close box ends the program as Exit does. It asks to lie beneath other programs' windows
    // too, which window managers that ignore its own lowering still honour.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnBottomHint);
    MoveTwips(555, 1065);
    // A backdrop grows with the screen: only its starting size is fixed.
    client()->setMinimumSize(0, 0);
    client()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(Px(8430), Px(6075));
    setMouseTracking(true);
    client()->setMouseTracking(true);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(100);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    LblWellcome =
        Named(NewLabel(client(), QStringLiteral("No Alarms Have Been Triggered!"), 120, 120, 975, 3615), "LblWellcome");
    LblWellcome->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblWellcome->setWordWrap(true);
    LblWellcome->setFont(MakeFont(QStringLiteral("Times New Roman"), 9.75));
    ::SetForeColour(LblWellcome, 0x008000);
    LblWellcome->setAttribute(Qt::WA_TransparentForMouseEvents);

    QMenuBar* bar = menuBar();
    MnuPrograms = Named(AddMenu(bar, QStringLiteral("&Programs")), "MnuPrograms");
    AddProgramsEntries(MnuPrograms, WindowKind::Wellcome,
                       {&MnuAddress, &MnuPlanner, &MnuLottery, &MnuClock, &MnuFinance},
                       [this](const ProgramsEntry& entry) { ProgramsSwitch(host.window(entry.target)); });
    const std::pair<QAction*, const char*> entries[] = {{MnuAddress, "MnuAddress"}, {MnuPlanner, "MnuPlanner"},
                                                        {MnuLottery, "MnuLottery"}, {MnuClock, "MnuClock"},
                                                        {MnuFinance, "MnuFinance"}};
    for (const auto& [item, name] : entries)
        Named(item, name);
    MnuPrograms->addSeparator();
    MnuExit = Named(AddItem(MnuPrograms, QStringLiteral("E&xit"), [this] { MnuExit_Click(); }), "MnuExit");

    MnuOptions = Named(AddMenu(bar, QStringLiteral("&Options"), [this] { SendToBack(); }), "MnuOptions");
    MnuBlanker =
        Named(AddItem(MnuOptions, QStringLiteral("&Blanker Off!"), [this] { MnuBlanker_Click(); }), "MnuBlanker");
    MnuColours = Named(AddItem(MnuOptions, QStringLiteral("&Colours"), [this] { MnuColours_Click(); }), "MnuColours");

    MnuHelp = Named(AddMenu(bar, QStringLiteral("&Help")), "MnuHelp");
    MnuHelper = Named(AddItem(MnuHelp, QStringLiteral("Help"), [this] { MnuHelper_Click(); }), "MnuHelper");
    MnuAbout = Named(AddItem(MnuHelp, QStringLiteral("About"), [this] { MnuAbout_Click(); }), "MnuAbout");
}

void FrmWellcome::Form_Load()
{
    SendToBack();
    LblWellcome->clear();
}

void FrmWellcome::Start()
{
    ShowMaximised();
    Timer1->start();
    // The address book loads hidden (and may leave the alarm notice here) once the backdrop has
    // been drawn, so that the program is on screen without waiting for the book's files; the
    // first tick loads it if nothing was drawn by then.
    winId();
    windowHandle()->installEventFilter(this);
}

bool FrmWellcome::eventFilter(QObject* watched, QEvent* event)
{
    // The backdrop is drawn as this exposure is handled; the book loads right after that.
    if (!bookAsked_ && watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        bookAsked_ = true;
        QTimer::singleShot(0, this, [this] { LoadAddressBook(); });
    }
    return cForm::eventFilter(watched, event);
}

void FrmWellcome::LoadAddressBook()
{
    // A box that the book's load shows (a damaged file, say) runs the event loop while it waits:
    // the tick is held back meanwhile, so it never brings up a book that is still loading.
    if (!Timer1->isActive()) {
        host.window(WindowKind::RizuzAzuz);
        return;
    }
    const QDeadlineTimer due(Timer1->remainingTime());
    Timer1->stop();
    host.window(WindowKind::RizuzAzuz);
    if (!host.ended())
        Timer1->start(int(due.remainingTime()));
}

void FrmWellcome::ShowAlarmNotice(const QString& notice)
{
    ::SetForeColour(LblWellcome, 0x0000FF);
    LblWellcome->setText(notice);
}

void FrmWellcome::ShowMaximised()
{
    // Without a window manager the maximised state is only a wish; the geometry makes it so.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // The maximised state is set before the memory is made ready: setting it asks the X server a
    // question, whose answer would wait for the server's part of that work.
    winId();
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    // The backdrop fills the screen: its first frame is drawn into memory made ready meanwhile.
    firstPaint_.Start(*this);
    show();
}

void FrmWellcome::Timer1_Timer()
{
    Timer1->stop();
    cForm& book = host.window(WindowKind::RizuzAzuz);
    if (!host.ended())
        book.BringUp();
}

void FrmWellcome::Form_Click()
{
    SendToBack();
    if (host.platform.previousInstance())
        host.platform.messageBox({.title = QStringLiteral("Program Info!"),
                                  .text = QStringLiteral("You Have The Program Running!?"),
                                  .icon = MsgIcon::Exclamation});
}

void FrmWellcome::ProgramsSwitch(cForm& target)
{
    SendToBack();
    target.BringUp();
    // The address book takes the target's place in the hiding order.
    const WindowKind order[] = {WindowKind::Planner, WindowKind::Clock, WindowKind::Lottery, WindowKind::Print,
                                WindowKind::Finance};
    for (WindowKind kind : order) {
        cForm* window = &host.window(kind);
        cForm* hide = window == &target ? &host.window(WindowKind::RizuzAzuz) : window;
        if (hide != &target)
            hide->hide();
    }
}

void FrmWellcome::MnuExit_Click() { app.SaveAndEnd(); }

void FrmWellcome::MnuBlanker_Click() { hide(); }

void FrmWellcome::MnuColours_Click()
{
    SendToBack();
    SetBackColour(host.RandomPaletteColour());
}

void FrmWellcome::MnuHelper_Click()
{
    SendToBack();
    host.ShowHelp(QStringLiteral("Blanker Plate!"),
                  {QStringLiteral("Welcome to the Tolva PIM it has been designed to be fast and simple."),
                   QStringLiteral("It is ideal for home or small business use to store records and data"),
                   QStringLiteral("Once you have installed it on your system you may like to copy the files over to a floppy "
                                  "and run it from there making it portable."),
                   QStringLiteral("You can use it as a telephone aid to quickly access or store data properly."),
                   QStringLiteral("When negotiating menu's take note that some menu's operate with only one click this is "
                                  "done to speed up the process of negotiating the menu's as much as possible"),
                   QStringLiteral("Or simply as an occasional tool for everyday use it will make no difference I hope you "
                                  "enjoy using this application and it serves you well.")});
}

void FrmWellcome::MnuAbout_Click()
{
    host.window(WindowKind::About).BringUp();
    SendToBack();
}

void FrmWellcome::mousePressEvent(QMouseEvent*) { SendToBack(); }
void FrmWellcome::mouseMoveEvent(QMouseEvent*) { SendToBack(); }
void FrmWellcome::mouseDoubleClickEvent(QMouseEvent*) { SendToBack(); }

void FrmWellcome::mouseReleaseEvent(QMouseEvent*)
{
    SendToBack();
    Form_Click();
}

void FrmWellcome::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SendToBack();
    // A window manager that draws a minimise button anyway: the backdrop comes straight back.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
    cForm::changeEvent(event);
}

void FrmWellcome::closeEvent(QCloseEvent* event)
{
    event->ignore();
    MnuExit_Click();
}
