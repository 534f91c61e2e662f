#pragma once
// The loan arithmetic of the calculator window, apart from any widget: the three typed texts and
// the chosen period in, the three result texts out. The rate never compounds: the interest is the
// rate times the amount times the number of periods.

#include <QLocale>
#include <QString>

// The option selected in "Compounded How Often".
enum class PayPeriod { None, Daily, Monthly, Annually };

// The texts of the three result labels.
struct LoanResults {
    QString interestPaid;
    QString totalPaid;
    QString monthlyPayment;
    bool operator==(const LoanResults&) const = default;
};

// Works out the interest, the total and the monthly payment. A step that fails (an overflow, a
// division by zero, a value out of range) is skipped and the label it would have written keeps the
// text it has in `shown`; a rate that is not above 0 leaves every label as it is. Numbers are read
// and written in the locale's number settings, so what one step writes the next reads back whole.
LoanResults LoanCalculation(const QString& amountText, const QString& yearsText, const QString& rateText,
                            PayPeriod period, const LoanResults& shown, const QLocale& locale = QLocale());

// The calculator accessory the window starts: the system's own on Windows, the one chosen when
// building elsewhere.
QString CalculatorPath();
