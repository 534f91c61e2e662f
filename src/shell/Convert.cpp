#include "Convert.h"

#include "Codepage.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

// ---- numbers as text -------------------------------------------------------------------------

QString WholeText(qint64 value) { return QString::number(value); }

namespace {
// 15 significant digits, "." as the point, "E+20" for large exponents.
QString Digits15(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e+20" -> "1E+20", "1e-07" -> "1E-07"
        text[e] = QLatin1Char('E');
    }
    return text;
}
} // namespace

QString SignedText(double value)
{
    QString text = Digits15(value);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + text;
}

QString GeneralText(double value, const QLocale& locale)
{
    QString text = Digits15(value);
    const QString point = locale.decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

namespace {
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The marks a locale writes numbers with besides the digits. The "." is read as a decimal point in
// every locale as well, so that texts the program itself wrote with "." read back whole.
struct NumberMarks {
    QString point;
    QString group; // empty when the locale's grouping cannot be told from its point
};

NumberMarks MarksOf(const QLocale& locale)
{
    NumberMarks marks{locale.decimalPoint(), locale.groupSeparator()};
    if (marks.group == marks.point)
        marks.group.clear();
    return marks;
}

// One number read from the front of a text.
struct Scanned {
    double value = 0;
    qsizetype end = 0; // just after the last character that belongs to the number
    bool anyDigit = false;
};

class NumberScanner {
public:
    NumberScanner(QStringView text, const NumberMarks* marks, bool blanksInside)
        : text_(text), marks_(marks), blanksInside_(blanksInside)
    {
    }

    // Sign, digits (grouped or not), one decimal point, digits, and an exponent that counts only
    // when a digit follows it; the value is worked out in the C locale, never the process's own.
    Scanned Scan()
    {
        std::string plain;
        if (at(QLatin1Char('+')) || at(QLatin1Char('-')))
            plain += char(text_[i_++].unicode());
        Scanned result;
        result.anyDigit = IntegerPart(plain);
        if (Point()) {
            plain += '.';
            if (Digits(plain))
                result.anyDigit = true;
            else
                plain += '0';
        }
        if (!result.anyDigit)
            return result;
        Exponent(plain);
        result.value = QLocale::c().toDouble(QLatin1String(plain.data(), qsizetype(plain.size())));
        result.end = end_;
        return result;
    }

private:
    bool at(QChar c) const { return i_ < text_.size() && text_[i_] == c; }
    bool at(const QString& mark) const { return !mark.isEmpty() && text_.mid(i_).startsWith(mark); }
    void SkipBlanks()
    {
        while (blanksInside_ && i_ < text_.size() && IsBlank(text_[i_]))
            ++i_;
    }

    // Digits up to the first other character; whether there was one.
    bool Digits(std::string& plain)
    {
        bool any = false;
        for (SkipBlanks(); i_ < text_.size() && IsDigit(text_[i_]); SkipBlanks()) {
            plain += char(text_[i_++].unicode());
            end_ = i_;
            any = true;
        }
        return any;
    }

    // The digits before the point. A grouping mark counts only where the digits around it form
    // well-made groups of three ("1,000", "12,345,678") behind a lead that does not start with a
    // nought; anywhere else the number ends at it, so "12,5" under English settings is 12, never
    // 125, and "0.125" under German settings is the fraction it says, never 125.
    bool IntegerPart(std::string& plain)
    {
        plain += '0'; // so that ".5" reads as 0.5
        const std::size_t before = plain.size();
        const bool any = Digits(plain);
        const std::size_t lead = plain.size() - before;
        if (!any || plain[before] == '0' || !marks_ || marks_->group.isEmpty() || !at(marks_->group) ||
            !WellGrouped(lead))
            return any;
        while (at(marks_->group)) {
            i_ += marks_->group.size();
            Digits(plain);
        }
        return any;
    }

    // Whether the lead of `lead` digits just read, and what follows from here, are groups of three
    // digits each behind a grouping mark, with no digit straight after the last group.
    bool WellGrouped(std::size_t lead) const
    {
        if (lead > 3)
            return false;
        NumberScanner probe = *this;
        while (probe.at(marks_->group)) {
            probe.i_ += marks_->group.size();
            std::string group;
            probe.Digits(group);
            if (group.size() != 3)
                return false;
        }
        return true;
    }

    // The decimal point: the locale's own, or ".".
    bool Point()
    {
        SkipBlanks();
        for (const QString& mark : {QStringLiteral("."), marks_ ? marks_->point : QString()}) {
            if (at(mark)) {
                i_ += mark.size();
                end_ = i_;
                return true;
            }
        }
        return false;
    }

    void Exponent(std::string& plain)
    {
        const qsizetype from = i_;
        SkipBlanks();
        if (!(at(QLatin1Char('e')) || at(QLatin1Char('E')) || at(QLatin1Char('d')) || at(QLatin1Char('D')))) {
            i_ = from;
            return;
        }
        ++i_;
        std::string exponent = "e";
        SkipBlanks();
        if (at(QLatin1Char('+')) || at(QLatin1Char('-')))
            exponent += char(text_[i_++].unicode());
        if (Digits(exponent)) // moves the end only when a digit follows the "e"
            plain += exponent;
    }

    QStringView text_;
    const NumberMarks* marks_;
    bool blanksInside_;
    qsizetype i_ = 0;
    qsizetype end_ = 0;
};

// The number that leads a text after its blanks, with blanks inside it ignored; 0 when no digit
// leads.
double ReadLeading(const QString& text, const NumberMarks* marks)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const Scanned number = NumberScanner(QStringView(text).mid(i), marks, true).Scan();
    return number.anyDigit ? number.value : 0;
}
} // namespace

double LeadingNumber(const QString& text) { return ReadLeading(text, nullptr); }

double LeadingNumber(const QString& text, const QLocale& locale)
{
    const NumberMarks marks = MarksOf(locale);
    return ReadLeading(text, &marks);
}

std::optional<double> StrictNumber(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    const NumberMarks marks = MarksOf(locale);
    const Scanned number = NumberScanner(trimmed, &marks, false).Scan();
    if (!number.anyDigit || number.end != trimmed.size() || !std::isfinite(number.value))
        return std::nullopt;
    return number.value;
}

namespace {
// A whole-numbered double as a 64-bit integer, held at the ends of the range; NaN gives 0.
qint64 Clamped(double whole)
{
    if (std::isnan(whole))
        return 0;
    constexpr double top = 9.2233720368547748e18;
    if (whole >= top)
        return std::numeric_limits<qint64>::max();
    if (whole <= -top)
        return std::numeric_limits<qint64>::min();
    return qint64(whole);
}
} // namespace

// The default rounding mode is to nearest, ties to even.
qint64 RoundHalfEven(double value) { return Clamped(std::nearbyint(value)); }

qint64 IntPart(double value) { return Clamped(std::floor(value)); }

// ---- dates -------------------------------------------------------------------------------------

QDate MakeDate(int year, int month, int day)
{
    const int m0 = month - 1;
    const int carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    const int y = year + carry;
    const int m = m0 - carry * 12 + 1;
    return QDate(y, m, 1).addDays(qint64(day) - 1);
}

std::optional<QDate> ReadDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[/:.\\-]\\s*(\\d{1,2})\\s*[/:.\\-]\\s*(\\d{1,4})\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    int year = match.captured(3).toInt();
    if (match.captured(3).size() <= 2)
        year += year >= 69 ? 1900 : 2000;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int Weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

namespace {
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The names of a date that holds none are empty.
QLatin1String DayName(const QDate& date)
{
    return QLatin1String(date.isValid() ? kDayNames[Weekday(date) - 1] : "");
}
QLatin1String MonthAbbrev(const QDate& date)
{
    return QLatin1String(date.isValid() ? kMonthAbbrev[date.month() - 1] : "");
}

bool StartsWith(const QString& pattern, qsizetype at, QLatin1String token)
{
    return pattern.mid(at, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

// What a date pattern's tokens are written from.
struct Moment {
    QDate date;
    QTime time;
    bool twelveHour = false; // the pattern holds "a/p"
    bool afterHour = false;  // an hour came last, so an "m" means minutes
    bool upper = false;      // the token is written in capitals ("A/P")
};

QString Two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

int ClockHour(const Moment& m)
{
    if (!m.twelveHour)
        return m.time.hour();
    const int hour = m.time.hour() % 12;
    return hour == 0 ? 12 : hour;
}

struct DateToken {
    QLatin1String text; // matched without regard to case
    QString (*write)(const Moment&);
    bool isHour;
};

// Longer tokens before the shorter ones they begin with; a letter no token matches is copied.
const DateToken kDateTokens[] = {
    {QLatin1String("a/p"),
     [](const Moment& m) {
         const QString letter = m.time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
         return m.upper ? letter.toUpper() : letter;
     },
     false},
    {QLatin1String("dddd"), [](const Moment& m) { return QString(DayName(m.date)); }, false},
    {QLatin1String("dd"), [](const Moment& m) { return Two(m.date.day()); }, false},
    {QLatin1String("d"), [](const Moment& m) { return QString::number(m.date.day()); }, false},
    {QLatin1String("mmm"), [](const Moment& m) { return QString(MonthAbbrev(m.date)); }, false},
    {QLatin1String("mm"), [](const Moment& m) { return Two(m.afterHour ? m.time.minute() : m.date.month()); }, false},
    {QLatin1String("m"),
     [](const Moment& m) { return QString::number(m.afterHour ? m.time.minute() : m.date.month()); }, false},
    {QLatin1String("yyyy"), [](const Moment& m) { return QString::number(m.date.year()); }, false},
    {QLatin1String("yy"), [](const Moment& m) { return Two(((m.date.year() % 100) + 100) % 100); }, false},
    {QLatin1String("hh"), [](const Moment& m) { return Two(ClockHour(m)); }, true},
    {QLatin1String("h"), [](const Moment& m) { return QString::number(ClockHour(m)); }, true},
    {QLatin1String("nn"), [](const Moment& m) { return Two(m.time.minute()); }, false},
    {QLatin1String("n"), [](const Moment& m) { return QString::number(m.time.minute()); }, false},
    {QLatin1String("ss"), [](const Moment& m) { return Two(m.time.second()); }, false},
    {QLatin1String("s"), [](const Moment& m) { return QString::number(m.time.second()); }, false},
};
} // namespace

QString FormatDate(const QDateTime& value, const QString& pattern, const QLocale& locale)
{
    if (pattern.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        return locale.toString(value.date(), QLocale::ShortFormat);

    Moment moment{.date = value.date(),
                  .time = value.time(),
                  .twelveHour = pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive)};
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const auto token = std::find_if(std::begin(kDateTokens), std::end(kDateTokens),
                                        [&](const DateToken& t) { return StartsWith(pattern, i, t.text); });
        if (token == std::end(kDateTokens)) {
            const QChar c = pattern[i++];
            out += c; // separators keep an hour's claim on the next "m"
            if (c.isLetterOrNumber())
                moment.afterHour = false;
            continue;
        }
        moment.upper = pattern[i].isUpper();
        out += token->write(moment);
        i += token->text.size();
        moment.afterHour = token->isHour;
    }
    return out;
}

QString FormatDate(const QDate& value, const QString& pattern, const QLocale& locale)
{
    return FormatDate(QDateTime(value, QTime(0, 0)), pattern, locale);
}

// ---- text ------------------------------------------------------------------------------------

QString UpperCase(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const QChar upper = c.toUpper();
        if (upper != c && Cp1252Holds(upper))
            c = upper;
    }
    return out;
}

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}
