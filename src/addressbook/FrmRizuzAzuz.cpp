// The address book window itself: its frame, the Exit button and lines, the load steps in their
// order, and the menu bar.
#include "FrmRizuzAzuz.h"

#include "BookPictures.h"
#include "shell/Platform.h"
#include "shell/ProgramsMenu.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"
#include "AlarmDates.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
#ifdef Q_OS_WIN
const QString kDialerPath = QStringLiteral("C:\\Windows\\Dialer.exe");
#else
const QString kDialerPath = QString::fromUtf8(TOLVA_DIALER_PATH);
#endif
} // namespace

FrmRizuzAzuz::FrmRizuzAzuz(WindowHost& registry) : cForm(registry, QStringLiteral("Rizuz Azuz"), 7245, 5430, Border::FixedTool)
{
    setWindowIcon(QIcon(AddressCardPicture()));
    MoveTwips(945, 765);

    FrmBook = Named(new cFrame(QStringLiteral(" "), client()), "FrmBook");
    PlaceTwips(FrmBook, 0, 0, 7335, 5895);
    FrmBook->setFont(MakeFont(QStringLiteral("Times New Roman"), 9.75, true));
    // Only the frame's own background: the boxes, buttons and coloured labels keep theirs.
    QPalette palette = FrmBook->palette();
    palette.setColor(QPalette::Window, ToQColor(0xFFFF00));
    FrmBook->setPalette(palette);
    FrmBook->setAutoFillBackground(true);

    BuildRecordControls();
    BuildAlarmControls();
    BuildSecretControls();
    BuildWindowControls();
    BuildMenus();
    AcceptVCardDrops();
}

void FrmRizuzAzuz::BuildWindowControls()
{
    CmdExit = Named(NewButton(FrmBook, QStringLiteral("&Exit"), 6000, 4800, 1095, 375), "CmdExit");
    CmdExit->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });

    // The three lines frame the column of buttons on the right.
    Line1 = Named(NewLine(FrmBook, 5880, 0, 5880, 5640, 5), "Line1");
    Line2 = Named(NewLine(FrmBook, 7200, -2400, 7200, 5760, 5), "Line2");
    Line3 = Named(NewLine(FrmBook, 5880, 5400, 7200, 5400, 5), "Line3");
}

void FrmRizuzAzuz::BuildMenus()
{
    QMenuBar* bar = menuBar();
    MnuFile = Named(AddMenu(bar, QStringLiteral("&File")), "MnuFile");
    AddProgramsEntries(MnuFile, WindowKind::RizuzAzuz, {&MnuClock, &mnuLottery, &MnuPlanner, &MnuFinance, &MnuGame},
                       SwitchFrom(host, *this));
    Named(MnuClock, "MnuClock");
    Named(mnuLottery, "mnuLottery");
    Named(MnuPlanner, "MnuPlanner");
    Named(MnuFinance, "MnuFinance");
    Named(MnuGame, "MnuGame");
    MnuS = Named(MnuFile->addSeparator(), "MnuS");
    MnuA = Named(AddItem(MnuFile, QStringLiteral("About Box"), [this] { MnuAbout_Click(); }), "MnuA");
    Mnu1 = Named(AddSpacer(bar), "Mnu1");
    MnuExit = Named(AddCommand(bar, QStringLiteral("E&xit"), [this] { MnuExit_Click(); }), "MnuExit");
    Mnu2 = Named(AddSpacer(bar), "Mnu2");
    MnuOptions = Named(AddMenu(bar, QStringLiteral("&Options")), "MnuOptions");
    MnuSecret = Named(AddItem(MnuOptions, QStringLiteral("Secret"), [this] { MnuSecret_Click(); }), "MnuSecret");
    MnuColours = Named(AddItem(MnuOptions, QStringLiteral("Colours"), [this] { MnuColours_Click(); }), "MnuColours");
    MnuSep1 = Named(MnuOptions->addSeparator(), "MnuSep1");
    MnuAbout = Named(AddItem(MnuOptions, QStringLiteral("About"), [this] { MnuAbout_Click(); }), "MnuAbout");
    Mnu3 = Named(AddSpacer(bar), "Mnu3");
    MnuPrint = Named(AddCommand(bar, QStringLiteral("P&rint"), [this] { MnuPrint_Click(); }), "MnuPrint");
    Mnu4 = Named(AddSpacer(bar), "Mnu4");
    MnuHelp = Named(AddCommand(bar, QStringLiteral("&Help"), [this] { MnuHelp_Click(); }), "MnuHelp");
    Mnu0 = Named(AddSpacer(bar), "Mnu0");
    MnuPhone = Named(AddCommand(bar, QStringLiteral("Phone Dialer"), [this] { MnuPhone_Click(); }), "MnuPhone");
}

void FrmRizuzAzuz::Form_Load()
{
    const QDateTime now = host.platform.now();
    calendar.PictureControl(Picture1);
    calendar.PaintCalendar(qint16(now.date().month()), qint16(now.date().year()));
    Centre();
    settingAlarm = false;
    // A data file that cannot be opened ends the program; nothing below may run without it. Nor
    // after an end request answered while a box of the opening stood: the program has ended.
    if (!OpenRecords() || !OpenHidden() || host.ended())
        return;
    LblDate->setText(TodayText(now));
    TxtSecret->hide();
    SearchForDate();
    if (host.ended())
        return;
    LblCalendar->setText(CalendarStartText(now));
    // The word stands at the frame's top edge, above the column of buttons.
    FrmBook->setTitle(QString(131, QLatin1Char(' ')) + QStringLiteral("Commands"));
}

bool FrmRizuzAzuz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtComments && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        TxtComments_FocusChange();
    return cForm::eventFilter(watched, event);
}

void FrmRizuzAzuz::ShowAddressBoxes(bool show)
{
    for (QLineEdit* box : {TxtFirstname, TxtAddress1, TxtAddress2, TxtState, TxtZip, TxtPhoneNumber})
        box->setVisible(show);
}

void FrmRizuzAzuz::HideNotesBox(QPlainTextEdit* box)
{
    box->hide();
    // A hidden notes box would keep the focus and the keys typed (it takes the Tab key for itself,
    // so Qt cannot move the focus on); it goes where the user starts on the address page.
    if (box->hasFocus())
        TxtLastName->setFocus();
}

AddressTexts FrmRizuzAzuz::ShownAddress() const
{
    return {TxtFirstname->text(), TxtLastName->text(), TxtAddress1->text(),
            TxtAddress2->text(),  TxtState->text(),    TxtZip->text()};
}

// The print window writes the address in the record's staircase.
void FrmRizuzAzuz::PrintCurrentAddress() { host.PrintAddress(ShownAddress()); }

void FrmRizuzAzuz::CmdExit_Click()
{
    // A record that could not be written keeps the program open, so that nothing typed is lost.
    if (SaveCurrentRecord())
        host.EndProgram();
}

void FrmRizuzAzuz::MnuExit_Click()
{
    if (host.platform.messageBox({.text = QStringLiteral("Are you sure you want to quit?"),
                                  .icon = MsgIcon::Question,
                                  .buttons = MsgButtons::YesNo}) == MsgResult::Yes)
        host.EndProgram();
}

void FrmRizuzAzuz::MnuColours_Click()
{
    QPalette palette = FrmBook->palette();
    palette.setColor(QPalette::Window, ToQColor(host.RandomPaletteColour()));
    FrmBook->setPalette(palette);
}

void FrmRizuzAzuz::MnuAbout_Click() { host.window(WindowKind::About).BringUp(); }

void FrmRizuzAzuz::MnuPrint_Click()
{
    host.window(WindowKind::Print).BringUp();
    PrintCurrentAddress();
}

void FrmRizuzAzuz::MnuHelp_Click()
{
    host.ShowHelp(
        QStringLiteral("Address Book!"),
        {QStringLiteral(
            "Fill in the text boxes with your personal info, use the buttons on the right to navigate through your "
            "files.  The search button will find any last name, the large button on the bottom right will allow you to "
            "fill in extra details you have.  The date button at the top can be filled with any important dates you "
            "have.  Use the calender to fill in the date and click the set button which will appear.  If any of your "
            "dates are valid the relevant record will appear with the comments text box open on startup every record "
            "you have can be assigned an individual date!  the small box on the top right holds the record number use "
            "it to navigate through your records.  The menu bar has a password controlled file use it to put any "
            "sensitive info you have like bank details or private details.  You can hide your password in one of your "
            "records, if you lose it you lose the info!  You will have to delete the file and start over again the "
            "file name is Hidden.Dat set its attributes to read only.")});
}

void FrmRizuzAzuz::MnuPhone_Click()
{
    const std::optional<qint64> task = host.platform.startProgram(kDialerPath);
    if (!task) {
        host.platform.messageBox({.title = QStringLiteral("Problem!"),
                                  .text = QStringLiteral("Dialer Is Not In Windows Default Directory?"),
                                  .icon = MsgIcon::Information});
        return;
    }
    if (!host.platform.previousInstance())
        host.platform.activateProgram(*task);
}
