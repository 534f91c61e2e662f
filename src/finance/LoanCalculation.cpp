#include "LoanCalculation.h"

#include "shell/Convert.h"

#include <QtNumeric>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The value of a step, or nothing when it overflowed.
std::optional<double> Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// A number read from a text; a reading too large for a double fails like an overflow would.
std::optional<double> Read(const QString& text, const QLocale& locale) { return Finite(LeadingNumber(text, locale)); }

// The amount as a currency value: a count of ten-thousandths, rounded half to even at the fourth
// decimal place; nothing when it lies outside the signed 64-bit range.
std::optional<qint64> ToCurrency(double value)
{
    const double scaled = value * 10000.0;
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(scaled) || scaled >= limit || scaled < -limit)
        return std::nullopt;
    return RoundHalfEven(scaled);
}

// Rounded half to even into the 32-bit range, or nothing when it does not fit.
std::optional<qint32> ToLong(double value)
{
    const qint64 rounded = RoundHalfEven(value);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(rounded);
}

std::optional<qint32> Times(qint32 value, qint32 factor)
{
    qint32 product = 0;
    if (qMulOverflow(value, factor, &product))
        return std::nullopt;
    return product;
}

} // namespace

LoanResults LoanCalculation(const QString& amountText, const QString& yearsText, const QString& rateText,
                            PayPeriod period, const LoanResults& shown, const QLocale& locale)
{
    LoanResults result = shown;

    qint64 amount = 0; // ten-thousandths
    if (const auto reading = Read(amountText, locale))
        amount = ToCurrency(*reading).value_or(0);

    double rate = Read(rateText, locale).value_or(0);

    qint32 years = 0;
    if (const auto reading = Read(yearsText, locale))
        years = ToLong(*reading).value_or(0);

    if (!(rate > 0))
        return result;

    std::optional<qint32> periods;
    switch (period) {
    case PayPeriod::Annually: periods = years; break;
    case PayPeriod::Monthly: periods = Times(years, 12); break;
    case PayPeriod::Daily: periods = Times(years, 365); break;
    case PayPeriod::None: return result;
    }

    // When the interest cannot be worked out, the working value still holds the rate, and the
    // next step shows that.
    if (periods) {
        if (const auto interest = Finite(rate / 100 * (double(amount) / 10000.0) * *periods))
            rate = *interest;
    }

    // The interest is written and read back in the same settings, so a decimal comma keeps its
    // fraction.
    if (const auto interest = Read(GeneralText(rate, locale), locale))
        result.interestPaid = GeneralText(*interest, locale);

    // The total reads the amount again as typed, without the currency rounding.
    const auto interestShown = Read(result.interestPaid, locale);
    const auto amountTyped = Read(amountText, locale);
    if (interestShown && amountTyped) {
        if (const auto total = Finite(*interestShown + *amountTyped))
            result.totalPaid = GeneralText(*total, locale);
    }

    // Months, whatever the option: the monthly payment always divides by years x 12.
    if (const auto months = Times(years, 12))
        years = *months;

    if (const auto total = Read(result.totalPaid, locale); total && years != 0) {
        if (const auto monthly = Finite(*total / years))
            result.monthlyPayment = GeneralText(*monthly, locale);
    }
    return result;
}

QString CalculatorPath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Windows\\Calc.exe");
#else
    return QStringLiteral(TOLVA_CALCULATOR_PATH);
#endif
}
