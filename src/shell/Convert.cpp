#include "Convert.h"

#include "Codepage.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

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

// Reads a C-style number from a text whose decimal point is "."; blanks anywhere are skipped.
double ReadLeading(const QString& text)
{
    std::string digits;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        digits += char(text[i].unicode());
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (IsBlank(c))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += char(c.unicode());
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E') || text[i] == QLatin1Char('d') ||
                  text[i] == QLatin1Char('D'))) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        while (j < n && IsBlank(text[j]))
            ++j;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent += char(text[j++].unicode());
        bool expDigit = false;
        for (; j < n; ++j) {
            if (IsBlank(text[j]))
                continue;
            if (text[j] < QLatin1Char('0') || text[j] > QLatin1Char('9'))
                break;
            exponent += char(text[j].unicode());
            expDigit = true;
        }
        if (expDigit)
            digits += exponent;
    }
    return std::strtod(digits.c_str(), nullptr);
}
} // namespace

double LeadingNumber(const QString& text) { return ReadLeading(text); }

double LeadingNumber(const QString& text, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView c = QStringView(text).mid(i, 1);
        const bool between = i > 0 && i + 1 < text.size() && text[i - 1].isDigit() && text[i + 1].isDigit();
        if (c == group && between && !point.isEmpty() && group != point)
            continue; // "1,000" in English, "1.000" in German
        if (c == point)
            plain += QLatin1Char('.');
        else if (c == QLatin1String("."))
            plain += QLatin1Char('x'); // a "." that is not this locale's point ends the number
        else
            plain += c;
    }
    return ReadLeading(plain);
}

std::optional<double> StrictNumber(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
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
