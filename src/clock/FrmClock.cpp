#include "FrmClock.h"

#include "app/App.h"
#include "app/ProgramsMenu.h"
#include "shell/Convert.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/Platform.h"
#include "shell/Random.h"
#include "shell/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kClockFile = QStringLiteral("Clock.Dat");

const QString kTimePattern = QStringLiteral("h:m:s a/p");
const QString kDatePattern = QStringLiteral("d:m:yy");
const QString kLongDatePattern = QStringLiteral("dddd/mmm/yy");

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

void SingleBorder(QLabel* label) { label->setFrameStyle(QFrame::Box | QFrame::Plain); }

QListWidget* NewTimeList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    PlaceTwips(list, 1680, 600, 1695, 345);
    list->setFont(Tnr(12));
    list->setCursor(Qt::UpArrowCursor);
    list->setUniformItemSizes(true); // the lists hold thousands of items of one height
    UseSystemColours(list);
    list->hide();
    return list;
}

// A small bell: shown while an alarm is set, and the window's icon.
QPixmap AlarmPicture()
{
    QPixmap picture(32, 32);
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

FrmClock::FrmClock(App& registry) : cForm(registry, QStringLiteral("Clock"), 3990, 4710, Border::FixedSingle)
{
    QWidget* c = client();
    SetBackColour(0xC0C0C0);
    setFont(Tnr(18, false));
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

    LblDate = NewDataLabel(c, 0, 0, 1695, 495, 12);
    ::SetBackColour(LblDate, 0xFFFFFF);
    ::SetForeColour(LblDate, 0x000000);

    Shape1 = new QFrame(c);
    PlaceTwips(Shape1, 1680, 0, 135, 495);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    ::SetBackColour(Shape1, 0x000000);
    ::SetForeColour(Shape1, 0x0000FF);

    LblAlarm = NewDataLabel(c, 1800, 0, 1695, 495, 12);
    ::SetBackColour(LblAlarm, 0xFFFFFF);

    ImgAlarm = new cImage(c);
    PlaceTwips(ImgAlarm, 3480, 0, 480, 480);
    ImgAlarm->SetPicture(AlarmPicture());
    ImgAlarm->hide();

    LblClock = NewDataLabel(c, 0, 600, 1695, 375, 12);
    ::SetBackColour(LblClock, 0x80FFFF);
    SingleBorder(LblClock);

    Label1 = NewDataLabel(c, 1920, 600, 1455, 375, 12);
    SingleBorder(Label1);

    // The lists lie over Label1 while one of them is open.
    List1 = NewTimeList(c);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ::SetBackColour(List1, 0xFFFFFF);
    List1->setAccessibleName(QStringLiteral("Programmed Clock Time"));
    List2 = NewTimeList(c);
    List2->setAccessibleName(QStringLiteral("Date And Time Clock Time"));

    Cmdoff = NewButton(c, QStringLiteral("OFF"), 3360, 600, 615, 375);
    Cmdoff->setFont(Tnr(9.75));
    Cmdoff->hide();
    CmdsetAlarm = NewButton(c, QStringLiteral("&Time"), 240, 1080, 1215, 375);
    CmdsetAlarm->setFont(Mss(8.25));
    Command2 = NewButton(c, QStringLiteral("D&ate Time!"), 2040, 1080, 1215, 405);
    Command2->setFont(Mss(8.25));
    CmdDateOff = NewButton(c, QStringLiteral("&CUT"), 3360, 1080, 615, 405);
    CmdDateOff->setFont(Tnr(9.75));
    CmdDateOff->hide();

    LblAlarmDate = NewDataLabel(c, 0, 1560, 1695, 375, 12);
    LblAlarmTime = NewDataLabel(c, 1680, 1560, 1695, 375, 12);
    for (QLabel* label : {LblAlarmDate, LblAlarmTime}) {
        ::SetBackColour(label, 0xFFFFFF);
        ::SetForeColour(label, 0xC00000);
        SingleBorder(label);
    }
    CmdSet = NewButton(c, QStringLiteral("S&et"), 3360, 1560, 615, 375);
    CmdSet->setFont(Tnr(12));
    CmdSet->hide();

    LblCalendar = NewDataLabel(c, 0, 1920, 3975, 375, 14.25);
    ::SetBackColour(LblCalendar, 0x80FFFF);
    ::SetForeColour(LblCalendar, 0xFF0000);
    SingleBorder(LblCalendar);

    PicCalendar = new cPictureBox(c, cPictureBox::Appearance::ThreeD);
    PlaceTwips(PicCalendar, 0, 2280, 3975, 2415);
    PicCalendar->SetDrawFont(Tnr(9.75));
    PicCalendar->SetBackColour(0x80FFFF);
    PicCalendar->SetForeColour(0x000000);
    PicCalendar->setCursor(Qt::UpArrowCursor);

    ringer24_.stopButton = Cmdoff;
    programmedRinger_.stopButton = CmdDateOff;
    dateRinger_.stopButton = CmdSet;

    // The colour options repaint the window, never its buttons.
    for (QPushButton* button : {Cmdoff, CmdsetAlarm, Command2, CmdDateOff, CmdSet})
        UseSystemColours(button);

    // The picture box reports only the button going down; the click that follows it is taken at
    // the same moment, since nothing can happen in between that the clock cares about.
    connect(PicCalendar, &cPictureBox::MouseDown, this, [this](int button, int shift, double x, double y) {
        PicCalendar_MouseDown(button, shift, x, y);
        PicCalendar_Click();
    });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(Cmdoff, &QPushButton::clicked, this, [this] { Cmdoff_Click(); });
    connect(CmdsetAlarm, &QPushButton::clicked, this, [this] { CmdsetAlarm_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(CmdDateOff, &QPushButton::clicked, this, [this] { CmdDateOff_Click(); });
    connect(CmdSet, &QPushButton::clicked, this, [this] { CmdSet_Click(); });

    QMenuBar* bar = menuBar();
    MnuFile = AddMenu(bar, QStringLiteral("&File"));
    AddProgramsEntries(MnuFile, WindowKind::Clock, {&MnuRizuzAzuz, &MnuLottery, &MnuPlanner, &MnuFinance},
                       SwitchFrom(app, *this));
    MnuOptions = AddMenu(bar, QStringLiteral("&Options"));
    MnuDefault = AddItem(MnuOptions, QStringLiteral("Default"), [this] { MnuDefault_Click(); });
    MnuColour = AddItem(MnuOptions, QStringLiteral("Colour"), [this] { MnuColour_Click(); });
    MnuStyles = AddItem(MnuOptions, QStringLiteral("Style 1."), [this] { MnuStyles_Click(); });
    MnuStyle2 = AddItem(MnuOptions, QStringLiteral("Style 2."), [this] { MnuStyle2_Click(); });
    MnuSetClock = AddMenu(bar, QStringLiteral("Set Clock"));
    MnuSet24HClock = AddItem(MnuSetClock, QStringLiteral("Set 24 Hour Clock"), [this] { MnuSet24HClock_Click(); });
    MnuProgram = AddItem(MnuSetClock, QStringLiteral("Set Programmed Clock"), [this] { MnuProgram_Click(); });
    MnuDateAndTime = AddItem(MnuSetClock, QStringLiteral("Set Programmed Date And Time Clock"),
                             [this] { MnuDateAndTime_Click(); });
    MnuDelete = AddMenu(bar, QStringLiteral("Delete!"));
    MnuDelete1 = AddItem(MnuDelete, QStringLiteral("Delete 24 Hour Clock"), [this] { MnuDelete1_Click(); });
    MnuDelete2 = AddItem(MnuDelete, QStringLiteral("Delete Programmed Clock"), [this] { MnuDelete2_Click(); });
    MnuDelete3 = AddItem(MnuDelete, QStringLiteral("Delete Date And Time Clock"), [this] { MnuDelete3_Click(); });
    MnuHelp = AddCommand(bar, QStringLiteral("Help"), [this] { MnuHelp_Click(); });
    MnuExit = AddCommand(bar, QStringLiteral("&Exit"), [this] { MnuExit_Click(); });

    // Both timers run from creation on, also while the window is hidden, so the alarms ring
    // behind other windows.
    connect(&TmrAlarmDate, &QTimer::timeout, this, [this] { TmrAlarmDate_Timer(); });
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    TmrAlarmDate.start(500);
    Timer1.start(1000);
}

void FrmClock::Form_Load()
{
    const QDateTime now = app.platform.now();
    calendar.PictureControl(PicCalendar);
    calendar.PaintCalendar(qint16(now.date().month()), qint16(now.date().year()));
    Centre();

    // When the alarms were last stored: the program ran at least until then. Read before the
    // open, which creates a missing file.
    const QDateTime lastStored = QFileInfo(kClockFile).lastModified();
    if (const Result<void> opened = clockFile.open(kClockFile, RecordLength(kClockFields)); !opened) {
        app.DataFileFailed(clockFile, opened.failure());
        return;
    }
    app.TellJournalSetAside(clockFile);
    ShowClock();
    ShowDate(kDatePattern);
    LblCalendar->setText(FormatDate(now, kLongDatePattern));

    if (!LblClock->text().isEmpty())
        ImgAlarm->show();
    ArmProgrammedClock(lastStored);
    pickingAlarmDate = false;
    ArmDateAlarm();
}

void FrmClock::ShowClock()
{
    const Result<QByteArray> stored = clockFile.read(1);
    const QStringList fields = DecodeRecord(stored.valueOr({}), kClockFields);
    if (!stored)
        app.DataReadFailed(clockFile, stored.failure());
    LblAlarmDate->setText(TrimBlanks(fields[0]));
    LblAlarmTime->setText(TrimBlanks(fields[1]));
    LblClock->setText(TrimBlanks(fields[2]));
}

bool FrmClock::SaveClock()
{
    // Alarms that could not be read are shown blank: that is not written over what the file holds.
    if (!clockFile.wasRead(1))
        return true;
    const QString programmed = LblClock->text().isEmpty() ? silencedProgrammedTime : LblClock->text();
    const QByteArray record = EncodeRecord({LblAlarmDate->text(), LblAlarmTime->text(), programmed}, kClockFields);
    // The write is journaled: on the disk, whole, before it returns; on failure the old record stays.
    if (const Result<void> written = clockFile.write(1, record); !written) {
        app.DataWriteFailed(clockFile, written.failure());
        return false;
    }
    return true;
}

// ---- time and date ----------------------------------------------------------------------------

void FrmClock::ShowDate(const QString& pattern)
{
    const QDateTime now = app.platform.now();
    datePattern_ = pattern;
    dateShown_ = now.date();
    LblDate->setText(FormatDate(now, pattern));
}

void FrmClock::TmrAlarmDate_Timer()
{
    const QDateTime now = app.platform.now();
    LblAlarm->setText(FormatDate(now, kTimePattern));
    if (now.date() != dateShown_)
        ShowDate(datePattern_); // past midnight the date follows the day, in the form it had
}

void FrmClock::PicCalendar_MouseDown(int button, int shift, double x, double y)
{
    calendar.MouseDown(qint16(button), qint16(shift), float(x), float(y));
    const std::optional<QDate> picked = calendar.CurrentDate();
    LblCalendar->setText(picked ? FormatDate(*picked, kDatePattern) : QString());
    // Picking a day only shows it: the alarm is armed from its date and time together once a
    // time is chosen in the list, so a stored alarm neither rings nor changes while a date is picked.
    if (pickingAlarmDate)
        LblAlarmDate->setText(LblCalendar->text());
}

void FrmClock::PicCalendar_Click()
{
    if (List2->isHidden())
        pickingAlarmDate = false;
}

// ---- options, help, exit ---------------------------------------------------------------------

void FrmClock::MnuDefault_Click()
{
    SetBackColour(0xFFFF00);
    for (QLabel* label : {LblDate, LblAlarm}) {
        label->setFont(Tnr(12));
        ::SetBackColour(label, 0xFFFFFF);
        ::SetForeColour(label, 0x000000);
    }
    LblAlarm->setText(FormatDate(app.platform.now(), kTimePattern));
    ShowDate(kDatePattern);
}

void FrmClock::MnuColour_Click() { SetBackColour(PaletteColour(int(RoundHalfEven(15 * app.random.Rnd())))); }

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
    ShowDate(kLongDatePattern);
}

void FrmClock::MnuHelp_Click()
{
    app.ShowHelp(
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
    const MsgResult answer = app.platform.messageBox({.title = QStringLiteral("Exit All Programs!"),
                                                      .text = QStringLiteral("Quit?"),
                                                      .icon = MsgIcon::Question,
                                                      .buttons = MsgButtons::YesNo});
    // Alarms that could not be stored keep the program open, so that none is lost.
    if (answer == MsgResult::Yes && SaveClock())
        app.EndProgram();
}

// ---- the alarm check --------------------------------------------------------------------------

cAlarm::Check FrmClock::Ring(cRinger& ringer, const QString& time, const QDateTime& now)
{
    Platform& platform = app.platform;
    const cAlarm::Check check = ringer.alarm.CheckAt(now);
    ringer.stopButton->setVisible(check.rings);
    if (check.starts) {
        // The window may lie behind others: the desktop tells the user which alarm rings.
        if (ringer.notice)
            platform.closeNotification(ringer.notice);
        ringer.notice = platform.notify({.summary = ringer.summary, .body = time, .actionLabel = QStringLiteral("Show")},
                                        [clock = QPointer<FrmClock>(this)] {
                                            if (clock)
                                                clock->BringUp();
                                        });
    } else if (!check.rings && ringer.notice) {
        EndRing(ringer);
    }
    if (check.beeps)
        platform.playSound(EventSound::AlarmClockElapsed);
    return check;
}

void FrmClock::EndRing(cRinger& ringer)
{
    if (ringer.notice) {
        app.platform.closeNotification(ringer.notice);
        ringer.notice = 0;
    }
    if (!alarm24.beeping() && !programmedClock.beeping() && !dateAlarm.beeping())
        StopAlarmSound();
}

void FrmClock::StopAlarmSound()
{
    if (soundPlaying_)
        app.platform.stopSound(EventSound::AlarmClockElapsed);
    soundPlaying_ = false;
}

void FrmClock::Timer1_Timer()
{
    const QDateTime now = app.platform.now();
    bool beeps = Ring(ringer24_, Label1->text(), now).beeps;
    // The next start makes up a programmed ring that fell due after Clock.Dat was last touched;
    // touching it as the ring starts tells it that this one was not missed. Should that fail,
    // the ring comes once more at the next start, which is the safer way to be wrong.
    const cAlarm::Check programmed = Ring(programmedRinger_, LblClock->text(), now);
    if (programmed.starts) {
        QFile file(kClockFile);
        if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            file.setFileTime(now, QFileDevice::FileModificationTime);
    }
    beeps |= programmed.beeps;
    beeps |= Ring(dateRinger_, LblAlarmDate->text() + QLatin1Char(' ') + LblAlarmTime->text(), now).beeps;
    // The sound of a ring step may outlast it; once no alarm beeps, as when the beeping of a
    // ring comes to its end, it ends too.
    if (beeps)
        soundPlaying_ = true;
    else
        StopAlarmSound();
}

void FrmClock::ArmProgrammedClock(const QDateTime& lastStored)
{
    const std::optional<QTime> time = ListItemTime(LblClock->text());
    if (!time) {
        programmedClock.Disarm();
        return;
    }
    programmedClock.ArmDaily(*time, ProgrammedDueAtStart(*time, lastStored, app.platform.now()));
}

void FrmClock::ArmDateAlarm()
{
    const std::optional<QDateTime> moment = DateAlarmMoment(LblAlarmDate->text(), LblAlarmTime->text());
    if (moment)
        dateAlarm.ArmOnce(*moment);
    else
        dateAlarm.Disarm();
    EndRing(dateRinger_);
}

// ---- the 24-hour alarm ------------------------------------------------------------------------

void FrmClock::MnuSet24HClock_Click()
{
    Platform& platform = app.platform;
    const QString current = Label1->text();
    const QString question =
        current.isEmpty()
            ? QStringLiteral("The alarm is set for 00:00:00 Do you wish to reset the alarm time?")
            : QStringLiteral("The alarm is set for ") + current + QStringLiteral(" Do you wish to reset the alarm time? ");
    if (platform.messageBox({.title = QStringLiteral("  Alarm Settings"),
                             .text = question,
                             .icon = MsgIcon::Question,
                             .buttons = MsgButtons::YesNo,
                             .secondIsDefault = true}) != MsgResult::Yes)
        return;

    const QString hourText =
        platform.inputBox({.prompt = QStringLiteral("Enter Hour:"), .title = QStringLiteral("Enter The Hour 1 To 24")});
    const std::optional<double> hour = HourAnswer(hourText);
    if (!hour)
        return;
    const QString minuteText = platform.inputBox(
        {.prompt = QStringLiteral("Enter Minute After Hour:"), .title = QStringLiteral("Enter minutes 1 To 60")});
    const std::optional<double> minute = MinuteAnswer(minuteText);
    if (!minute)
        return;
    const QString halfDayText =
        platform.inputBox({.prompt = QStringLiteral("AM or PM?"), .title = QStringLiteral("Enter  a/p")});
    const std::optional<QChar> halfDay = HalfDayAnswer(halfDayText);
    if (!halfDay)
        return;

    ImgAlarm->show();
    Label1->setText(TwentyFourHourText(hourText, minuteText, halfDayText));
    Cmdoff->hide(); // a new time ends any ringing of the old one
    alarm24.ArmOnce(NextOccurrence(TwentyFourHourTime(*hour, *minute, *halfDay), platform.now()));
    EndRing(ringer24_);
}

void FrmClock::Cmdoff_Click()
{
    Label1->clear();
    ImgAlarm->hide();
    Cmdoff->hide();
    alarm24.Disarm();
    EndRing(ringer24_);
}

void FrmClock::MnuDelete1_Click() { Cmdoff_Click(); }

// ---- the time lists ---------------------------------------------------------------------------

void FrmClock::OpenTimeList(QListWidget* list, int count)
{
    if (list->count() + count > kListLimit)
        list->clear();
    // One insertion of the whole day: the list lays itself out once, not 1440 times.
    list->addItems(ListItems(app.platform.now().time(), count));
}

void FrmClock::MnuProgram_Click()
{
    List2->hide();
    List1->show();
    List1->raise();
    OpenTimeList(List1, 1440);
}

void FrmClock::MnuDateAndTime_Click()
{
    List1->hide();
    List2->show();
    List2->raise();
    // 1441: the last item repeats the clock time of the first, a day later.
    OpenTimeList(List2, 1441);
    pickingAlarmDate = true;
}

// ---- the programmed clock ---------------------------------------------------------------------

void FrmClock::List1_Click()
{
    const QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    LblClock->setText(item->text());
    silencedProgrammedTime.clear();
    SaveClock();
    List1->hide();
    CmdDateOff->hide();
    const std::optional<QTime> time = ListItemTime(LblClock->text());
    if (time) {
        programmedClock.ArmDaily(*time, NextOccurrence(*time, app.platform.now()));
        EndRing(programmedRinger_);
    }
}

void FrmClock::CmdDateOff_Click()
{
    ImgAlarm->hide();
    const MsgResult answer = app.platform.messageBox({.title = QStringLiteral("Choose Yes Or No!"),
                                                      .text = QStringLiteral("Delete Alarm?"),
                                                      .icon = MsgIcon::Information,
                                                      .buttons = MsgButtons::YesNo});
    if (answer == MsgResult::Yes) {
        LblClock->clear();
        silencedProgrammedTime.clear();
        SaveClock();
    } else if (!LblClock->text().isEmpty()) {
        // Silent for the rest of this run; the stored time stays and comes back at the next start.
        silencedProgrammedTime = LblClock->text();
        LblClock->clear();
    }
    CmdDateOff->hide();
    programmedClock.Disarm();
    EndRing(programmedRinger_);
}

void FrmClock::MnuDelete2_Click()
{
    ImgAlarm->hide();
    LblClock->clear();
    silencedProgrammedTime.clear();
    SaveClock();
    CmdDateOff->hide();
    programmedClock.Disarm();
    EndRing(programmedRinger_);
}

// ---- the date-and-time alarm ------------------------------------------------------------------

void FrmClock::List2_Click()
{
    if (LblAlarmDate->text().isEmpty()) {
        app.platform.messageBox({.title = QStringLiteral("Enter Your Date!"),
                                 .text = QStringLiteral("Enter A Date First (Via The Calendar)!"),
                                 .icon = MsgIcon::Information});
        return;
    }
    const QListWidgetItem* item = List2->currentItem();
    if (!item)
        return;
    // The date is the one on show: picked on the calendar in this run, or the stored one.
    LblAlarmTime->setText(item->text());
    SaveClock();
    List2->hide();
    CmdSet->hide();
    // The alarm is set: later clicks on the calendar only look dates up.
    pickingAlarmDate = false;
    ArmDateAlarm();
}

void FrmClock::CmdSet_Click()
{
    ImgAlarm->hide();
    LblAlarmDate->clear();
    LblAlarmTime->clear();
    SaveClock();
    CmdSet->hide();
    dateAlarm.Disarm();
    EndRing(dateRinger_);
}

void FrmClock::MnuDelete3_Click() { CmdSet_Click(); }
