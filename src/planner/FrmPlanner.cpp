/*
 * Builds the planner window from twip positions and runs its life. On load it paints the calendar
 * for the current month and names the seven day rows from today. It then opens Planner.Dat, reads
 * record 1 into week_ and lets the week check move it on to today, saving at once when the week
 * changed. week_ is the state the controls and the file share: ShowWeek pushes it into the
 * widgets, ReadEdits pulls the typing back, and SavePlanner encodes it only after record 1 was
 * read. Quit and the Programs entries both run SavePlanner first, and only Quit looks at its
 * result.
 */
#include "FrmPlanner.h"

#include "WeekCheck.h"
#include "shell/Convert.h"
#include "shell/PictureBox.h"
#include "shell/Platform.h"
#include "shell/ProgramsMenu.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kPlannerFile = QStringLiteral("Planner.Dat");

QFont Tnr(double points, bool bold = false, bool underline = false)
{
    return MakeFont(QStringLiteral("Times New Roman"), points, bold, underline);
}
QFont Mss(double points, bool bold = false) { return MakeFont(QStringLiteral("MS Sans Serif"), points, bold); }

// Plain text keeps a caption such as a weekday name from being taken as rich text; every caption
// is centred in its box.
QLabel* NewPlainLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    QLabel* label = NewLabel(parent, caption, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

FrmPlanner::FrmPlanner(WindowHost& registry) : cForm(registry, QStringLiteral("Planner"), 8325, 3735, Border::FixedTool)
{
    QWidget* c = client();
    setFont(Tnr(8.25));

    NewLine(c, 0, 0, 0, 3720, 3);
    // y runs 360, 840, … 3720: eight rules at the 480-twip pitch of the rows, one at the top of
    // each day box and one under the last (360 + 480 × 7 = 3720).
    for (int y = 360; y <= 3720; y += 480)
        NewLine(c, 0, y, 1680, y);

    LblHeader = Named(NewPlainLabel(c, QStringLiteral("Reminders>"), 0, 0, 1695, 375), "LblHeader");
    LblHeader->setFont(Tnr(9.75, false, true));
    ::SetBackColour(LblHeader, 0x80FFFF);
    ::SetForeColour(LblHeader, 0xFF0000);
    LblHeader->setFrameStyle(QFrame::Box | QFrame::Plain);

    Text8 = Named(NewTextBox(c, 1680, 0, 4335, 375), "Text8");
    // The reminders line is held to its field's width, 250, so what is typed fits the record it is
    // saved into.
    HoldToField(Text8, kPlannerFields[7]);
    Text8->setFont(Tnr(9, true));
    ::SetBackColour(Text8, 0xFFFFFF);
    ::SetForeColour(Text8, 0xC00000);
    // A QLineEdit has no click signal, so its mouse events are watched in eventFilter.
    Text8->installEventFilter(this);

    LblPlanner = Named(NewPlainLabel(c, QString(), 6000, 0, 2295, 375), "LblPlanner");
    LblPlanner->setFont(Tnr(12, true));
    ::SetBackColour(LblPlanner, 0xFFFFFF);
    ::SetForeColour(LblPlanner, 0xFF0000);
    LblPlanner->setFrameStyle(QFrame::Box | QFrame::Plain);

    Picture1 = Named(new cPictureBox(c, cPictureBox::Appearance::ThreeD), "Picture1");
    PlaceTwips(Picture1, 6000, 360, 2295, 2175);
    Picture1->SetDrawFont(Mss(8.25));
    Picture1->SetBackColour(0xFFFFFF);
    Picture1->setCursor(Qt::UpArrowCursor);
    // Mouse presses on the calendar picture go to Picture1_MouseDown, which hands them to the
    // calendar and shows the date it picks.
    connect(Picture1, &cPictureBox::MouseDown, this,
            [this](int button, int shift, double x, double y) { Picture1_MouseDown(button, shift, x, y); });

    const char* const labelNames[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"};
    const char* const boxNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};
    // Row k has its label at 480 + 480k and its box at 360 + 480k; for example k = 6 puts them at
    // 3360 and 3240, inside the last pair of rules.
    for (int k = 0; k < 7; ++k) {
        QLabel* label = Named(NewPlainLabel(c, QString(), 0, 480 + 480 * k, 1695, 375), labelNames[k]);
        label->setFont(Tnr(12));
        ::SetForeColour(label, 0xFF0000);
        dayLabels_[size_t(k)] = label;

        // Each day box is held to its day field's width, 500, like the reminders line.
        QPlainTextEdit* box = Named(NewNotesBox(c, 1680, 360 + 480 * k, 4335, 495, kPlannerFields[k]), boxNames[k]);
        box->setFont(Mss(8.25));
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        UseSystemColours(box); // "Colours" repaints the window, not the day boxes
        dayBoxes_[size_t(k)] = box;
    }

    Label8 = Named(NewPlainLabel(c, QStringLiteral("Seven Day Planner Scrolls !"), 6120, 2640, 2175, 375), "Label8");
    Label8->setFont(Mss(8.25));
    ::SetForeColour(Label8, 0xFF0000);

    CmdExit = Named(NewButton(c, QStringLiteral("&Quit"), 6960, 3120, 1215, 495), "CmdExit");
    CmdExit->setFont(Mss(13.5, true));
    UseSystemColours(CmdExit);
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });

    // Below the inner area: never seen, they show the week's dates.
    LblCheck = Named(NewPlainLabel(c, QString(), 2520, 3840, 1575, 495), "LblCheck");
    LblCheck2 = Named(NewPlainLabel(c, QString(), 4320, 3720, 1335, 615), "LblCheck2");

    QMenuBar* bar = menuBar();
    MnuFile = Named(AddMenu(bar, QStringLiteral("F&ile")), "MnuFile");
    // Switching to another program from this menu runs SavePlanner first; its result is not looked
    // at there.
    AddProgramsEntries(MnuFile, WindowKind::Planner, {&MnurizuzAzuz, &MnuClock, &MnuLottery, &MnuFinance},
                       SwitchFrom(host, *this, [this] { SavePlanner(); }));
    // The four actions exist only once AddProgramsEntries has filled these pointers, so they are
    // named after it.
    const std::pair<QAction*, const char*> entries[] = {
        {MnurizuzAzuz, "MnurizuzAzuz"}, {MnuClock, "MnuClock"}, {MnuLottery, "MnuLottery"}, {MnuFinance, "MnuFinance"}};
    for (const auto& [item, name] : entries)
        Named(item, name);
    MnuSpace = Named(AddSpacer(bar), "MnuSpace");
    MnuOptions = Named(AddMenu(bar, QStringLiteral("Options")), "MnuOptions");
    MnuColours = Named(AddItem(MnuOptions, QStringLiteral("Colours"), [this] { MnuColours_Click(); }), "MnuColours");
    MnuBlank = Named(AddSpacer(bar), "MnuBlank");
    MnuHelp = Named(AddCommand(bar, QStringLiteral("Help"), [this] { MnuHelp_Click(); }), "MnuHelp");
}

void FrmPlanner::Form_Load()
{
    // One reading of the clock gives the month the calendar opens on.
    const QDate today = host.platform.now().date();
    // The calendar must have its picture before it can paint into it.
    calendar.PictureControl(Picture1);
    calendar.PaintCalendar(qint16(today.month()), qint16(today.year()));
    // A little below the centre of the screen.
    Centre(0, 1000);
    // The row names are set before the file is opened, so they show even when opening fails and
    // the load stops.
    FormatTheTime();
    // If the file cannot be opened, nothing is read or checked: the boxes stay blank and
    // SavePlanner finds no record read, so it writes nothing.
    if (!host.OpenDataFile(plannerFile, kPlannerFile, RecordLength(kPlannerFields)))
        return;
    if (host.ended())
        return; // an end request came while the box stood: the week check writes nothing now
    ShowPlanner();
    LblPlanner->setText(QStringLiteral("Press For A Date!"));
    // The week check works on the week just read, so it must follow ShowPlanner.
    WeekCheck();
}

void FrmPlanner::FormatTheTime()
{
    const std::array<QString, 7> names = WeekdayNames(host.platform.now().date());
    for (size_t k = 0; k < names.size(); ++k) {
        dayLabels_[k]->setText(names[k]);
        dayBoxes_[k]->setAccessibleName(names[k]); // a screen reader names each box by its day
    }
    // Row 0 is today, so its name makes the header, e.g. "Today is Monday".
    LblHeader->setText(QStringLiteral("Today is ") + names[0]);
}

void FrmPlanner::ShowPlanner()
{
    const Result<QByteArray> stored = plannerFile.read(1);
    // A failed read decodes an empty record, and StoredWeek reads missing fields as empty, so the
    // week shows blank before the failure is reported.
    const QStringList fields = DecodeRecord(stored.valueOr({}), kPlannerFields);
    if (!stored)
        host.DataReadFailed(plannerFile, stored.failure());
    week_ = StoredWeek(fields);
    ShowWeek();
}

bool FrmPlanner::SavePlanner()
{
    // A week that could not be read is shown blank: that is not written over what the file holds.
    if (!plannerFile.wasRead(1))
        return true;
    // The typing is pulled into week_ first, so the record holds what the boxes show.
    ReadEdits();
    // Each field is cut to its width: a day keeps its first 500 characters, the reminders 250. The
    // write is journaled: on the disk, whole, before it returns; on failure the old record stays.
    return host.WriteRecords(plannerFile, 1, EncodeRecord(WeekFields(week_), kPlannerFields)).ok();
}

void FrmPlanner::ShowWeek()
{
    // A box whose text stays keeps its cursor and its undo steps.
    for (size_t k = 0; k < dayBoxes_.size(); ++k)
        if (dayBoxes_[k]->toPlainText() != week_.days[k])
            dayBoxes_[k]->setPlainText(week_.days[k]);
    if (Text8->text() != week_.reminders)
        Text8->setText(week_.reminders);
    // The hidden labels carry the week's end date and first weekday; ReadEdits never reads them
    // back.
    LblCheck->setText(week_.checkDate);
    LblCheck2->setText(week_.checkDay);
}

void FrmPlanner::ReadEdits()
{
    // Only the days and reminders come from the controls; checkDate and checkDay stay as the week
    // check set them.
    for (size_t k = 0; k < dayBoxes_.size(); ++k)
        week_.days[k] = dayBoxes_[k]->toPlainText();
    week_.reminders = Text8->text();
}

void FrmPlanner::WeekCheck()
{
    const WeekCheckResult result = CheckWeek(week_, host.platform.now().date());
    // The checked week replaces week_ whether or not it changed; it is saved only when the check
    // asks for it.
    week_ = result.week;
    ShowWeek();
    if (result.save)
        SavePlanner();
}

bool FrmPlanner::eventFilter(QObject* watched, QEvent* event)
{
    // A released mouse button on the reminders line restores the header; the event still goes on
    // to cForm's filter.
    if (watched == Text8 && event->type() == QEvent::MouseButtonRelease)
        Text8_Click();
    return cForm::eventFilter(watched, event);
}

// FormatTheTime makes the header "Today is …"; a click on the reminders sets it back to the
// reminders' caption.
void FrmPlanner::Text8_Click() { LblHeader->setText(QStringLiteral("Reminders>")); }

void FrmPlanner::Picture1_MouseDown(int button, int shift, double x, double y)
{
    calendar.MouseDown(qint16(button), qint16(shift), float(x), float(y));
    // When the calendar has no current date, the label is emptied; otherwise it shows the date as
    // dd/mm/yyyy.
    const std::optional<QDate> picked = calendar.CurrentDate();
    LblPlanner->setText(picked ? FormatDate(*picked, QStringLiteral("dd/mm/yyyy")) : QString());
}

void FrmPlanner::CmdExit_Click()
{
    // A week that could not be stored keeps the program open, so that nothing typed is lost.
    if (SavePlanner())
        host.EndProgram();
}

// Only the window's background changes; the day boxes keep the system colours.
void FrmPlanner::MnuColours_Click() { SetBackColour(host.RandomPaletteColour()); }

void FrmPlanner::MnuHelp_Click()
{
    host.ShowHelp(QStringLiteral("Planner!"),
                  {QStringLiteral("Use the planner to plan ahead with a busy schedule the planner will automatically "
                                  "delete all old data according to the date it started on."),
                   QStringLiteral("Use the top text box to record any data you do not want erased"),
                   QStringLiteral("Every day the planner will automatically delete any file on record that is out of "
                                  "date!")});
}
