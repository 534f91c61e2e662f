#pragma once
// The loan calculator: the amount, the years and a flat rate per day, month or year go in; the
// interest, the total and the monthly payment come out. It keeps nothing in files.

#include "LoanCalculation.h"
#include "shell/Form.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

class FrmFinance : public cForm {
    Q_OBJECT
public:
    explicit FrmFinance(WindowHost& host);
    void Form_Load() override;

private:
    // Reads the three text boxes and the options, works the loan out and shows the results.
    void Calculation();
    void ShowResults();
    // The option selected now, the first of Annually, Monthly, Daily.
    PayPeriod SelectedPeriod() const;

    void CmdCalculate_Click();
    void CmdClear_Click();
    void Hsc1_Change();
    void Hsc2_Change();
    void MnuRed_Click();
    void MnuBlack_Click();
    void MnuRun_Click();
    void MnuHelp_Click();
    void MnuNow_Click();

    QLabel* NewCaption(const QString& caption, int left, int top, int width, const char* name);
    QLabel* NewResult(int left, int top, const char* name);

    QLabel* Label1;
    QLineEdit* TxtBA; // the borrowed amount
    QLabel* Label2;
    QLineEdit* TxtNoY; // the number of years
    QScrollBar* Hsc1;  // sets the number of years
    QLabel* Label3;
    QLineEdit* TxtIR; // the interest rate
    QScrollBar* Hsc2; // sets the interest rate
    QFrame* Picture1; // the panel of the three compounding options
    QLabel* Label7;
    QRadioButton* Opt1; // compounded daily
    QRadioButton* Opt2; // monthly
    QRadioButton* Opt3; // annually
    QLabel* Label4;
    QLabel* LblMonthlyPayment;
    QLabel* Label5;
    QLabel* LblInterestPaid;
    QLabel* Label6;
    QLabel* LblTotalPaid;
    QPushButton* CmdCalculate;
    QPushButton* CmdClear;

    QMenu* MnuPrograms;
    QAction* MnuAddress;
    QAction* MnuPlanner;
    QAction* MnuClock;
    QAction* MnuLottery;
    QAction* Mnu5; // spacer
    QMenu* MnuOptions;
    QAction* MnuRed;
    QAction* MnuBlack;
    QAction* nuZZ; // spacer
    QMenu* MnuCalculator;
    QAction* MnuRun;
    QAction* Mnu6; // spacer
    QAction* MnuHelp;
    QAction* Mnu1; // spacer
    QAction* Mnu2; // spacer
    QMenu* MnuExit;
    QAction* MnuNow;

    // The figures the three result labels show; a step of the calculation that fails keeps its own.
    LoanResults results_;
};
