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

constexpr Bgr kBlack = 0x000000;
constexpr Bgr kRed = 0x0000FF;
constexpr Bgr kWhite = 0xFFFFFF;
constexpr Bgr kYellow = 0x00FFFF;

QRect TwipsRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The white dividing lines and the emblem in the lower right, drawn beneath the controls. Four of
// the emblem's shapes are drawn with an inverting pen, so their colours mix with the background
// and with each other.
class FinanceDecoration final : public QWidget {
public:
    explicit FinanceDecoration(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(ToQColor(kWhite), 1));
        p.drawLine(Px(2280), 0, Px(2280), Px(4320));   // Line1
        p.drawLine(0, Px(2640), Px(5400), Px(2640));   // Line2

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
        p.setPen(Qt::NoPen);
        const QRect oval = TwipsRect(2520, 3000, 2175, 735);
        p.setBrush(ToQColor(0x000080));
        p.drawEllipse(oval);
        p.setBrush(QBrush(ToQColor(kYellow), Qt::HorPattern));
        p.drawEllipse(oval);
        // Shape3: a circle filled solid cyan over its red back.
        inverting(p, true);
        p.setBrush(ToQColor(0xFFFF00));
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

QRadioButton* NewOption(QWidget* parent, const QString& caption, int top, int width)
{
    auto* option = new QRadioButton(caption, parent);
    PlaceTwips(option, 120, top, width, 255);
    SetBackColour(option, kWhite);
    return option;
}

} // namespace

FrmFinance::FrmFinance(WindowHost& registry)
    : cForm(registry, QStringLiteral("The Interest Rate Is A Fixed Amount "), 4980, 4155, Border::FixedTool)
{
    SetBackColour(kBlack);
    client()->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25)); // the controls' own default
    auto* decoration = new FinanceDecoration(client()); // created first, so it lies beneath the rest
    decoration->setGeometry(client()->rect());

    Label1 = NewCaption(QStringLiteral("Borrowed Amount"), 0, 0, 1935);
    TxtBA = NewTextBox(client(), 0, 240, 1815, 285);
    Label2 = NewCaption(QStringLiteral("Number Of Years"), 0, 720, 1935);
    TxtNoY = NewTextBox(client(), 0, 960, 1215, 285);
    Hsc1 = NewScrollBar(client(), 1, 0, 1200);
    Label3 = NewCaption(QStringLiteral("Interest Rate"), 0, 1680, 1575);
    TxtIR = NewTextBox(client(), 0, 1920, 1215, 285);
    Hsc2 = NewScrollBar(client(), 0, 0, 2160);
    for (QLineEdit* box : {TxtBA, TxtNoY, TxtIR})
        ::SetBackColour(box, kWhite);

    Picture1 = new QFrame(client());
    PlaceTwips(Picture1, 0, 2760, 2175, 1095);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ::SetBackColour(Picture1, kWhite);
    Label7 = NewLabel(Picture1, QStringLiteral("Compounded How Often"), 120, 0, 2055, 255);
    Opt1 = NewOption(Picture1, QStringLiteral("Daily"), 240, 735);
    Opt2 = NewOption(Picture1, QStringLiteral("Monthly"), 480, 855);
    Opt3 = NewOption(Picture1, QStringLiteral("Annually"), 720, 975);

    Label4 = NewCaption(QStringLiteral("Monthly Payment"), 2400, 0, 1935);
    LblMonthlyPayment = NewResult(2400, 240);
    Label5 = NewCaption(QStringLiteral("Interest Paid"), 2400, 720, 1455);
    LblInterestPaid = NewResult(2400, 960);
    Label6 = NewCaption(QStringLiteral("Total Amount Paid"), 2400, 1440, 2055);
    LblTotalPaid = NewResult(2400, 1680);

    // The captions stand above their boxes, so the boxes are named here. A result label speaks
    // its value, as a label does, with its caption as the description.
    const std::pair<QWidget*, const char*> spoken[] = {
        {TxtBA, "Borrowed Amount"},
        {TxtNoY, "Number Of Years"},
        {Hsc1, "Number Of Years"},
        {TxtIR, "Interest Rate"},
        {Hsc2, "Interest Rate"},
    };
    for (const auto& [control, name] : spoken)
        control->setAccessibleName(QString::fromLatin1(name));
    const std::pair<QLabel*, QLabel*> described[] = {
        {LblMonthlyPayment, Label4}, {LblInterestPaid, Label5}, {LblTotalPaid, Label6}};
    for (const auto& [result, caption] : described)
        result->setAccessibleDescription(caption->text());

    const QFont buttonFont = MakeFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    CmdCalculate = NewButton(client(), QStringLiteral("&Calculate"), 2400, 2040, 1215, 495);
    CmdClear = NewButton(client(), QStringLiteral("C&lear"), 3720, 2040, 1215, 495);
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
    MnuPrograms = AddMenu(bar, QStringLiteral("&Programs"));
    AddProgramsEntries(MnuPrograms, WindowKind::Finance, {&MnuAddress, &MnuPlanner, &MnuClock, &MnuLottery},
                       SwitchFrom(host, *this));
    Mnu5 = AddSpacer(bar);
    MnuOptions = AddMenu(bar, QStringLiteral("&Options"));
    MnuRed = AddItem(MnuOptions, QStringLiteral("&Red Background"), [this] { MnuRed_Click(); });
    MnuBlack = AddItem(MnuOptions, QStringLiteral("&Black Background"), [this] { MnuBlack_Click(); });
    nuZZ = AddSpacer(bar);
    MnuCalculator = AddMenu(bar, QStringLiteral("Calculator"));
    MnuRun = AddItem(MnuCalculator, QStringLiteral("Run The Calculator"), [this] { MnuRun_Click(); });
    Mnu6 = AddSpacer(bar);
    MnuHelp = AddCommand(bar, QStringLiteral("&Help"), [this] { MnuHelp_Click(); });
    Mnu1 = AddSpacer(bar);
    Mnu2 = AddSpacer(bar);
    MnuExit = AddMenu(bar, QStringLiteral("E&xit"));
    MnuNow = AddItem(MnuExit, QStringLiteral("Exit Now"), [this] { MnuNow_Click(); });
}

QLabel* FrmFinance::NewCaption(const QString& caption, int left, int top, int width)
{
    QLabel* label = NewLabel(client(), caption, left, top, width, 255);
    label->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    ::SetForeColour(label, kWhite);
    return label; // no background of its own: the window's colour shows through
}

QLabel* FrmFinance::NewResult(int left, int top)
{
    QLabel* label = NewLabel(client(), QString(), left, top, 2175, 255);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    ::SetBackColour(label, kWhite);
    return label;
}

void FrmFinance::Form_Load()
{
    Centre();
    Opt3->setChecked(true);
}

PayPeriod FrmFinance::SelectedPeriod() const
{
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
    const LoanResults shown{LblInterestPaid->text(), LblTotalPaid->text(), LblMonthlyPayment->text()};
    const LoanResults result = LoanCalculation(TxtBA->text(), TxtNoY->text(), TxtIR->text(), SelectedPeriod(), shown);
    LblInterestPaid->setText(result.interestPaid);
    LblTotalPaid->setText(result.totalPaid);
    LblMonthlyPayment->setText(result.monthlyPayment);
}

void FrmFinance::CmdCalculate_Click() { Calculation(); }

void FrmFinance::CmdClear_Click()
{
    TxtBA->clear();
    TxtNoY->clear();
    TxtIR->clear();
    LblMonthlyPayment->clear();
    LblInterestPaid->clear();
    LblTotalPaid->clear();
}

void FrmFinance::Hsc1_Change() { TxtNoY->setText(WholeText(Hsc1->value())); }
void FrmFinance::Hsc2_Change() { TxtIR->setText(WholeText(Hsc2->value())); }

void FrmFinance::MnuRed_Click() { SetBackColour(kRed); }
void FrmFinance::MnuBlack_Click() { SetBackColour(kBlack); }

void FrmFinance::MnuRun_Click()
{
    if (host.platform.previousInstance())
        return;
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
    host.platform.activateProgram(*task);
}

void FrmFinance::MnuHelp_Click() { host.ShowHelp(QStringLiteral("Finance!"), {kHelpText}); }

void FrmFinance::MnuNow_Click() { host.EndProgram(); }
