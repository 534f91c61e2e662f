/*
 * Builds the clock window: it lays out the labels, the two time lists, the stop buttons, the
 * calendar picture box and the menus, connects their signals to the handlers, and starts the two
 * timers. The half-second timer shows the time of day in LblAlarm and moves LblDate on to the new
 * day, keeping the pattern last chosen in datePattern_. Form_Load paints the current month and
 * opens Clock.Dat. Only when the file opens does it show the dates, arm the stored alarms and draw
 * them. Calendar clicks pass the picked day to the alarm rules, the options recolour the window
 * and its two top labels, and Exit ends the program only once the alarms are stored.
 */
#include "FrmClock.h"

#include "shell/Convert.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/Platform.h"
#include "shell/ProgramsMenu.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace {
// The patterns handed to FormatDate: the time of day in LblAlarm, the short date used by LblDate
// and by the calendar's picked day, and the long date used by Style 2 and by LblCalendar at load.
const QString kTimePattern = QStringLiteral("h:m:s a/p");
const QString kDatePattern = QStringLiteral("d:m:yy");
const QString kLongDatePattern = QStringLiteral("dddd/mmm/yy");

// Bold unless asked otherwise, since nearly every label and button uses bold; only the window's
// own font passes false.
QFont Tnr(double points, bool bold = true) { return MakeFont(QStringLiteral("Times New Roman"), points, bold); }
QFont Mss(double points, bool bold = true) { return MakeFont(QStringLiteral("MS Sans Serif"), points, bold); }

// A label that shows data: never read as rich text, whatever the file held.
QLabel* NewDataLabel(QWidget* parent, int left, int top, int width, int height, double points)
{
    QLabel* label = NewLabel(parent, QString(), left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Tnr(points));
    return label;
}

// A plain box with no raised or sunken shading, used on the labels that hold alarm values and the
// calendar line.
void SingleBorder(QLabel* label) { label->setFrameStyle(QFrame::Box | QFrame::Plain); }

QListWidget* NewTimeList(QWidget* parent)
{
    // Both lists get the same rectangle, and it covers Label1's. DrawAlarms therefore shows at
    // most one of them, and the opening handler raises it above Label1.
    auto* list = new QListWidget(parent);
    PlaceTwips(list, 1680, 600, 1695, 345);
    list->setFont(Tnr(12));
    list->setCursor(Qt::UpArrowCursor);
    list->setUniformItemSizes(true); // the lists hold thousands of items of one height
    UseSystemColours(list);
    // Hidden until DrawAlarms finds its list named in alarms_.openList.
    list->hide();
    return list;
}

// A small bell: shown while an alarm is set, and the window's icon.
QPixmap AlarmPicture()
{
    // Painted on a 32-by-32 pixmap: the bell body is one closed path of two curves meeting at the
    // top, with a circle below its mouth and a smaller one above its crown.
    QPixmap picture(32, 32);
    // A new QPixmap's contents are undefined, so without this fill the area round the bell would
    // show whatever the pixmap held.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 200, 0));
    QPainterPath bell;
    bell.moveTo(6, 24);
    bell.cubicTo(9, 21, 8, 8, 16, 6);
    bell.cubicTo(24, 8, 23, 21, 26, 24);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QRectF(13.5, 24, 5, 5));
    p.drawEllipse(QRectF(14.5, 3, 3, 3));
    return picture;
}
} // namespace

// Every control is placed in the same units as the form size given to cForm. The order matters in
// two places: ringers_ can be filled only after the stop buttons exist, and the timers start only
// after Connect has wired their timeouts.
FrmClock::FrmClock(WindowHost& registry) : cForm(registry, QStringLiteral("Clock"), 3990, 4710, Border::FixedSingle)
{
    QWidget* c = client();
    SetBackColour(0xC0C0C0);
    setFont(Tnr(18, false));
    // The same bell is used as the window icon and in ImgAlarm.
    setWindowIcon(AlarmPicture());

    // Lines with no behaviour: a frame round the top strip, the column of the stop buttons.
    NewLine(c, 0, 0, 3960, 0, 3);
    NewLine(c, 0, 480, 3960, 480, 3);
    NewLine(c, 0, 0, 0, 480, 3);
    NewLine(c, 3960, 0, 3960, 480, 3);
    NewLine(c, 3480, 0, 3480, 480);
    NewLine(c, 0, 600, 3990, 600);
    NewLine(c, 0, 960, 3990, 960, 2);
    NewLine(c, 0, 1560, 3990, 1560, 2);
    NewLine(c, 3360, 600, 3360, 1920);

    LblDate = Named(NewDataLabel(c, 0, 0, 1695, 495, 12), "LblDate");
    ::SetBackColour(LblDate, 0xFFFFFF);
    ::SetForeColour(LblDate, 0x000000);

    // A filled box standing between LblDate and LblAlarm.
    Shape1 = Named(new QFrame(c), "Shape1");
    PlaceTwips(Shape1, 1680, 0, 135, 495);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    ::SetBackColour(Shape1, 0x000000);
    ::SetForeColour(Shape1, 0x0000FF);

    LblAlarm = Named(NewDataLabel(c, 1800, 0, 1695, 495, 12), "LblAlarm");
    ::SetBackColour(LblAlarm, 0xFFFFFF);

    // Kept hidden here; DrawAlarms shows it while alarms_.pictureShown is set.
    ImgAlarm = Named(new cImage(c), "ImgAlarm");
    PlaceTwips(ImgAlarm, 3480, 0, 480, 480);
    ImgAlarm->SetPicture(AlarmPicture());
    ImgAlarm->hide();

    // Shows the programmed clock's time, as DrawAlarms sets it.
    LblClock = Named(NewDataLabel(c, 0, 600, 1695, 375, 12), "LblClock");
    ::SetBackColour(LblClock, 0x80FFFF);
    SingleBorder(LblClock);

    // Shows the 24-hour alarm's text; an open time list covers it.
    Label1 = Named(NewDataLabel(c, 1920, 600, 1455, 375, 12), "Label1");
    SingleBorder(Label1);

    // The lists lie over Label1 while one of them is open.
    List1 = Named(NewTimeList(c), "List1");
    // List1_Click reads only the current item, so extra rows selected with this mode change
    // nothing.
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ::SetBackColour(List1, 0xFFFFFF);
    List1->setAccessibleName(QStringLiteral("Programmed Clock Time"));
    List2 = Named(NewTimeList(c), "List2");
    List2->setAccessibleName(QStringLiteral("Date And Time Clock Time"));

    // Each stop button starts hidden and is shown by DrawAlarms only while its alarm rings.
    Cmdoff = Named(NewButton(c, QStringLiteral("OFF"), 3360, 600, 615, 375), "Cmdoff");
    Cmdoff->setFont(Tnr(9.75));
    Cmdoff->hide();
    CmdsetAlarm = Named(NewButton(c, QStringLiteral("&Time"), 240, 1080, 1215, 375), "CmdsetAlarm");
    CmdsetAlarm->setFont(Mss(8.25));
    Command2 = Named(NewButton(c, QStringLiteral("D&ate Time!"), 2040, 1080, 1215, 405), "Command2");
    Command2->setFont(Mss(8.25));
    CmdDateOff = Named(NewButton(c, QStringLiteral("&CUT"), 3360, 1080, 615, 405), "CmdDateOff");
    CmdDateOff->setFont(Tnr(9.75));
    CmdDateOff->hide();

    // The date-and-time alarm's date and time, side by side, drawn in the same colours.
    LblAlarmDate = Named(NewDataLabel(c, 0, 1560, 1695, 375, 12), "LblAlarmDate");
    LblAlarmTime = Named(NewDataLabel(c, 1680, 1560, 1695, 375, 12), "LblAlarmTime");
    for (QLabel* label : {LblAlarmDate, LblAlarmTime}) {
        ::SetBackColour(label, 0xFFFFFF);
        ::SetForeColour(label, 0xC00000);
        SingleBorder(label);
    }
    CmdSet = Named(NewButton(c, QStringLiteral("S&et"), 3360, 1560, 615, 375), "CmdSet");
    CmdSet->setFont(Tnr(12));
    CmdSet->hide();

    // Shows the long date at load, and after each calendar click the picked day in the short
    // pattern, or nothing when no day was hit. That text is what CalendarClicked receives.
    LblCalendar = Named(NewDataLabel(c, 0, 1920, 3975, 375, 14.25), "LblCalendar");
    ::SetBackColour(LblCalendar, 0x80FFFF);
    ::SetForeColour(LblCalendar, 0xFF0000);
    SingleBorder(LblCalendar);

    // Stays blank until Form_Load hands it to the calendar, which then draws the month into it.
    PicCalendar = Named(new cPictureBox(c, cPictureBox::Appearance::ThreeD), "PicCalendar");
    PlaceTwips(PicCalendar, 0, 2280, 3975, 2415);
    PicCalendar->SetDrawFont(Tnr(9.75));
    PicCalendar->SetBackColour(0x80FFFF);
    PicCalendar->SetForeColour(0x000000);
    PicCalendar->setCursor(Qt::UpArrowCursor);

    // One ringer for each alarm kind, listed in AlarmKind order. Each holds the button that
    // DrawAlarms shows while that alarm rings, so the buttons must already exist here.
    ringers_ = {cRinger{AlarmKind::TwentyFourHour, Cmdoff}, cRinger{AlarmKind::Programmed, CmdDateOff},
                cRinger{AlarmKind::DateAndTime, CmdSet}};

    // The colour options repaint the window, never its buttons.
    for (QPushButton* button : {Cmdoff, CmdsetAlarm, Command2, CmdDateOff, CmdSet})
        UseSystemColours(button);

    // Timer1 drives Timer1_Timer. TmrAlarmDate drives the time-of-day label and the midnight
    // change of LblDate.
    Timer1 = Named(new QTimer(this), "Timer1");
    TmrAlarmDate = Named(new QTimer(this), "TmrAlarmDate");
    BuildMenus();
    Connect();

    // Both timers run from creation on, also while the window is hidden, so the alarms ring
    // behind other windows.
    TmrAlarmDate->start(500);
    // A half-second tick keeps the shown seconds within about half a second of the clock; the
    // alarm check needs only one tick a second.
    Timer1->start(1000);
}

void FrmClock::BuildMenus()
{
    // The bar reads File, Options, Set Clock, Delete!, Help and Exit, in the order they are added.
    QMenuBar* bar = menuBar();
    MnuFile = Named(AddMenu(bar, QStringLiteral("&File")), "MnuFile");
    AddProgramsEntries(MnuFile, WindowKind::Clock, {&MnuRizuzAzuz, &MnuLottery, &MnuPlanner, &MnuFinance},
                       SwitchFrom(host, *this));
    // These names come after AddProgramsEntries, because that call is what fills the four action
    // pointers.
    Named(MnuRizuzAzuz, "MnuRizuzAzuz");
    Named(MnuLottery, "MnuLottery");
    Named(MnuPlanner, "MnuPlanner");
    Named(MnuFinance, "MnuFinance");
    MnuOptions = Named(AddMenu(bar, QStringLiteral("&Options")), "MnuOptions");
    MnuDefault = Named(AddItem(MnuOptions, QStringLiteral("Default"), [this] { MnuDefault_Click(); }), "MnuDefault");
    MnuColour = Named(AddItem(MnuOptions, QStringLiteral("Colour"), [this] { MnuColour_Click(); }), "MnuColour");
    MnuStyles = Named(AddItem(MnuOptions, QStringLiteral("Style 1."), [this] { MnuStyles_Click(); }), "MnuStyles");
    MnuStyle2 = Named(AddItem(MnuOptions, QStringLiteral("Style 2."), [this] { MnuStyle2_Click(); }), "MnuStyle2");
    MnuSetClock = Named(AddMenu(bar, QStringLiteral("Set Clock")), "MnuSetClock");
    MnuSet24HClock = Named(AddItem(MnuSetClock, QStringLiteral("Set 24 Hour Clock"), [this] { MnuSet24HClock_Click(); }),
                           "MnuSet24HClock");
    MnuProgram = Named(AddItem(MnuSetClock, QStringLiteral("Set Programmed Clock"), [this] { MnuProgram_Click(); }),
                       "MnuProgram");
    MnuDateAndTime = Named(AddItem(MnuSetClock, QStringLiteral("Set Programmed Date And Time Clock"),
                                   [this] { MnuDateAndTime_Click(); }),
                           "MnuDateAndTime");
    MnuDelete = Named(AddMenu(bar, QStringLiteral("Delete!")), "MnuDelete");
    // The Delete! entries do what the stop buttons do, but for the programmed clock's, which asks.
    MnuDelete1 = Named(AddItem(MnuDelete, QStringLiteral("Delete 24 Hour Clock"), [this] { Cmdoff_Click(); }),
                       "MnuDelete1");
    MnuDelete2 = Named(AddItem(MnuDelete, QStringLiteral("Delete Programmed Clock"), [this] { MnuDelete2_Click(); }),
                       "MnuDelete2");
    MnuDelete3 = Named(AddItem(MnuDelete, QStringLiteral("Delete Date And Time Clock"), [this] { CmdSet_Click(); }),
                       "MnuDelete3");
    // Help and Exit are commands on the bar itself, with no menu under them.
    MnuHelp = Named(AddCommand(bar, QStringLiteral("Help"), [this] { MnuHelp_Click(); }), "MnuHelp");
    MnuExit = Named(AddCommand(bar, QStringLiteral("&Exit"), [this] { MnuExit_Click(); }), "MnuExit");
}

void FrmClock::Connect()
{
    // The picture box reports only the button going down; the click that follows it is taken
    // with it, since nothing can happen in between that the clock cares about.
    connect(PicCalendar, &cPictureBox::MouseDown, this,
            [this](int button, int shift, double x, double y) { PicCalendar_MouseDown(button, shift, x, y); });
    // itemClicked fires only on a mouse click on an item. Moving the current row with the keys
    // therefore sets no alarm.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(Cmdoff, &QPushButton::clicked, this, [this] { Cmdoff_Click(); });
    // "&Time" and "D&ate Time!" open the lists as their Set Clock entries do.
    connect(CmdsetAlarm, &QPushButton::clicked, this, [this] { MnuProgram_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { MnuDateAndTime_Click(); });
    connect(CmdDateOff, &QPushButton::clicked, this, [this] { CmdDateOff_Click(); });
    connect(CmdSet, &QPushButton::clicked, this, [this] { CmdSet_Click(); });
    connect(TmrAlarmDate, &QTimer::timeout, this, [this] { TmrAlarmDate_Timer(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void FrmClock::Form_Load()
{
    // Taken once here for the calendar; ArmAtLoad reads the clock again after the file is opened.
    const QDateTime now = host.platform.now();
    calendar.PictureControl(PicCalendar);
    calendar.PaintCalendar(qint16(now.date().month()), qint16(now.date().year()));
    Centre();

    // On false everything after the calendar is skipped: LblDate and LblCalendar stay empty and no
    // alarm is armed or drawn.
    if (!OpenClockFile())
        return;
    // Also records the pattern and the day, which TmrAlarmDate_Timer uses to follow midnight.
    ShowDate(kDatePattern);
    LblCalendar->setText(FormatDate(now, kLongDatePattern));
    // When the alarms were last stored, as the open found the file: the program ran at least
    // until then.
    ArmAtLoad(alarms_, clockFile.modifiedWhenOpened(), host.platform.now());
    DrawAlarms();
}

// ---- time and date ----------------------------------------------------------------------------

void FrmClock::ShowDate(const QString& pattern)
{
    const QDateTime now = host.platform.now();
    // Kept so that a later redraw, such as the one at midnight, reuses the pattern last chosen by
    // the options.
    datePattern_ = pattern;
    dateShown_ = now.date();
    LblDate->setText(FormatDate(now, pattern));
}

void FrmClock::TmrAlarmDate_Timer()
{
    const QDateTime now = host.platform.now();
    LblAlarm->setText(FormatDate(now, kTimePattern));
    // For example, with LblDate set at 23:59 on the 5th, the first tick on the 6th finds the dates
    // differ and redraws LblDate for the 6th. After Style 2 that redraw uses the long pattern.
    if (now.date() != dateShown_)
        ShowDate(datePattern_); // past midnight the date follows the day, in the form it had
}

void FrmClock::PicCalendar_MouseDown(int button, int shift, double x, double y)
{
    // The calendar takes 16-bit button and shift values and float coordinates, so the values are
    // narrowed here.
    calendar.MouseDown(qint16(button), qint16(shift), float(x), float(y));
    const std::optional<QDate> picked = calendar.CurrentDate();
    // With no day under the click, CurrentDate is empty and the label is cleared.
    LblCalendar->setText(picked ? FormatDate(*picked, kDatePattern) : QString());
    // Given the label's text rather than the date, so the alarm keeps the day exactly as the user
    // saw it.
    CalendarClicked(alarms_, LblCalendar->text());
    DrawAlarms();
}

// ---- options, help, exit ---------------------------------------------------------------------

void FrmClock::MnuDefault_Click()
{
    // Restores the fonts, colours and short date pattern, and writes the time at once instead of
    // waiting for the next tick.
    SetBackColour(0xFFFF00);
    for (QLabel* label : {LblDate, LblAlarm}) {
        label->setFont(Tnr(12));
        ::SetBackColour(label, 0xFFFFFF);
        ::SetForeColour(label, 0x000000);
    }
    LblAlarm->setText(FormatDate(host.platform.now(), kTimePattern));
    ShowDate(kDatePattern);
}

// Only the window's colour changes; the labels keep theirs.
void FrmClock::MnuColour_Click() { SetBackColour(host.RandomPaletteColour()); }

// Keeps whatever date pattern LblDate already had.
void FrmClock::MnuStyles_Click()
{
    for (QLabel* label : {LblDate, LblAlarm}) {
        label->setFont(Tnr(12));
        ::SetBackColour(label, 0x00FFFF);
        ::SetForeColour(label, 0x0000FF);
    }
    SetBackColour(0x000000);
}

void FrmClock::MnuStyle2_Click()
{
    SetBackColour(0xFF0000);
    LblDate->setFont(Tnr(10));
    ::SetBackColour(LblDate, 0xFFFF00);
    LblAlarm->setFont(Tnr(12));
    ::SetBackColour(LblAlarm, 0xFFFF00);
    // The long pattern stays in datePattern_, so LblDate keeps it past midnight until Default
    // brings back the short one.
    ShowDate(kLongDatePattern);
}

void FrmClock::MnuHelp_Click()
{
    host.ShowHelp(
        QStringLiteral("Clock!"),
        {QStringLiteral("There are three types of alarms the 24 hour clock is set through the menu bar only this will "
                        "set an audible alarm over the next 24 hours."),
         QStringLiteral("The second is the same only it can be programmed that is it is set to go off automatically "
                        "unless you decide to delete!"),
         QStringLiteral("The third is a date and time program which you can set to go off at any time of the year! on "
                        "any date.  When setting the clock select your time from the list box shown and click on the "
                        "selected time and follow the prompts and when the alarm goes off a button will appear use "
                        "this to reset the alarm or if you prefer use the menu bar to delete."),
         QStringLiteral("When setting an alarm using the date click on the calender to select the date you want first "
                        "and then select your time."),
         QStringLiteral("There will be a short delay when selecting an alarm for setting this is normal, a box will "
                        "appear simply scroll through the box and when it shows the desired time click on the box!"),
         QStringLiteral("That's all there is to it.")});
}

void FrmClock::MnuExit_Click()
{
    // Any answer but Yes leaves the program running and stores nothing.
    const MsgResult answer = host.platform.messageBox({.title = QStringLiteral("Exit All Programs!"),
                                                       .text = QStringLiteral("Quit?"),
                                                       .icon = MsgIcon::Question,
                                                       .buttons = MsgButtons::YesNo});
    // Alarms that could not be stored keep the program open, so that none is lost.
    if (answer == MsgResult::Yes && SaveClock())
        host.EndProgram();
}

