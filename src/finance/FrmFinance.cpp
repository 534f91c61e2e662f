/*
 * Builds the loan calculator window and wires it to LoanCalculation. The constructor places every
 * control at fixed positions, with a decoration widget beneath them that paints dividing lines and
 * an emblem, and it connects the handlers only once all controls exist. Calculate reads the three
 * boxes and the checked option and passes the results already shown into LoanCalculation, so a
 * step that fails keeps its label's text; results_ then feeds all three labels. Clear empties the
 * boxes and results_ together, the scroll bars write their values into the years and rate boxes,
 * and the menus recolour the window, start the calculator, show help or hand over to
 * host.EndProgram.
 */
#include "FrmFinance.h"

#include "shell/Convert.h"
#include "shell/Platform.h"
#include "shell/ProgramsMenu.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Colours are written with red in the low byte and blue in the high one, so kRed is 0x0000FF, and
// 0xFF0000, used below for Shape1, is blue.
constexpr Bgr kBlack = 0x000000;
constexpr Bgr kRed = 0x0000FF;
constexpr Bgr kWhite = 0xFFFFFF;
constexpr Bgr kYellow = 0x00FFFF;

// Passes each of the four values through Px, so the shapes use the same numbers as the PlaceTwips
// calls that place the controls; the emblem frame's left edge of 2400, for example, matches the
// result labels' left edge.
QRect TwipsRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The white dividing lines and the emblem in the lower right, drawn beneath the controls. Four of
// the emblem's shapes are drawn with an inverting pen, so their colours mix with the background
// and with each other.
class FinanceDecoration final : public QWidget {
public:
    explicit FinanceDecoration(QWidget* parent) : QWidget(parent)
    {
        // The widget covers the whole client area, so without this it would take the clicks that
        // land on its bare parts.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(ToQColor(kWhite), 1));
        // Line1 at 2280 divides the input column, whose widest caption ends at 1935, from the
        // results column, which starts at 2400.
        p.drawLine(Px(2280), 0, Px(2280), Px(4320));   // Line1
        // Line2 at 2640 lies between the bottom of the buttons (2040 + 495 = 2535) and the top of
        // the options panel at 2760.
        p.drawLine(0, Px(2640), Px(5400), Px(2640));   // Line2

        // The frame lies to the right of the options panel, which ends at 2175. The oval is inset
        // 120 on each side of it: 2400 + 120 = 2520 across, and 2415 - 240 = 2175 wide.
        const QRect frame = TwipsRect(2400, 2880, 2415, 975);
        // Shape1: a blue rectangle, yellow border, yellow horizontal hatching.
        inverting(p, true);
        p.setPen(QPen(ToQColor(kYellow), 2));
        p.setBrush(ToQColor(0xFF0000));
        p.drawRect(frame);
        p.setBrush(QBrush(ToQColor(kYellow), Qt::HorPattern));
        p.drawRect(frame);
        // Shape2: a dark red oval with yellow horizontal hatching.
        inverting(p, false);
        // This NoPen stays in effect to the end of the method, so shapes 3 to 5 are filled with no
        // outline.
        p.setPen(Qt::NoPen);
        const QRect oval = TwipsRect(2520, 3000, 2175, 735);
        p.setBrush(ToQColor(0x000080));
        p.drawEllipse(oval);
        p.setBrush(QBrush(ToQColor(kYellow), Qt::HorPattern));
        p.drawEllipse(oval);
        // Shape3: a circle filled solid cyan over its red back.
        inverting(p, true);
        p.setBrush(ToQColor(0xFFFF00));
        // This circle's centre is 3420 + 247.5 = 3667.5 across and 3120 + 247.5 = 3367.5 down.
        // Shape5 (3540 + 127.5, 3240 + 127.5) has the same centre, so it sits in the middle of
        // this circle.
        p.drawEllipse(TwipsRect(3420, 3120, 495, 495));
        // Shape4: vertical yellow hatching over the whole rectangle.
        p.setBrush(QBrush(ToQColor(kYellow), Qt::VerPattern));
        p.drawRect(frame);
        // Shape5: a small solid yellow circle.
        p.setBrush(ToQColor(kYellow));
        p.drawEllipse(TwipsRect(3540, 3240, 255, 255));
    }

private:
    static void inverting(QPainter& p, bool on)
    {
        // Switching off restores the painter's normal mode, so the oval covers what lies beneath
        // it. Every shape after it is drawn inverting again.
        p.setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
    }
};

const QString kHelpText = QStringLiteral(
    "Enter the borrowed amount of money on the top right text box under the caption Borrowed Amount, next enter "
    "the number of years below this.  Use the scroll bar or enter it manually, next enter the interest rate this "
    "rate is fixed the calculations do not take into account fluctuating interest rates.  Lastly enter how you pay "
    "your interest the default is annually if you prefer select another option. Click the Calculate button and at "
    "the top your monthly bill will appear below that the amount of interest on the amount will appear, and below "
    "that the total amount of borrowing will appear.  That's all there is to it to start again click the clear "
    "button.  The amounts shown will be accurate to insignificant fractions based on the decimal system.  If your "
    "computer uses a different system like Chinese or something then that will reflect in the calculation.");

// Both bars share one width and one set of steps: the arrows move by 1 and clicks in the track by
// 5, up to 100. The value is set before the constructor connects valueChanged, so it writes
// nothing into the boxes.
QScrollBar* NewScrollBar(QWidget* parent, int minimum, int left, int top)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    PlaceTwips(bar, left, top, 1215, 255);
    bar->setRange(minimum, 100);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    bar->setValue(1);
    return bar;
}

// The options go inside the Picture1 panel and repeat its white background. As radio buttons with
// the same parent, they exclude one another.
QRadioButton* NewOption(QWidget* parent, const QString& caption, int top, int width)
{
    auto* option = new QRadioButton(caption, parent);
    PlaceTwips(option, 120, top, width, 255);
    SetBackColour(option, kWhite);
    return option;
}

} // namespace

// Creation order matters here. The decoration comes first so that it lies beneath everything, and
// every control exists before the connects and the accessibility loops that read them.
FrmFinance::FrmFinance(WindowHost& registry)
    : cForm(registry, QStringLiteral("The Interest Rate Is A Fixed Amount "), 4980, 4155, Border::FixedTool)
{
    // Inside a member, the form's own SetBackColour hides the free function of the same name, so
    // the calls that colour a single widget are written ::SetBackColour.
    SetBackColour(kBlack);
    client()->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25)); // the controls' own default
    auto* decoration = new FinanceDecoration(client()); // created first, so it lies beneath the rest
    decoration->setGeometry(client()->rect());

    Label1 = NewCaption(QStringLiteral("Borrowed Amount"), 0, 0, 1935, "Label1");
    TxtBA = Named(NewTextBox(client(), 0, 240, 1815, 285), "TxtBA");
    Label2 = NewCaption(QStringLiteral("Number Of Years"), 0, 720, 1935, "Label2");
    TxtNoY = Named(NewTextBox(client(), 0, 960, 1215, 285), "TxtNoY");
    Hsc1 = Named(NewScrollBar(client(), 1, 0, 1200), "Hsc1");
    Label3 = NewCaption(QStringLiteral("Interest Rate"), 0, 1680, 1575, "Label3");
    TxtIR = Named(NewTextBox(client(), 0, 1920, 1215, 285), "TxtIR");
    Hsc2 = Named(NewScrollBar(client(), 0, 0, 2160), "Hsc2");
    for (QLineEdit* box : {TxtBA, TxtNoY, TxtIR})
        ::SetBackColour(box, kWhite);

    Picture1 = Named(new QFrame(client()), "Picture1");
    PlaceTwips(Picture1, 0, 2760, 2175, 1095);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ::SetBackColour(Picture1, kWhite);
    Label7 = Named(NewLabel(Picture1, QStringLiteral("Compounded How Often"), 120, 0, 2055, 255), "Label7");
    Opt1 = Named(NewOption(Picture1, QStringLiteral("Daily"), 240, 735), "Opt1");
    Opt2 = Named(NewOption(Picture1, QStringLiteral("Monthly"), 480, 855), "Opt2");
    Opt3 = Named(NewOption(Picture1, QStringLiteral("Annually"), 720, 975), "Opt3");

    Label4 = NewCaption(QStringLiteral("Monthly Payment"), 2400, 0, 1935, "Label4");
    LblMonthlyPayment = NewResult(2400, 240, "LblMonthlyPayment");
    Label5 = NewCaption(QStringLiteral("Interest Paid"), 2400, 720, 1455, "Label5");
    LblInterestPaid = NewResult(2400, 960, "LblInterestPaid");
    Label6 = NewCaption(QStringLiteral("Total Amount Paid"), 2400, 1440, 2055, "Label6");
    LblTotalPaid = NewResult(2400, 1680, "LblTotalPaid");

    // The captions stand above their boxes, so the boxes are named here. A result label speaks
    // its value, as a label does, with its caption as the description.
    const std::pair<QWidget*, const char*> spoken[] = {
        {TxtBA, "Borrowed Amount"},
        {TxtNoY, "Number Of Years"},
        {Hsc1, "Number Of Years"},
        {TxtIR, "Interest Rate"},
        {Hsc2, "Interest Rate"},
    };
    // Each scroll bar takes the name of the box it writes into, so both controls of a value are
    // announced alike.
    for (const auto& [control, name] : spoken)
        control->setAccessibleName(QString::fromLatin1(name));
    const std::pair<QLabel*, QLabel*> described[] = {
        {LblMonthlyPayment, Label4}, {LblInterestPaid, Label5}, {LblTotalPaid, Label6}};
    // The description is copied from the caption's text once, here. A later change to the caption
    // does not reach it.
    for (const auto& [result, caption] : described)
        result->setAccessibleDescription(caption->text());

    const QFont buttonFont = MakeFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    CmdCalculate = Named(NewButton(client(), QStringLiteral("&Calculate"), 2400, 2040, 1215, 495), "CmdCalculate");
    CmdClear = Named(NewButton(client(), QStringLiteral("C&lear"), 3720, 2040, 1215, 495), "CmdClear");
    // The buttons use bold 9.75 points instead of the 8.25 points the client area gives every
    // other control.
    for (QPushButton* button : {CmdCalculate, CmdClear})
        button->setFont(buttonFont);
    for (QWidget* control : std::initializer_list<QWidget*>{Hsc1, Hsc2, CmdCalculate, CmdClear})
        UseSystemColours(control);

    connect(CmdCalculate, &QPushButton::clicked, this, [this] { CmdCalculate_Click(); });
    connect(CmdClear, &QPushButton::clicked, this, [this] { CmdClear_Click(); });
    // valueChanged fires only when the value changes, as the Change event does.
    connect(Hsc1, &QScrollBar::valueChanged, this, [this] { Hsc1_Change(); });
    connect(Hsc2, &QScrollBar::valueChanged, this, [this] { Hsc2_Change(); });

    QMenuBar* bar = menuBar();
    MnuPrograms = Named(AddMenu(bar, QStringLiteral("&Programs")), "MnuPrograms");
    // AddProgramsEntries is handed the addresses of the four action members. The loop below reads
    // those members only after the call returns.
    AddProgramsEntries(MnuPrograms, WindowKind::Finance, {&MnuAddress, &MnuPlanner, &MnuClock, &MnuLottery},
                       SwitchFrom(host, *this));
    const std::pair<QAction*, const char*> entries[] = {
        {MnuAddress, "MnuAddress"}, {MnuPlanner, "MnuPlanner"}, {MnuClock, "MnuClock"}, {MnuLottery, "MnuLottery"}};
    for (const auto& [item, name] : entries)
        Named(item, name);
    // Menu bar entries appear in the order they are added: Programs, Options, Calculator, Help and
    // Exit, with spacers between them.
    Mnu5 = Named(AddSpacer(bar), "Mnu5");
    MnuOptions = Named(AddMenu(bar, QStringLiteral("&Options")), "MnuOptions");
    MnuRed = Named(AddItem(MnuOptions, QStringLiteral("&Red Background"), [this] { MnuRed_Click(); }), "MnuRed");
    MnuBlack =
        Named(AddItem(MnuOptions, QStringLiteral("&Black Background"), [this] { MnuBlack_Click(); }), "MnuBlack");
    nuZZ = Named(AddSpacer(bar), "nuZZ");
    MnuCalculator = Named(AddMenu(bar, QStringLiteral("Calculator")), "MnuCalculator");
    MnuRun = Named(AddItem(MnuCalculator, QStringLiteral("Run The Calculator"), [this] { MnuRun_Click(); }), "MnuRun");
    Mnu6 = Named(AddSpacer(bar), "Mnu6");
    MnuHelp = Named(AddCommand(bar, QStringLiteral("&Help"), [this] { MnuHelp_Click(); }), "MnuHelp");
    Mnu1 = Named(AddSpacer(bar), "Mnu1");
    Mnu2 = Named(AddSpacer(bar), "Mnu2");
    MnuExit = Named(AddMenu(bar, QStringLiteral("E&xit")), "MnuExit");
    MnuNow = Named(AddItem(MnuExit, QStringLiteral("Exit Now"), [this] { MnuNow_Click(); }), "MnuNow");
}

QLabel* FrmFinance::NewCaption(const QString& caption, int left, int top, int width, const char* name)
{
    QLabel* label = Named(NewLabel(client(), caption, left, top, width, 255), name);
    label->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    ::SetForeColour(label, kWhite);
    return label; // no background of its own: the window's colour shows through
}

QLabel* FrmFinance::NewResult(int left, int top, const char* name)
{
    QLabel* label = Named(NewLabel(client(), QString(), left, top, 2175, 255), name);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    ::SetBackColour(label, kWhite);
    return label;
}

void FrmFinance::Form_Load()
{
    Centre();
    // Annually starts checked. Since the options exclude one another, the user's clicks can then
    // only move the check, so the window never gives SelectedPeriod the None case. No handler is
    // tied to the options, so this does not calculate anything.
    Opt3->setChecked(true);
}

PayPeriod FrmFinance::SelectedPeriod() const
{
    // Annually is tested first, so it wins if several options were ever checked at once.
    if (Opt3->isChecked())
        return PayPeriod::Annually;
    if (Opt2->isChecked())
        return PayPeriod::Monthly;
    if (Opt1->isChecked())
        return PayPeriod::Daily;
    return PayPeriod::None;
}

void FrmFinance::Calculation()
{
    // results_ goes in as the texts already shown. A step that fails therefore keeps its label's
    // current text, and a rate of 0 or less leaves all three labels as they were.
    results_ = LoanCalculation(TxtBA->text(), TxtNoY->text(), TxtIR->text(), SelectedPeriod(), results_);
    ShowResults();
}

void FrmFinance::ShowResults()
{
    // All three labels are rewritten each time, including any whose text did not change.
    LblInterestPaid->setText(results_.interestPaid);
    LblTotalPaid->setText(results_.totalPaid);
    LblMonthlyPayment->setText(results_.monthlyPayment);
}

void FrmFinance::CmdCalculate_Click() { Calculation(); }

void FrmFinance::CmdClear_Click()
{
    TxtBA->clear();
    TxtNoY->clear();
    TxtIR->clear();
    // results_ is emptied before the labels are shown, so they go blank. A step that fails on the
    // next Calculate then falls back to an empty text, not to the figures from before the clear.
    results_ = {};
    ShowResults();
}

// The bar's value replaces whatever the box held. Years run from 1 and the rate from 0, each up to
// 100.
void FrmFinance::Hsc1_Change() { TxtNoY->setText(WholeText(Hsc1->value())); }
void FrmFinance::Hsc2_Change() { TxtIR->setText(WholeText(Hsc2->value())); }

void FrmFinance::MnuRed_Click() { SetBackColour(kRed); }
void FrmFinance::MnuBlack_Click() { SetBackColour(kBlack); }

void FrmFinance::MnuRun_Click()
{
    // When previousInstance reports true, neither the warning nor the calculator appears.
    if (host.platform.previousInstance())
        return;
    // The warning is shown before the start, so the user has read it before the calculator opens.
    host.platform.messageBox({.title = QStringLiteral("      Problem!"),
                              .text = QStringLiteral("You must Close The Calculator When Finished"),
                              .icon = MsgIcon::Exclamation});
    const auto task = host.platform.startProgram(CalculatorPath());
    if (!task) {
        host.platform.messageBox({.title = QStringLiteral("Problem!"),
                                  .text = QStringLiteral("Calculator Is Not In Default Windows Directory?"),
                                  .icon = MsgIcon::Information});
        return;
    }
    // The started program is brought forward using the value startProgram returned.
    host.platform.activateProgram(*task);
}

// The help consists of a single paragraph under the title "Finance!".
void FrmFinance::MnuHelp_Click() { host.ShowHelp(QStringLiteral("Finance!"), {kHelpText}); }

void FrmFinance::MnuNow_Click() { host.EndProgram(); }
