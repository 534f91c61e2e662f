/*
 * Tests the finance window through the app fixture by driving its named controls and checking what
 * it writes back. The Finance fixture looks up each control by object name on the window the app
 * hands out. Type fills the amount, years and rate boxes, and Results reads the three result
 * labels in one fixed order. Shown turns figures written with a dot into the current locale's
 * decimal separator, so the same expectations hold under any user settings.
 */
#include "finance/FrmFinance.h"

#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/Controls.h"
#include "support/MenuSwitch.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "app/FrmHelp.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using ::testing::_;
using ::testing::ElementsAre;

namespace {

class Finance : public AppFixture {
protected:
    FrmFinance& window() { return app().finance(); }
    template <class T> T& control(const char* name) { return Control<T>(window(), name); }
    QLineEdit& box(const char* name) { return control<QLineEdit>(name); }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    QRadioButton& option(const char* name) { return control<QRadioButton>(name); }
    QScrollBar& bar(const char* name) { return control<QScrollBar>(name); }
    QAction& item(const char* name) { return control<QAction>(name); }
    QString label(const char* name) { return control<QLabel>(name).text(); }

    // Only fills the boxes; each test clicks CmdCalculate itself when it wants results.
    void Type(const char* amount, const char* years, const char* rate)
    {
        box("TxtBA").setText(QString::fromUtf8(amount));
        box("TxtNoY").setText(QString::fromUtf8(years));
        box("TxtIR").setText(QString::fromUtf8(rate));
    }
    // The order is interest paid, total paid, then monthly payment, and every expected list in the
    // tests follows it.
    QStringList Results()
    {
        return {label("LblInterestPaid"), label("LblTotalPaid"), label("LblMonthlyPayment")};
    }
};

// Figures as the window writes them in the user's settings, which the tests take from their
// environment: "12.5" is "12,5" under German settings.
QStringList Shown(std::initializer_list<const char*> figures)
{
    QStringList shown;
    for (const char* figure : figures)
        shown << QString::fromLatin1(figure).replace(QLatin1Char('.'), QLocale().decimalPoint());
    return shown;
}

} // namespace

TEST_F(Finance, LoadsAnnuallyWithEmptyBoxesAndBarsAtOne)
{
    // Opt3 starts checked, and it is the option the first Calculate in the next tests runs under.
    EXPECT_TRUE(option("Opt3").isChecked());
    EXPECT_FALSE(option("Opt1").isChecked());
    EXPECT_FALSE(option("Opt2").isChecked());
    EXPECT_EQ(box("TxtNoY").text(), "");
    EXPECT_EQ(box("TxtIR").text(), "");
    EXPECT_EQ(bar("Hsc1").value(), 1);
    EXPECT_EQ(bar("Hsc2").value(), 1);
    EXPECT_EQ(window().windowTitle(), "The Interest Rate Is A Fixed Amount ");
    // The captions stand above the boxes, not beside them; the boxes are named all the same.
    EXPECT_EQ(box("TxtBA").accessibleName(), "Borrowed Amount");
}

// A screen reader reads a result as it stands, with the caption above it as its description.
TEST_F(Finance, ResultsAreSpokenWithTheirValues)
{
    Type("1000", "10", "5");
    button("CmdCalculate").click();
    const struct {
        const char* result;
        const char* value;
        const char* caption;
    } results[] = {{"LblMonthlyPayment", "12.5", "Monthly Payment"},
                   {"LblInterestPaid", "500", "Interest Paid"},
                   {"LblTotalPaid", "1500", "Total Amount Paid"}};
    for (const auto& r : results) {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&control<QLabel>(r.result));
        // Shown gets a single figure, so front() is that figure in the current locale.
        EXPECT_EQ(spoken->text(QAccessible::Name), Shown({r.value}).front());
        EXPECT_EQ(spoken->text(QAccessible::Description), r.caption);
    }
}

TEST_F(Finance, CalculateWritesTheLabelsForTheSelectedOption)
{
    Type("1000", "10", "5");
    button("CmdCalculate").click();
    // 1000 at 5 for 10 years gives 500 interest and 1500 in all, and the monthly payment is the
    // total over 120 months: 1500 / 120 = 12.5.
    EXPECT_EQ(Results(), Shown({"500", "1500", "12.5"}));

    option("Opt2").click();
    button("CmdCalculate").click();
    // Opt2's interest is 12 times the 500 above; 7000 / 120 = 58.333…
    EXPECT_EQ(Results(), Shown({"6000", "7000", "58.3333333333333"}));

    option("Opt1").click();
    EXPECT_FALSE(option("Opt2").isChecked()); // one group
    button("CmdCalculate").click();
    // Opt1's interest is 365 times 500 = 182500; 183500 / 120 = 1529.1666…
    EXPECT_EQ(Results(), Shown({"182500", "183500", "1529.16666666667"}));

    // A rate that is not above 0 leaves the last figures standing.
    box("TxtIR").setText(QStringLiteral("abc"));
    button("CmdCalculate").click();
    EXPECT_EQ(Results(), Shown({"182500", "183500", "1529.16666666667"}));
}

TEST_F(Finance, FiguresFollowTheUsersDecimalComma)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under German settings "1.000" reads as 1000 and "12,5" as 12.5, so one year gives 125
    // interest, 1125 in all and 1125 / 12 = 93.75 a month.
    Type("1.000", "1", "12,5");
    button("CmdCalculate").click();
    // The old default comes back as soon as the labels are written, so no later test is parsed or
    // formatted in German; the expected list below is literal for that reason.
    QLocale::setDefault(before);
    EXPECT_EQ(Results(), QStringList({"125", "1125", "93,75"}));
}

TEST_F(Finance, ScrollBarsWriteTheirValues)
{
    box("TxtNoY").setText(QStringLiteral("typed"));
    // Setting the bar replaces whatever was typed in the box.
    bar("Hsc1").setValue(2);
    EXPECT_EQ(box("TxtNoY").text(), "2");
    // One page step takes the value from 2 to 7.
    bar("Hsc1").triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(box("TxtNoY").text(), "7");

    // Moving the rate bar to its minimum writes "0", after which Calculate does nothing.
    Type("1000", "10", "5");
    bar("Hsc2").setValue(0);
    EXPECT_EQ(box("TxtIR").text(), "0");
    button("CmdCalculate").click();
    // No Calculate has written the labels yet in this test, so they stay empty.
    EXPECT_EQ(Results(), QStringList({"", "", ""}));

    // Typing does not move the bar.
    box("TxtNoY").setText(QStringLiteral("40"));
    // The bar keeps the 7 from the page step above.
    EXPECT_EQ(bar("Hsc1").value(), 7);
}

TEST_F(Finance, ClearEmptiesTextsAndResultsButKeepsBarsAndOption)
{
    bar("Hsc1").setValue(10);
    option("Opt2").click();
    Type("1000", "10", "5");
    button("CmdCalculate").click();
    button("CmdClear").click();
    EXPECT_EQ(box("TxtBA").text(), "");
    EXPECT_EQ(box("TxtNoY").text(), "");
    EXPECT_EQ(box("TxtIR").text(), "");
    EXPECT_EQ(Results(), QStringList({"", "", ""}));
    // Clear leaves the years bar and the selected option as they were.
    EXPECT_EQ(bar("Hsc1").value(), 10);
    EXPECT_TRUE(option("Opt2").isChecked());

    // With no years the monthly payment stays empty after Clear.
    Type("1000", "", "5");
    button("CmdCalculate").click();
    // With no years the interest is 0 and the total is the amount, and no monthly figure is
    // written.
    EXPECT_EQ(Results(), QStringList({"0", "1000", ""}));
}

TEST_F(Finance, Backgrounds)
{
    // The colour is read from the window's client area, not from the window itself.
    auto back = [&] { return window().client()->palette().color(QPalette::Window); };
    EXPECT_EQ(back(), QColor(0, 0, 0));
    item("MnuRed").trigger();
    EXPECT_EQ(back(), QColor(255, 0, 0));
    // The result label keeps its own white background while the client area turns red.
    EXPECT_EQ(control<QLabel>("LblTotalPaid").palette().color(QPalette::Window), QColor(255, 255, 255));
    item("MnuBlack").trigger();
    EXPECT_EQ(back(), QColor(0, 0, 0));
    // The buttons and scroll bars keep the system's colours on the black window.
    const QColor face = QApplication::palette().color(QPalette::Button);
    // This guards the checks below: if the system face were black, matching it would prove
    // nothing.
    EXPECT_NE(face, QColor(0, 0, 0));
    EXPECT_EQ(button("CmdCalculate").palette().color(QPalette::Button), face);
    EXPECT_EQ(bar("Hsc1").palette().color(QPalette::Button), face);
}

TEST_F(Finance, RunTheCalculatorStartsTheAccessoryDirectly)
{
    // The OK answers the warning box shown before the calculator is started.
    platform.answerMessage(MsgResult::Ok);
    item("MnuRun").trigger();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "      Problem!",
                                                .text = "You must Close The Calculator When Finished",
                                                .icon = MsgIcon::Exclamation})));
    EXPECT_EQ(platform.startedPrograms, QStringList({QStringLiteral(TOLVA_CALCULATOR_PATH)}));
    EXPECT_EQ(platform.activated, std::vector<qint64>({4242}));
    EXPECT_EQ(CalculatorPath(), QStringLiteral(TOLVA_CALCULATOR_PATH));
}

TEST_F(Finance, RunTheCalculatorReportsAProgramThatCannotStart)
{
    platform.programsStart = false;
    // Two answers are queued, one for the warning and one for the failure box that follows it.
    platform.answerMessage(MsgResult::Ok);
    platform.answerMessage(MsgResult::Ok);
    item("MnuRun").trigger();
    // The first box is the same warning as in the test above, so only the second is checked.
    EXPECT_THAT(takeShown(), ElementsAre(_, IsBox({.title = "Problem!",
                                                   .text = "Calculator Is Not In Default Windows Directory?",
                                                   .icon = MsgIcon::Information})));
    EXPECT_TRUE(platform.activated.empty());
}

TEST_F(Finance, RunTheCalculatorDoesNothingWhenAnotherCopyRuns)
{
    // Another running copy stops the menu item before any box is shown or program started.
    platform.otherCopyRunning = true;
    item("MnuRun").trigger();
    EXPECT_TRUE(platform.startedPrograms.isEmpty());
    EXPECT_TRUE(takeShown().empty());
}

TEST_F(Finance, HelpAndExitNow)
{
    // The window is shown first, so the last check proves Help leaves it open next to the help
    // window.
    window().show();
    item("MnuHelp").trigger();
    EXPECT_TRUE(app().help().isVisible());
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddressHeader").text().endsWith(QStringLiteral("Finance!")));
    EXPECT_TRUE(Control<QLabel>(app().help(), "LblAddress").text().startsWith(QStringLiteral("Enter the borrowed amount of money")));
    EXPECT_TRUE(window().isVisible());

    item("MnuNow").trigger();
    EXPECT_TRUE(platform.ended);
}

TEST_F(Finance, ProgramsMenuHidesThisWindowAndShowsTheChosenOne)
{
    FrmFinance& w = window();
    // Each pair names a Programs menu item and the App accessor of the window it should bring up
    // in place of this one.
    ExpectSwitches(app(), w,
                   {{&item("MnuAddress"), &App::rizuzAzuz},
                    {&item("MnuPlanner"), &App::planner},
                    {&item("MnuClock"), &App::clock},
                    {&item("MnuLottery"), &App::lottery}});
}
