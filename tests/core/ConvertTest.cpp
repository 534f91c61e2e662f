/*
 * Tests the text and number conversions: integers and doubles written as text, numbers read from
 * text with and without locale settings, rounding, building, reading and formatting dates, upper
 * case and trimming, and the Windows-1252 code page. The readings come in a leading form, which
 * takes what it can from the start of the text, and a strict form, which fails unless the whole
 * text is one number.
 */
#include "shell/Convert.h"

#include <gtest/gtest.h>

TEST(NumberText, WholeSignedAndGeneral)
{
    // WholeText writes a plain integer with a minus sign only when negative.
    EXPECT_EQ(WholeText(7), "7");
    EXPECT_EQ(WholeText(0), "0");
    EXPECT_EQ(WholeText(-12), "-12");

    // SignedText puts a blank where a plus sign would go, drops the nought before a point, and
    // writes large values with an exponent, as in " 1E+20".
    const struct {
        double value;
        const char* text;
    } signedCases[] = {{7, " 7"}, {-7, "-7"}, {0, " 0"}, {0.5, " .5"}, {-0.25, "-.25"}, {12.5, " 12.5"}, {1e20, " 1E+20"}};
    for (const auto& c : signedCases)
        EXPECT_EQ(SignedText(c.value), QString::fromLatin1(c.text)) << c.value;

    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    // GeneralText uses the locale's decimal mark but no grouping, so 1500 stays "1500", and keeps
    // fifteen significant digits: 58.333333333333336 becomes "58.3333333333333".
    EXPECT_EQ(GeneralText(12.5, english), "12.5");
    EXPECT_EQ(GeneralText(1500, english), "1500");
    EXPECT_EQ(GeneralText(58.333333333333336, english), "58.3333333333333");
    EXPECT_EQ(GeneralText(0.25, english), "0.25");
    EXPECT_EQ(GeneralText(-3, english), "-3");
    EXPECT_EQ(GeneralText(12.5, german), "12,5");
}

TEST(NumberReading, LeadingNumber)
{
    // Without a locale, the leading reading skips blanks inside and before the number ("1 2 3" is
    // 123) and stops at a comma, a second point or an exponent without digits. Text with no number
    // reads as 0, and overflow reads as HUGE_VAL.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12abc", 12},   {"1,000", 1},     {"abc", 0},     {"", 0},       {"  42", 42},
                 {"1 2 3", 123},  {"-3.5", -3.5},   {"+7", 7},      {"1.2.3", 1.2}, {"2e3", 2000},
                 {"2e", 2},       {".5", 0.5},      {"-", 0},       {"1e400", HUGE_VAL}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Each reading in English and in German settings. A number is never read ten times too large: a
// grouping mark counts only inside groups of three, and "." is a decimal point everywhere except
// as German grouping of three.
TEST(NumberReading, InEnglishAndGermanSettings)
{
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    // value_or needs a double, so -999 marks a failed strict reading; no case reads it as a real
    // value.
    constexpr double none = -999; // the strict reading fails
    const struct {
        const char* text;
        double leadingEnglish, strictEnglish, leadingGerman, strictGerman;
    } cases[] = {
        {"12.5", 12.5, 12.5, 12.5, 12.5},
        {"12,5", 12, none, 12.5, 12.5},
        {"0,5", 0, none, 0.5, 0.5},
        {"2.5", 2.5, 2.5, 2.5, 2.5},
        {"1,000", 1000, 1000, 1, 1},
        {"1.000", 1, 1, 1000, 1000},
        {"12,345,678", 12345678, 12345678, 12.345, none},
        {"12.345.678", 12.345, none, 12345678, 12345678},
        {"1,000.5", 1000.5, 1000.5, 1, none},
        {"1.000,5", 1, none, 1000.5, 1000.5},
        {"1,0000", 1, none, 1, 1},
        {"1234,567", 1234, none, 1234.567, 1234.567},
        {"1,000,5", 1, none, 1, none},
        {"-1,000", -1000, -1000, -1, -1},
        {"1,000 EUR", 1000, none, 1, none},
        {"1.5,3", 1.5, none, 1.5, none},
        // A group never starts with a nought: "0.125" and "0,125" are fractions in both settings.
        {"0.125", 0.125, 0.125, 0.125, 0.125},
        {"0,125", 0, none, 0.125, 0.125},
        {"-0.250", -0.25, -0.25, -0.25, -0.25},
        {"01.000", 1, 1, 1, 1},
        {",5", 0, none, 0.5, 0.5},
        {"5.", 5, 5, 5, 5},
        {"1e3", 1000, 1000, 1000, 1000},
        {"1 000", 1000, none, 1000, none},
        {"abc", 0, none, 0, none},
        {"", 0, none, 0, none},
    };
    // In German, "12,345,678" reads the first comma as the decimal mark and stops at the second,
    // giving 12.345, which strict refuses. "1,000 EUR" and "1 000" read as 1000 in English only by
    // the leading reading; strict refuses the trailing text and the inner blank.
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(LeadingNumber(text, english), c.leadingEnglish) << c.text;
        EXPECT_EQ(LeadingNumber(text, german), c.leadingGerman) << c.text;
        EXPECT_EQ(StrictNumber(text, english).value_or(none), c.strictEnglish) << c.text;
        EXPECT_EQ(StrictNumber(text, german).value_or(none), c.strictGerman) << c.text;
    }
}

TEST(NumberReading, StrictNumber)
{
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    // Strict allows blanks around the number, a sign and leading zeros; it refuses trailing text,
    // blank-only text, a lone sign, an unfinished exponent, an inner blank and overflow.
    EXPECT_EQ(StrictNumber(QStringLiteral(" 12 "), english), 12);
    EXPECT_EQ(StrictNumber(QStringLiteral("-3.5"), english), -3.5);
    EXPECT_EQ(StrictNumber(QStringLiteral("+07"), english), 7);
    for (const char* text : {"12abc", "", " ", "a", "-", "1e", "1 2", "1e400", "am"})
        EXPECT_FALSE(StrictNumber(QString::fromLatin1(text), english)) << text;
}

// The readings do not depend on the process's own settings: the program reads what it wrote with
// "." whatever the C library's LC_NUMERIC (the tests run once more under German settings).
TEST(NumberReading, TheLeadingReadingIsTheSameInEveryLocale)
{
    // The locale-free reading never takes a comma as the decimal mark; underflow reads as 0 and
    // negative overflow as -HUGE_VAL.
    EXPECT_EQ(LeadingNumber(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(LeadingNumber(QStringLiteral("12,5")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("1.000")), 1);
    EXPECT_EQ(LeadingNumber(QStringLiteral("1e-400")), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral("-1e400")), -HUGE_VAL);
}

TEST(Rounding, HalfToEvenAndIntegerPart)
{
    const struct {
        double value;
        qint64 rounded;
        qint64 floor;
    } cases[] = {{2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -3}, {0.5, 0, 0}, {1.5, 2, 1}, {3.7, 4, 3}, {-3.2, -3, -4}};
    // Halves round to the even neighbour (2.5 gives 2, -2.5 gives -2), while IntPart floors
    // towards minus infinity (-3.2 gives -4).
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(IntPart(c.value), c.floor) << c.value;
    }
    // NaN rounds to 0.
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

TEST(Dates, MakeDateCarries)
{
    // Months outside 1 to 12 carry into the year, and day 0 is the last day of the month before:
    // (2000, 3, 0) is 29 February. Month -11 of 1997 is January 1996.
    EXPECT_EQ(MakeDate(1997, 13, 1), QDate(1998, 1, 1));
    EXPECT_EQ(MakeDate(1997, 3, 0), QDate(1997, 2, 28));
    EXPECT_EQ(MakeDate(1998, 0, 1), QDate(1997, 12, 1));
    EXPECT_EQ(MakeDate(2000, 3, 0), QDate(2000, 2, 29));
    EXPECT_EQ(MakeDate(1997, -11, 1), QDate(1996, 1, 1));
    EXPECT_EQ(MakeDate(1997, 25, 1), QDate(1999, 1, 1));
}

TEST(Dates, ReadDate)
{
    // Dates are read day, month, year, with "/", ":", "-" or "." between them and blanks allowed
    // around each part. Two-digit years 69 to 99 fall in the 1900s and 00 to 68 in the 2000s. An
    // impossible day, empty text, words and a missing year give no date.
    EXPECT_EQ(ReadDate(QStringLiteral("05/07/97")), QDate(1997, 7, 5));
    EXPECT_EQ(ReadDate(QStringLiteral("05/ 07 /97")), QDate(1997, 7, 5));
    EXPECT_EQ(ReadDate(QStringLiteral("5:7:2024")), QDate(2024, 7, 5));
    EXPECT_EQ(ReadDate(QStringLiteral("1-1-68")), QDate(2068, 1, 1));
    EXPECT_EQ(ReadDate(QStringLiteral("1.1.69")), QDate(1969, 1, 1));
    EXPECT_EQ(ReadDate(QStringLiteral("31/12/00")), QDate(2000, 12, 31));
    EXPECT_FALSE(ReadDate(QStringLiteral("31/02/97")));
    EXPECT_FALSE(ReadDate(QStringLiteral("")));
    EXPECT_FALSE(ReadDate(QStringLiteral("tomorrow")));
    EXPECT_FALSE(ReadDate(QStringLiteral("1/2")));
}

TEST(Dates, Patterns)
{
    const QDateTime t(QDate(1997, 7, 5), QTime(15, 5, 7));
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {{"h:m:s a/p", "3:5:7 p"},  {"dd/mm/yy", "05/07/97"}, {"d:m:yy", "5:7:97"},
                 {"dddd/mmm/yy", "Saturday/Jul/97"}, {"dd/mm/yyyy", "05/07/1997"}, {"dd/ mm /yy", "05/ 07 /97"},
                 {"h:m", "15:5"},          {"dd:mm:yy", "05:07:97"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatDate(t, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text)) << c.pattern;
    // Half past midnight with "a/p" shows hour 12 and the letter "a".
    EXPECT_EQ(FormatDate(QDateTime(QDate(1997, 7, 5), QTime(0, 30, 0)), QStringLiteral("h:m:s a/p")), "12:30:0 a");
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    // "Short Date" gives the locale's own short date format.
    EXPECT_EQ(FormatDate(t, QStringLiteral("Short Date"), uk), uk.toString(QDate(1997, 7, 5), QLocale::ShortFormat));
    // A date-time that holds no date has no weekday or month to name.
    EXPECT_EQ(FormatDate(QDateTime(), QStringLiteral("dddd/mmm")), "/");
    // Weekday counts Sunday as 1 and Saturday as 7.
    EXPECT_EQ(Weekday(QDate(1997, 7, 5)), 7);
    EXPECT_EQ(Weekday(QDate(1997, 7, 6)), 1);
}

TEST(Text, UpperCaseAndTrim)
{
    // Letters with a single-byte capital are raised, ü to Ü and ÿ to Ÿ, while ß stays. TrimBlanks
    // removes only outer blanks, so a text of blanks becomes empty.
    EXPECT_EQ(UpperCase(QStringLiteral("smith")), "SMITH");
    EXPECT_EQ(UpperCase(QString::fromUtf8("müller ÿ")), QString::fromUtf8("MÜLLER Ÿ"));
    EXPECT_EQ(UpperCase(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE")); // no single-byte capital
    EXPECT_EQ(TrimBlanks(QStringLiteral("  a b  ")), "a b");
    EXPECT_EQ(TrimBlanks(QStringLiteral("   ")), "");
}

#include "shell/Codepage.h"

TEST(Codepage, EveryByteRoundTrips)
{
    // Every byte from 1 to 255 must survive the round trip; byte 0 is left out.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    // Cp1252Holds is true only when every character has a code-page byte; Cp1252Only drops the
    // characters that have none, so "Łukasz" becomes "ukasz".
    EXPECT_EQ(FromCp1252(QByteArray("\x80\x93\x94", 3)), QString::fromUtf8("€“”"));
    EXPECT_TRUE(Cp1252Holds(QString::fromUtf8("€ café “quoted”")));
    EXPECT_FALSE(Cp1252Holds(QString::fromUtf8("Łukasz")));
    EXPECT_EQ(Cp1252Only(QString::fromUtf8("Łukasz")), "ukasz");
}
