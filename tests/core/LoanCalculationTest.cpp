#include "finance/LoanCalculation.h"

#include <gtest/gtest.h>

namespace {

// What the labels show before the calculation, so that a label a step leaves alone is seen to
// keep its text.
const LoanResults kBefore{QStringLiteral("old interest"), QStringLiteral("old total"), QStringLiteral("old monthly")};

struct LoanCase {
    const char* amount;
    const char* years;
    const char* rate;
    PayPeriod period;
    const char* interest; // nullptr: the label keeps its text
    const char* total;
    const char* monthly;
};

void Check(const LoanCase& c, const QLocale& locale)
{
    const LoanResults got = LoanCalculation(QString::fromUtf8(c.amount), QString::fromUtf8(c.years),
                                            QString::fromUtf8(c.rate), c.period, kBefore, locale);
    auto expected = [](const char* text, const QString& before) { return text ? QString::fromUtf8(text) : before; };
    const std::string where = std::string("amount \"") + c.amount + "\", years \"" + c.years + "\", rate \"" + c.rate +
                              "\", period " + std::to_string(int(c.period));
    EXPECT_EQ(got.interestPaid, expected(c.interest, kBefore.interestPaid)) << where;
    EXPECT_EQ(got.totalPaid, expected(c.total, kBefore.totalPaid)) << where;
    EXPECT_EQ(got.monthlyPayment, expected(c.monthly, kBefore.monthlyPayment)) << where;
}

} // namespace

TEST(LoanCalculation, FiguresInEnglish)
{
    using enum PayPeriod;
    const LoanCase cases[] = {
        // The worked examples.
        {"1000", "10", "5", Annually, "500", "1500", "12.5"},
        {"1000", "10", "5", Monthly, "6000", "7000", "58.3333333333333"},
        {"1000", "10", "5", Daily, "182500", "183500", "1529.16666666667"},
        // Years are rounded half to even.
        {"1000", "2.5", "10", Annually, "200", "1200", "50"},
        {"1000", "3.5", "10", Annually, "400", "1400", "29.1666666666667"},
        // A rate that is not above 0 changes nothing.
        {"1000", "10", "0", Annually, nullptr, nullptr, nullptr},
        {"1000", "10", "-3", Annually, nullptr, nullptr, nullptr},
        {"1000", "10", "", Monthly, nullptr, nullptr, nullptr},
        {"1000", "10", "abc", Daily, nullptr, nullptr, nullptr},
        // No years: nothing to divide the total by, so the monthly payment keeps its text.
        {"1000", "", "5", Annually, "0", "1000", nullptr},
        {"1000", "0", "5", Daily, "0", "1000", nullptr},
        // The interest uses the amount rounded to four decimals, the total the amount as typed.
        {"100.00004", "1", "10", Annually, "10", "110.00004", "9.16667"},
        // The locale's thousands separator is part of the number; text after the number is ignored.
        {"1,000", "1", "12", Annually, "120", "1120", "93.3333333333333"},
        {"1000 pounds", "1", "12", Annually, "120", "1120", "93.3333333333333"},
        {"$1000", "1", "12", Annually, "0", "0", "0"},
        // A comma that groups nothing ends the number: "12,5" is 12 and "0,5" is 0, never 125 or 5.
        {"100", "1", "12,5", Annually, "12", "112", "9.33333333333333"},
        {"1000", "1", "0,5", Annually, nullptr, nullptr, nullptr},
        {"1000", "2,5", "10", Annually, "200", "1200", "50"},
        // An amount beyond the currency range counts as 0 for the interest, but the total reads it.
        {"1e16", "1", "10", Annually, "0", "1E+16", "833333333333333"},
        // The interest overflows: the step is skipped and the rate is shown in its place.
        {"900000000000000", "10", "1e300", Annually, "1E+300", "1E+300", "8.33333333333333E+297"},
        // The number of periods overflows 32 bits: the interest step is skipped, and so is the
        // months step, so the monthly payment divides by the years.
        {"1", "200000000", "1", Monthly, "1", "2", "1E-08"},
        // Years beyond the 32-bit range count as 0.
        {"1000", "1e10", "5", Annually, "0", "1000", nullptr},
        // A rate too large to read counts as 0.
        {"1000", "10", "1e400", Annually, nullptr, nullptr, nullptr},
    };
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    for (const LoanCase& c : cases)
        Check(c, english);
}

TEST(LoanCalculation, FiguresWithADecimalComma)
{
    using enum PayPeriod;
    const LoanCase cases[] = {
        // An interest with a fraction keeps it, and the later steps use the whole value.
        {"100", "1", "12,5", Annually, "12,5", "112,5", "9,375"},
        {"1000", "10", "5", Monthly, "6000", "7000", "58,3333333333333"},
        {"1.000", "10", "12,5", Annually, "1250", "2250", "18,75"},
        {"1000", "2,5", "10", Annually, "200", "1200", "50"},
        {"1000", "3,5", "10", Annually, "400", "1400", "29,1666666666667"},
        {"100,00004", "1", "10", Annually, "10", "110,00004", "9,16667"},
        {"1000", "10", "abc", Annually, nullptr, nullptr, nullptr},
        {"125", "1", "10", Annually, "12,5", "137,5", "11,4583333333333"},
        // "." is a decimal point here as well, unless it groups three digits.
        {"100", "1", "12.5", Annually, "12,5", "112,5", "9,375"},
        {"1000", "2.5", "2.5", Annually, "50", "1050", "43,75"},
        {"1.000", "1", "10", Annually, "100", "1100", "91,6666666666667"},
        {"1.000,5", "1", "10", Annually, "100,05", "1100,55", "91,7125"},
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const LoanCase& c : cases)
        Check(c, german);
}

TEST(LoanCalculation, LaterStepsReadWhatTheLabelsShow)
{
    // The interest overflows, so the rate itself is shown; written with 15 digits it is too large
    // to read back, so the interest label keeps its text and the total builds on that text.
    const LoanResults shown{QStringLiteral("7"), QString(), QString()};
    const LoanResults got = LoanCalculation(QStringLiteral("1000"), QStringLiteral("1"),
                                            QStringLiteral("1.7976931348623157e308"), PayPeriod::Annually, shown,
                                            QLocale(QLocale::English));
    EXPECT_EQ(got.interestPaid, "7");
    EXPECT_EQ(got.totalPaid, "1007");
    EXPECT_EQ(got.monthlyPayment, "83.9166666666667");
}

TEST(LoanCalculation, NoOptionChosenChangesNothing)
{
    EXPECT_EQ(LoanCalculation(QStringLiteral("1000"), QStringLiteral("10"), QStringLiteral("5"), PayPeriod::None, kBefore,
                              QLocale(QLocale::English)),
              kBefore);
}
