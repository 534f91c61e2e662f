#include "VCard.h"

#include "exchange/Sha1.h"
#include "shell/Codepage.h"
#include "shell/Convert.h"

#include <QStringBuilder>
#include <QStringDecoder>
#include <QUuid>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// ---- lines -------------------------------------------------------------------------------------

// The values are views of the line's text, which lies in the file's bytes or, for a line that was
// joined from several, among the texts a card keeps (CardLines::kept).
struct Param {
    QByteArray name; // upper case; a bare 2.1 parameter gets the name it stands for
    QByteArrayView value;
};

struct ContentLine {
    int number = 0; // the line of the file it starts on, from 1
    QByteArray name; // upper case, without its group
    QVarLengthArray<Param, 4> params;
    QByteArrayView value;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Names are compared here rather than through the library's general comparison: it runs for
// every line and kind of property, and most names differ in size.
bool SameName(const QByteArray& a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.data(), size_t(b.size())) == 0;
}

// Where the byte first (or last) stands in the text; -1 when it does not. The C library's search:
// the parts of a line are short, and the library's general one costs more to set up.
qsizetype IndexOf(QByteArrayView text, char c)
{
    const void* hit = text.isEmpty() ? nullptr : std::memchr(text.data(), c, size_t(text.size()));
    return hit ? static_cast<const char*>(hit) - text.data() : -1;
}

qsizetype LastIndexOf(QByteArrayView text, char c)
{
    const void* hit = text.isEmpty() ? nullptr : memrchr(text.data(), c, size_t(text.size()));
    return hit ? static_cast<const char*>(hit) - text.data() : -1;
}

// Where the value starts: the first colon outside double quotes; -1 when there is none.
qsizetype ValueColon(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

bool IsQuotedPrintable(QByteArrayView line)
{
    const qsizetype colon = ValueColon(line);
    return colon > 0 && line.first(colon).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

struct LogicalLine {
    int number; // the line of the file it starts on, from 1
    QByteArrayView text;
    bool joined = false; // the text lies in the reader's buffer, not in the file's bytes
};

// The lines as the cards mean them, one at a time: any line end, folds undone (a line that starts
// with a blank or a tab goes on the line before, without that blank), quoted-printable soft breaks
// joined, lines of blanks alone passed over. Bytes are joined before any text is decoded, so a fold
// inside a character does no harm. A line that was not folded is handed out where it lies in the
// bytes; the text of a joined one lasts until the next line is asked for.
class cLogicalLines {
public:
    explicit cLogicalLines(QByteArrayView bytes) : bytes_(bytes) {}

    bool Next(LogicalLine& out)
    {
        LogicalLine line;
        if (ahead_) {
            line = *ahead_;
            ahead_.reset();
        } else {
            do {
                if (!NextInFile(line))
                    return false;
            } while (std::all_of(line.text.begin(), line.text.end(), IsBlank));
        }
        // The lines after it go on it while they continue it; the first that does not is kept for
        // the next call.
        bool joined = false;
        LogicalLine more;
        while (NextInFile(more)) {
            const bool softBreak = line.text.endsWith('=') && IsQuotedPrintable(line.text);
            if (softBreak || (!more.text.isEmpty() && IsBlank(more.text[0]))) {
                if (!joined) {
                    joined_.resize(0);
                    joined_.append(line.text);
                    joined = true;
                }
                if (softBreak)
                    joined_.chop(1);
                joined_.append(softBreak ? more.text : more.text.sliced(1));
                line.text = joined_;
                line.joined = true;
                continue;
            }
            if (!std::all_of(more.text.begin(), more.text.end(), IsBlank)) {
                ahead_ = more;
                break;
            }
        }
        out = line;
        return true;
    }

private:
    // The next line of the file, without its line end (CR LF, LF or CR).
    bool NextInFile(LogicalLine& line)
    {
        if (at_ >= bytes_.size())
            return false;
        const qsizetype end = std::min(Next(nextCr_, '\r'), Next(nextLf_, '\n'));
        line = {++number_, bytes_.sliced(at_, end - at_)};
        at_ = end;
        if (at_ < bytes_.size() && bytes_[at_] == '\r')
            ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '\n' && (at_ == end || bytes_[at_ - 1] == '\r'))
            ++at_;
        return true;
    }

    // Where the next `c` lies from the current line on, through memchr; `found` keeps where it
    // was found last, which serves every line up to it. The size when there is none.
    qsizetype Next(qsizetype& found, char c) const
    {
        if (found < at_) {
            const void* hit = std::memchr(bytes_.data() + at_, c, size_t(bytes_.size() - at_));
            found = hit ? static_cast<const char*>(hit) - bytes_.data() : bytes_.size();
        }
        return found;
    }

    QByteArrayView bytes_;
    qsizetype at_ = 0;
    qsizetype nextCr_ = -1;
    qsizetype nextLf_ = -1;
    int number_ = 0;
    std::optional<LogicalLine> ahead_;
    QByteArray joined_;
};

// RFC 6868: ^n is a line break, ^^ a caret and ^' a double quote, in parameter values only.
QByteArray CaretUnescaped(QByteArrayView value)
{
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (value[i] == '^' && (next == 'n' || next == 'N' || next == '^' || next == '\'')) {
            out.append(next == '^' ? '^' : next == '\'' ? '"' : '\n');
            ++i;
        } else {
            out.append(value[i]);
        }
    }
    return out;
}

// Calls `each` with every part of the text between the separators that stand outside double quotes.
template <class Each> void ForEachOutsideQuotes(QByteArrayView text, char separator, Each each)
{
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"')
            quoted = !quoted;
        if (i == text.size() || (text[i] == separator && !quoted)) {
            each(text.sliced(start, i - start));
            start = i + 1;
        }
    }
}

// A name in capitals. The names cards use all the time are shared, so that a card's lines do not
// each keep a copy.
QByteArray UpperName(QByteArrayView name)
{
    // The most frequent first.
    static const QByteArray known[] = {
        "TYPE", "TEL", "N", "FN", "ADR", "EMAIL", "NOTE", "VERSION", "UID", "PRODID",
        "PREF", "CHARSET", "ENCODING", "VALUE", "ORG", "REV", "URL", "TITLE", "BDAY", "PHOTO"};
    char upper[16];
    if (name.size() <= qsizetype(sizeof upper)) {
        std::transform(name.begin(), name.end(), upper, [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        for (const QByteArray& k : known)
            if (k.size() == name.size() && std::memcmp(k.constData(), upper, size_t(name.size())) == 0)
                return k;
    }
    return name.toByteArray().toUpper();
}

QByteArray BareParamName(const QByteArray& upperValue)
{
    static const QList<QByteArray> encodings = {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"};
    if (encodings.contains(upperValue))
        return UpperName("ENCODING");
    if (upperValue == "UTF-8" || upperValue.startsWith("ISO-8859") || upperValue.startsWith("WINDOWS-"))
        return UpperName("CHARSET");
    return UpperName("TYPE");
}

// The parameter `part` ("TYPE=home,pref", a bare "HOME") onto the line's parameters; a value
// that had to be unescaped is kept in `kept`.
void AddParams(QByteArrayView part, ContentLine& line, QList<QByteArray>& kept)
{
    const QByteArrayView param = part.trimmed();
    if (param.isEmpty())
        return;
    const qsizetype eq = IndexOf(param, '=');
    const QByteArray key = eq < 0 ? QByteArray() : UpperName(param.first(eq).trimmed());
    const QByteArrayView values = eq < 0 ? param : param.sliced(eq + 1);
    ForEachOutsideQuotes(values, ',', [&](QByteArrayView value) {
        QByteArrayView v = value.trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.sliced(1, v.size() - 2);
        if (IndexOf(v, '^') >= 0) {
            kept.append(CaretUnescaped(v));
            v = kept.last();
        }
        const QByteArray name = key.isEmpty() ? BareParamName(v.toByteArray().toUpper()) : key;
        // Types are often written as one quoted list: TYPE="work,voice,pref".
        if (SameName(name, "TYPE") && IndexOf(v, ',') >= 0)
            for (qsizetype comma; (comma = IndexOf(v, ',')) >= 0; v = v.sliced(comma + 1))
                line.params.append({name, v.first(comma)});
        line.params.append({name, v});
    });
}

// The line as a content line, into a new one: false when it has no name and a value. A joined
// line's text is kept in `kept` for the views into it.
bool ParseLine(const LogicalLine& line, ContentLine& out, QList<QByteArray>& kept)
{
    QByteArrayView text = line.text;
    const qsizetype colon = ValueColon(text);
    if (colon <= 0)
        return false;
    if (line.joined) {
        kept.append(text.toByteArray());
        text = kept.last();
    }
    out.number = line.number;
    bool head = true;
    ForEachOutsideQuotes(text.first(colon), ';', [&](QByteArrayView part) {
        if (!head) {
            if (!out.name.isEmpty())
                AddParams(part, out, kept);
            return;
        }
        head = false;
        QByteArrayView name = part.trimmed();
        if (const qsizetype dot = LastIndexOf(name, '.'); dot >= 0)
            name = name.sliced(dot + 1); // the group ("item1.") ties lines together for Apple's labels only
        if (!name.isEmpty())
            out.name = UpperName(name);
    });
    out.value = text.sliced(colon + 1);
    return !out.name.isEmpty();
}

QByteArrayView ParamValue(const ContentLine& line, QByteArrayView name)
{
    for (const Param& p : line.params)
        if (SameName(p.name, name))
            return p.value;
    return {};
}

// Whether the parameter has that value, in any case.
bool ParamIs(const ContentLine& line, QByteArrayView name, QByteArrayView value)
{
    return ParamValue(line, name).compare(value, Qt::CaseInsensitive) == 0;
}

// Whether the line is the property of that name (in capitals).
bool Is(const ContentLine& line, QByteArrayView name) { return SameName(line.name, name); }

// 1 (most preferred) to 100 by PREF=n; TYPE=pref (3.0, bare PREF in 2.1) counts as 1; 101 for none.
int Preference(const ContentLine& line)
{
    // The first PREF and any TYPE=pref, in one look over the parameters.
    const Param* first = nullptr;
    bool typePref = false;
    for (const Param& p : line.params) {
        if (SameName(p.name, "PREF"))
            first = first ? first : &p;
        else if (SameName(p.name, "TYPE") && p.value.compare("pref", Qt::CaseInsensitive) == 0)
            typePref = true;
    }
    bool ok = false;
    const int pref = first ? first->value.toInt(&ok) : 0;
    if (ok)
        return std::clamp(pref, 1, 100);
    return typePref ? 1 : 101;
}

// ---- values ------------------------------------------------------------------------------------

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray QuotedPrintableDecoded(QByteArrayView value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 && HexDigit(value[i + 2]) >= 0) {
            out.append(char(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2])));
            i += 2;
        } else {
            out.append(value[i]);
        }
    }
    return out;
}

bool IsAscii(QByteArrayView bytes)
{
    // All the bytes at once, without a stop at each: values are short, and the loop is vectorised.
    unsigned char all = 0;
    for (char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

// The text of a value's bytes in its character set. Without one, or with one this program does
// not know, bytes that make UTF-8 are read as such and others as Windows-1252, the two that real
// files carry.
QString DecodeText(QByteArrayView bytes, QByteArrayView charset)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    const QByteArray set = charset.toByteArray().toUpper();
    if (set == "ISO-8859-1" || set == "ISO8859-1" || set == "LATIN1")
        return QString::fromLatin1(bytes);
    if (set == "WINDOWS-1252" || set == "CP1252")
        return FromCp1252(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromCp1252(bytes) : text;
}

// A character of a QStringView, or a byte of a QByteArrayView of Latin-1, as its code.
char16_t Unit(QChar c) { return c.unicode(); }
char16_t Unit(char c) { return static_cast<unsigned char>(c); }

// Calls `each` with every part of the text between the separators that no backslash escapes.
// The text is a QStringView, or a QByteArrayView of Latin-1.
template <class Text, class Each> void ForEachUnescapedPart(Text text, char separator, Each each)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = Unit(text[i]);
        if (c == u'\\')
            ++i;
        else if (c == char16_t(separator)) {
            each(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    each(text.sliced(start));
}

// Whether the text holds either character. Values are short, and most hold neither: they are
// looked over 16 bytes at a time, without the setup a library search costs for each. Char is the
// bytes of a QByteArrayView or the UTF-16 units of a QStringView.
template <class Char> bool HoldsEither(const Char* at, qsizetype left, Char a, Char b)
{
#if defined(__SSE2__)
    constexpr qsizetype kLanes = 16 / qsizetype(sizeof(Char));
    const auto lanesEqual = [](__m128i x, Char c) {
        if constexpr (sizeof(Char) == 1)
            return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(c)));
        else
            return _mm_cmpeq_epi16(x, _mm_set1_epi16(static_cast<short>(c)));
    };
    for (; left >= kLanes; at += kLanes, left -= kLanes) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (_mm_movemask_epi8(_mm_or_si128(lanesEqual(x, a), lanesEqual(x, b))) != 0)
            return true;
    }
#endif
    for (; left > 0; ++at, --left)
        if (*at == a || *at == b)
            return true;
    return false;
}

bool HoldsEither(QByteArrayView text, char a, char b) { return HoldsEither(text.data(), text.size(), a, b); }
bool HoldsEither(QStringView text, char16_t a, char16_t b) { return HoldsEither(text.utf16(), text.size(), a, b); }

// \n and \N are line breaks; \\, \, \; and \: the character itself; any other backslash stays;
// zero characters go. The text is a QStringView, or a QByteArrayView of Latin-1.
template <class Text> QString UnescapedOf(Text text)
{
    auto at = [&](qsizetype i) { return Unit(text[i]); };
    if (text.isEmpty())
        return {};
    // Most values hold no backslash and no zero character: they are their text as it is.
    if constexpr (std::is_same_v<Text, QStringView>) {
        if (!HoldsEither(text, u'\\', u'\0'))
            return text.toString();
    } else {
        if (!HoldsEither(text, '\\', '\0'))
            return QString::fromLatin1(text);
    }
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = at(i);
        if (c != u'\\') {
            if (c != u'\0')
                *to++ = QChar(c);
            continue;
        }
        const char16_t next = i + 1 < size ? at(i + 1) : u'\0';
        if (next == u'n' || next == u'N') {
            *to++ = QLatin1Char('\n');
            ++i;
        } else if (next == u'\\' || next == u',' || next == u';' || next == u':') {
            *to++ = QChar(next);
            ++i;
        } else {
            *to++ = QChar(c);
        }
    }
    out.truncate(to - out.constData());
    return out;
}

QString Unescaped(QStringView text) { return UnescapedOf(text); }

// The components of a structured value (N, ADR, ORG), each one's own list joined by `glue`. The
// value is a QStringView, or a QByteArrayView of Latin-1.
template <class Text> QStringList ComponentsOf(Text value, int count, const QString& glue)
{
    QStringList out;
    out.reserve(count);
    ForEachUnescapedPart(value, ';', [&](Text part) {
        // Most components hold one value: it is the component, without a list to join.
        if (!HoldsEither(part, ',', ',')) {
            QString one = UnescapedOf(part);
            out.append(one.isEmpty() ? QString() : std::move(one));
            return;
        }
        QString values;
        ForEachUnescapedPart(part, ',', [&](Text v) {
            if (const QString one = UnescapedOf(v); !one.isEmpty()) {
                if (!values.isEmpty())
                    values += glue;
                values += one;
            }
        });
        out.append(values);
    });
    while (out.size() < count)
        out.append(QString());
    return out;
}

template <class Parts> QString JoinNonEmptyOf(const Parts& parts, QStringView glue)
{
    qsizetype size = 0;
    for (QStringView p : parts)
        size += p.isEmpty() ? 0 : p.size() + glue.size();
    if (size == 0)
        return {};
    QString out;
    out.reserve(size - glue.size());
    for (QStringView p : parts) {
        if (p.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append(glue);
        out.append(p);
    }
    return out;
}

QString JoinNonEmpty(std::initializer_list<QStringView> parts, QStringView glue) { return JoinNonEmptyOf(parts, glue); }
QString JoinNonEmpty(const QStringList& parts, QStringView glue) { return JoinNonEmptyOf(parts, glue); }

bool HasLineBreak(QStringView text)
{
    return HoldsEither(text, u'\n', u'\r');
}

// Line breaks as the notes keep them (CR LF), or as ", " on a one-line field.
QString NotesLines(QString text)
{
    if (!HasLineBreak(text))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString OneLine(QString text)
{
    if (!HasLineBreak(text))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral(", "));
}

// ---- a card into a record ----------------------------------------------------------------------

// Properties a card carries for other programs' bookkeeping, left out without a word.
bool IsBookkeeping(const ContentLine& line)
{
    static constexpr QByteArrayView names[] = {"VERSION", "PRODID", "REV", "UID", "SORT-STRING", "CLIENTPIDMAP",
                                               "SOURCE", "NAME", "PROFILE", "MAILER", "KIND", "X-ABUID"};
    return std::any_of(std::begin(names), std::end(names), [&](QByteArrayView name) { return Is(line, name); });
}

bool IsBinary(const ContentLine& line)
{
    static constexpr QByteArrayView names[] = {"PHOTO", "LOGO", "SOUND", "KEY"};
    return std::any_of(std::begin(names), std::end(names), [&](QByteArrayView name) { return Is(line, name); }) ||
           ParamIs(line, "ENCODING", "B") || ParamIs(line, "ENCODING", "BASE64") ||
           ParamIs(line, "VALUE", "BINARY");
}

// The labels of the notes lines, for what has no field of its own.
QString NotesLabel(const ContentLine& line)
{
    static const std::pair<QByteArrayView, QString> labels[] = {
        {"TEL", QStringLiteral("Phone")},        {"EMAIL", QStringLiteral("E-mail")},
        {"ADR", QStringLiteral("Address")},      {"ORG", QStringLiteral("Organisation")},
        {"TITLE", QStringLiteral("Job title")},  {"ROLE", QStringLiteral("Role")},
        {"BDAY", QStringLiteral("Birthday")},    {"ANNIVERSARY", QStringLiteral("Anniversary")},
        {"URL", QStringLiteral("Web")},          {"NICKNAME", QStringLiteral("Nickname")},
        {"IMPP", QStringLiteral("Chat")},        {"CATEGORIES", QStringLiteral("Categories")},
        {"GEO", QStringLiteral("Position")},     {"TZ", QStringLiteral("Time zone")},
        {"GENDER", QStringLiteral("Gender")},    {"LANG", QStringLiteral("Language")},
        {"RELATED", QStringLiteral("Related")}};
    for (const auto& [name, label] : labels)
        if (Is(line, name))
            return label;
    return {};
}

// The line's types after `out` as " (work, voice)": each once, in lower case, pref and internet
// left out; nothing when no other is given. Written straight into the notes line, which needs no
// list of them.
void AppendTypes(QString& out, const ContentLine& line)
{
    const qsizetype start = out.size();
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> shown; // where each type lies in `out`
    for (const Param& p : line.params) {
        if (p.name != "TYPE" || p.value.compare("pref", Qt::CaseInsensitive) == 0 ||
            p.value.compare("internet", Qt::CaseInsensitive) == 0)
            continue;
        const qsizetype at = out.size() + 2;
        out += shown.isEmpty() ? QStringView(u" (") : QStringView(u", ");
        for (char c : p.value)
            out += QChar(char16_t(static_cast<unsigned char>(c))).toLower();
        const QStringView type = QStringView(out).sliced(at);
        const bool again = std::any_of(shown.begin(), shown.end(), [&](const auto& s) {
            return QStringView(out).sliced(s.first, s.second) == type;
        });
        if (again)
            out.truncate(at - 2);
        else
            shown.append({at, type.size()});
    }
    if (out.size() > start)
        out += QLatin1Char(')');
}

QString AddressText(const QStringList& adr)
{
    return OneLine(JoinNonEmpty(adr, QStringLiteral(", ")));
}

// A text to quote in a report: its first 60 characters.
QString Abbreviated(const QString& text)
{
    return text.size() <= 60 ? text : text.left(60) + QStringLiteral("...");
}

// Text into the record's code page, each character it cannot hold as near as it goes; those
// characters are remembered to be named.
class cFitting {
public:
    QString Fit(QString text)
    {
        // A zero byte in a field reads as nothing: none is stored.
        if (HoldsEither(text, u'\0', u'\0'))
            text.remove(QChar(0));
        if (Cp1252Holds(text))
            return text;
        QString out;
        for (char32_t u : text.toUcs4()) {
            const QString one = QString::fromUcs4(&u, 1);
            if (Cp1252Holds(one)) {
                out += one;
                continue;
            }
            const QString near = Nearest(one);
            unheld_.emplace(u, near);
            out += near;
        }
        return out;
    }

    // The text fitted and cut to the field's width; a cut is noted.
    QString Field(const QString& label, const QString& text, int width, QStringList& notes)
    {
        QString fitted = Fit(text);
        if (fitted.size() > width) {
            notes.append(QStringLiteral("%1 cut to %2 characters (lost \"%3\")")
                             .arg(label)
                             .arg(width)
                             .arg(Abbreviated(OneLine(fitted.mid(width)))));
            fitted.truncate(width);
        }
        return fitted;
    }

    void Name(QStringList& notes) const
    {
        if (unheld_.empty())
            return;
        QStringList named;
        for (const auto& [u, near] : unheld_)
            named.append(QStringLiteral("%1 (U+%2) as \"%3\"")
                             .arg(QString::fromUcs4(&u, 1), QString::number(uint(u), 16).toUpper().rightJustified(4, QLatin1Char('0')), near));
        notes.append(QStringLiteral("Windows-1252 cannot hold %1").arg(named.join(QStringLiteral(", "))));
    }

private:
    // The character without its accents where that leaves letters the code page holds ("ő" is
    // "o", "ﬁ" is "fi"), else "?".
    static QString Nearest(const QString& one)
    {
        // Letters with a stroke and dashes have no decomposition to fall back on.
        static const std::map<char16_t, char16_t> plain = {
            {u'\u0141', u'L'}, {u'\u0142', u'l'}, {u'\u0110', u'D'}, {u'\u0111', u'd'}, {u'\u0126', u'H'},
            {u'\u0127', u'h'}, {u'\u0131', u'i'}, {u'\u0166', u'T'}, {u'\u0167', u't'}, {u'\u2010', u'-'},
            {u'\u2011', u'-'}, {u'\u2212', u'-'}};
        if (const auto found = plain.find(one[0].unicode()); one.size() == 1 && found != plain.end())
            return QString(QChar(found->second));
        QString near;
        for (QChar c : one.normalized(QString::NormalizationForm_KD))
            if (!c.isMark())
                near += c;
        return !near.isEmpty() && Cp1252Holds(near) ? near : QStringLiteral("?");
    }

    std::map<char32_t, QString> unheld_;
};

struct CardLines {
    QList<ContentLine> lines;
    QStringList notes;
    QList<QByteArray> kept; // texts the lines' views lie in that are not the file's bytes
};

QString LineText(const ContentLine& line)
{
    if (ParamIs(line, "ENCODING", "QUOTED-PRINTABLE"))
        return DecodeText(QuotedPrintableDecoded(line.value), ParamValue(line, "CHARSET"));
    return DecodeText(line.value, ParamValue(line, "CHARSET"));
}

// Unescaped(LineText(line)), in one step for the usual value of ASCII bytes.
QString UnescapedText(const ContentLine& line)
{
    if (IsAscii(line.value) && !ParamIs(line, "ENCODING", "QUOTED-PRINTABLE"))
        return UnescapedOf(line.value);
    return Unescaped(LineText(line));
}

// The components of the line's value, its text made one line first where `oneLine` asks. A
// value of ASCII bytes is split where it lies, without a text of the whole value: it holds no
// line break.
QStringList Components(const ContentLine& line, int count, const QString& glue, bool oneLine = false)
{
    if (IsAscii(line.value) && !ParamIs(line, "ENCODING", "QUOTED-PRINTABLE"))
        return ComponentsOf(line.value, count, glue);
    const QString text = oneLine ? OneLine(LineText(line)) : LineText(line);
    return ComponentsOf(QStringView(text), count, glue);
}

QString PhoneText(const ContentLine& line)
{
    QString phone = OneLine(UnescapedText(line));
    // A phone written as a URI (4.0's "VALUE=uri:tel:+1...") is its number.
    if (ParamIs(line, "VALUE", "URI") && phone.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
        phone = phone.mid(4);
    return phone;
}

// The line of the kind with the best preference; -1 when the card has none.
qsizetype Preferred(const QList<ContentLine>& lines, QByteArrayView name)
{
    qsizetype best = -1;
    int bestPreference = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!Is(lines[i], name))
            continue;
        const int preference = Preference(lines[i]);
        if (best < 0 || preference < bestPreference) {
            best = i;
            bestPreference = preference;
        }
    }
    return best;
}

VCardReading MakeReading(int index, const CardLines& card)
{
    VCardReading reading;
    reading.index = index;
    reading.notes = card.notes;
    const QList<ContentLine>& lines = card.lines;
    const qsizetype n = Preferred(lines, "N");
    const qsizetype fn = Preferred(lines, "FN");
    const qsizetype adr = Preferred(lines, "ADR");
    const qsizetype tel = Preferred(lines, "TEL");

    const QString fullName = fn >= 0 ? OneLine(UnescapedText(lines[fn])) : QString();
    QStringList name = n >= 0 ? Components(lines[n], 5, QStringLiteral(" "), true) : QStringList(5);
    QString last = OneLine(name[0]);
    QString first = OneLine(JoinNonEmpty({name[1], name[2]}, QStringLiteral(" ")));
    if (last.isEmpty() && first.isEmpty() && !TrimBlanks(fullName).isEmpty()) {
        const QString whole = TrimBlanks(fullName);
        const qsizetype blank = whole.lastIndexOf(QLatin1Char(' '));
        last = whole.mid(blank + 1);
        first = blank < 0 ? QString() : TrimBlanks(whole.left(blank));
    }
    reading.label = TrimBlanks(fullName).isEmpty() ? JoinNonEmpty({first, last}, QStringLiteral(" ")) : TrimBlanks(fullName);
    if (n < 0 && fn < 0) {
        reading.damaged = true;
        reading.notes.append(QStringLiteral("skipped: the card has neither N nor FN"));
        return reading;
    }

    QStringList extra; // "Label: value" lines for the notes, in the card's order
    const QString whole = TrimBlanks(fullName.isEmpty() ? JoinNonEmpty({name[3], name[1], name[2], name[0], name[4]}, QStringLiteral(" "))
                                                        : fullName);
    if (!whole.isEmpty() && whole != TrimBlanks(JoinNonEmpty({first, last}, QStringLiteral(" "))))
        extra.append(QStringLiteral("Name: ") + whole);

    QString note;
    QStringList leftOut;
    QStringList address(7);
    QString phone;
    QString alarm;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ContentLine& line = lines[i];
        if (Is(line, "N") || Is(line, "FN") || IsBookkeeping(line))
            continue;
        if (IsBinary(line)) {
            if (!leftOut.contains(QString::fromLatin1(line.name)))
                leftOut.append(QString::fromLatin1(line.name));
            continue;
        }
        if (Is(line, "NOTE")) {
            const QString text = NotesLines(UnescapedText(line));
            note = note.isEmpty() ? text : note + QStringLiteral("\r\n") + text;
        } else if (Is(line, "X-TOLVA-ALARM-DATE")) {
            alarm = OneLine(UnescapedText(line));
        } else if (i == adr) {
            address = Components(line, 7, QStringLiteral(", "));
        } else if (i == tel) {
            phone = PhoneText(line);
        } else if (const QString label = NotesLabel(line); !label.isEmpty()) {
            const QString value = Is(line, "ADR")   ? AddressText(Components(line, 7, QStringLiteral(", ")))
                                  : Is(line, "ORG") ? OneLine(JoinNonEmpty(Components(line, 1, QStringLiteral(", ")), QStringLiteral(", ")))
                                  : Is(line, "TEL") ? PhoneText(line)
                                                       : OneLine(UnescapedText(line));
            if (!value.isEmpty()) {
                QString text;
                text.reserve(label.size() + 32 + value.size());
                text += label;
                AppendTypes(text, line);
                text += u": ";
                text += value;
                extra.append(text);
            }
        } else if (!leftOut.contains(QString::fromLatin1(line.name))) {
            leftOut.append(QString::fromLatin1(line.name));
        }
    }

    cFitting fit;
    QStringList& notes = reading.notes;
    AddressRecord& r = reading.record;
    r.LastName = fit.Field(QStringLiteral("Last name"), last, kAddressWidths[0], notes);
    r.FirstName = fit.Field(QStringLiteral("First name"), first, kAddressWidths[1], notes);
    r.Address1 = fit.Field(QStringLiteral("Address line 1"), OneLine(JoinNonEmpty({address[0], address[1], address[2]}, QStringLiteral(", "))),
                           kAddressWidths[2], notes);
    r.Address2 = fit.Field(QStringLiteral("Address line 2"), OneLine(JoinNonEmpty({address[3], address[6]}, QStringLiteral(", "))),
                           kAddressWidths[3], notes);
    r.State = fit.Field(QStringLiteral("County"), OneLine(address[4]), kAddressWidths[4], notes);
    r.Zip = fit.Field(QStringLiteral("Postcode"), OneLine(address[5]), kAddressWidths[5], notes);
    r.PhoneNumber = fit.Field(QStringLiteral("Phone"), phone, kAddressWidths[6], notes);
    r.AlarmDate = fit.Field(QStringLiteral("Alarm date"), alarm, kAddressWidths[8], notes);
    const int room = kAddressWidths[7];
    r.Comments = fit.Field(QStringLiteral("Notes"), note, room, notes);
    if (!extra.isEmpty()) {
        // The lines go on it in place: room for them, as near as their length tells, is made once.
        qsizetype most = r.Comments.size();
        for (const QString& line : extra)
            most += 2 + line.size();
        r.Comments.reserve(std::min<qsizetype>(most, room));
    }
    for (const QString& line : extra) {
        const QString fitted = fit.Fit(OneLine(line));
        const qsizetype need = (r.Comments.isEmpty() ? 0 : 2) + fitted.size();
        if (r.Comments.size() + need > room) {
            notes.append(QStringLiteral("no room in the notes for \"%1\"").arg(Abbreviated(fitted)));
            continue;
        }
        if (!r.Comments.isEmpty())
            r.Comments += QStringLiteral("\r\n");
        r.Comments += fitted;
    }
    if (!leftOut.isEmpty())
        notes.append(QStringLiteral("left out: %1").arg(leftOut.join(QStringLiteral(", "))));
    fit.Name(notes);
    return reading;
}

bool IsCardLine(const LogicalLine& line, QByteArrayView word)
{
    const QByteArrayView text = line.text.trimmed();
    // Most lines are told apart by their first letter, before any comparison of words.
    if (text.size() < word.size() + 6 || (text[0] | 0x20) != (word[0] | 0x20) ||
        text.first(word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const QByteArrayView rest = text.sliced(word.size()).trimmed();
    return rest.compare(":VCARD", Qt::CaseInsensitive) == 0;
}

// The bytes in UTF-8: a UTF-16 file (with its byte-order mark) is turned into UTF-8, kept in
// `converted`; a UTF-8 mark is passed over.
QByteArrayView AsUtf8(QByteArrayView bytes, QByteArray& converted)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        converted = QString(utf16.decode(bytes.sliced(2))).toUtf8();
        return converted;
    }
    return bytes;
}
} // namespace

QStringList ReadVCards(QByteArrayView bytes, const std::function<void(const VCardReading&)>& take)
{
    QStringList problems;
    CardLines card;
    bool inCard = false;
    int index = 0;
    int outside = 0;
    auto finish = [&] {
        take(MakeReading(++index, card));
        card.lines.clear();
        card.notes.clear();
        card.kept.clear();
        inCard = false;
    };
    QByteArray converted;
    cLogicalLines lines(AsUtf8(bytes, converted));
    for (LogicalLine line; lines.Next(line);) {
        if (IsCardLine(line, "BEGIN")) {
            if (inCard) {
                card.notes.append(QStringLiteral("the card has no END: it ends where the next card begins"));
                finish();
            }
            inCard = true;
        } else if (IsCardLine(line, "END")) {
            if (inCard)
                finish();
            else
                ++outside;
        } else if (!inCard) {
            ++outside;
        } else if (!ParseLine(line, card.lines.emplace_back(), card.kept)) {
            card.lines.removeLast();
            card.notes.append(QStringLiteral("line %1 could not be read: \"%2\"")
                                  .arg(line.number)
                                  .arg(OneLine(DecodeText(line.text.first(std::min<qsizetype>(line.text.size(), 40)), {}))));
        }
    }
    if (inCard) {
        card.notes.append(QStringLiteral("the card has no END: it ends with the file"));
        finish();
    }
    if (outside > 0)
        problems.append(QStringLiteral("%1 line(s) outside any card were ignored").arg(outside));
    return problems;
}

VCardFileReading ReadVCards(QByteArrayView bytes)
{
    VCardFileReading file;
    file.problems = ReadVCards(bytes, [&](const VCardReading& card) { file.cards.append(card); });
    return file;
}

// ---- writing -----------------------------------------------------------------------------------

namespace {
// A byte of the code page in UTF-8: one to three bytes.
struct Utf8Char {
    quint8 size;
    char bytes[3];
};

const std::array<Utf8Char, 256>& Utf8OfByte()
{
    static const std::array<Utf8Char, 256> table = [] {
        std::array<Utf8Char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray utf8 = FromCp1252(QByteArrayView(&byte, 1)).toUtf8();
            Q_ASSERT(utf8.size() >= 1 && utf8.size() <= 3);
            t[size_t(b)].size = quint8(utf8.size());
            std::memcpy(t[size_t(b)].bytes, utf8.constData(), size_t(utf8.size()));
        }
        return t;
    }();
    return table;
}

// Where the field's text ends: before the blanks (or zero bytes) that pad it.
qsizetype TextEnd(QByteArrayView field)
{
    qsizetype end = field.size();
    // Most of a field is padding (most of all the notes): it is passed 64 bytes at a time, then
    // whole words of blanks, then bytes.
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' ');
    auto blank16 = [&](qsizetype at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data() + at)), blanks);
    };
    while (end >= 64) {
        const __m128i all = _mm_and_si128(_mm_and_si128(blank16(end - 64), blank16(end - 48)),
                                          _mm_and_si128(blank16(end - 32), blank16(end - 16)));
        if (_mm_movemask_epi8(all) != 0xFFFF)
            break;
        end -= 64;
    }
#endif
    constexpr quint64 kBlanks = 0x2020202020202020ull;
    while (end >= 8) {
        quint64 word;
        std::memcpy(&word, field.data() + end - 8, 8);
        if (word != kBlanks)
            break;
        end -= 8;
    }
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0'))
        --end;
    return end;
}

// Bytes that are written as they are: printable ASCII but the three a text value escapes.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[size_t(c)] = c != '\\' && c != ',' && c != ';';
    return plain;
}();

// The most octets a line holds, the blank that starts a folded one included.
constexpr int kLineOctets = 75;

// Content lines written straight into place, folded as they are written: no line is longer than
// 75 octets, each further line starts with a blank, and a character of several bytes is never
// split (a line takes as many whole characters as fit). The caller makes room for what it writes.
class cLineWriter {
public:
    explicit cLineWriter(char* to) : to_(to) {}
    char* end() const { return to_; }

    // A new line, with its name and colon.
    void Begin(QByteArrayView name)
    {
        column_ = 0;
        Plain(name.data(), name.size());
    }
    // A character of the value's own syntax (a separator), written as it is.
    void Mark(char c)
    {
        Fold(1);
        *to_++ = c;
        ++column_;
    }
    // A field's text in UTF-8 and escaped as a text value: backslash, comma and semicolon behind a
    // backslash, each line break (CR LF, or a lone CR or LF) as \n; zero bytes are left out.
    void Text(QByteArrayView text)
    {
        const auto& utf8 = Utf8OfByte();
        const char* at = text.data();
        const char* const end = at + text.size();
        while (at < end) {
            const char* run = at;
            while (run < end && kPlain[static_cast<unsigned char>(*run)])
                ++run;
            Plain(at, run - at);
            if (run == end)
                break;
            at = run + 1;
            switch (const char c = *run) {
            case '\0':
                break;
            case '\\':
            case ',':
            case ';':
                Mark('\\');
                Mark(c);
                break;
            case '\r':
                if (at < end && *at == '\n')
                    ++at;
                [[fallthrough]];
            case '\n':
                Mark('\\');
                Mark('n');
                break;
            default: {
                const Utf8Char& character = utf8[static_cast<unsigned char>(c)];
                Fold(character.size);
                std::memcpy(to_, character.bytes, sizeof character.bytes); // the bytes after it are written over
                to_ += character.size;
                column_ += character.size;
            }
            }
        }
    }
    void End()
    {
        std::memcpy(to_, "\r\n", 2);
        to_ += 2;
    }

private:
    // Bytes that are each a character of their own, as many on each line as fit.
    void Plain(const char* from, qsizetype size)
    {
        while (size > 0) {
            Fold(1);
            const qsizetype fits = std::min<qsizetype>(size, kLineOctets - column_);
            std::memcpy(to_, from, size_t(fits));
            to_ += fits;
            from += fits;
            size -= fits;
            column_ += int(fits);
        }
    }
    // Folds the line when a character of `size` octets does not fit on it.
    void Fold(int size)
    {
        if (column_ + size <= kLineOctets)
            return;
        std::memcpy(to_, "\r\n ", 3);
        to_ += 3;
        column_ = 1;
    }

    char* to_;
    int column_ = 0;
};

// The most octets a card takes: each byte of a record gives no more than three (a character of
// the code page in UTF-8, an escape, a line break's \n), the names are written twice, and a fold
// adds three for every 74. Twice three times the record, with room for the lines' names, holds it.
constexpr qsizetype kMostCard = 2 * 3 * qsizetype(kAddressRecordLength) + 1024;

constexpr char kCardHead[] = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:";
constexpr qsizetype kUidText = 36;
constexpr char kCardEnd[] = "END:VCARD\r\n";

// Any fixed name space serves: it only keeps our UIDs apart from other programs' name-based ones.
const QUuid kUidSpace = QUuid::fromString(u"6b1d3f0e-52a4-4c1e-9a57-1c0f7e553a21");

// The name-based UID (RFC 4122 version 5, as QUuid::createUuidV5 makes it) from the SHA-1 of our
// name space and the name, in its text form without braces, at `to`.
void WriteUid(char* to, const cSha1::Digest& digest)
{
    std::array<unsigned char, 16> uid;
    std::memcpy(uid.data(), digest.data(), uid.size());
    uid[6] = static_cast<unsigned char>((uid[6] & 0x0F) | 0x50); // version 5
    uid[8] = static_cast<unsigned char>((uid[8] & 0x3F) | 0x80); // the RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < uid.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *to++ = '-';
        *to++ = kHex[uid[i] >> 4];
        *to++ = kHex[uid[i] & 0x0F];
    }
}

struct FieldAt {
    int offset;
    int width;
};

FieldAt Field(int index)
{
    int offset = 0;
    for (int i = 0; i < index; ++i)
        offset += kAddressWidths[i];
    return {offset, kAddressWidths[index]};
}

// The SHA-1 of the name a card's UID is made from: our name space, the card's lines, and "#n" for
// the n-th card equal to one before it.
cSha1::Digest NameHash(cSha1& hash, QByteArrayView lines, int before)
{
    static const QByteArray space = kUidSpace.toRfc4122();
    hash.Add(space);
    hash.Add(lines);
    if (before > 0) {
        hash.Add("#");
        hash.Add(QByteArray::number(before));
    }
    return hash.Finish();
}

// Writes the card of one record at `card`, which has room for kMostCard octets, with the UID of
// a card no card before it equals; returns where its parts lie, from `card` on.
VCardRun::Card WriteCard(QByteArrayView record, char* const card, cSha1& hash)
{
    static const std::array<FieldAt, 9> fields = [] {
        std::array<FieldAt, 9> f;
        for (int i = 0; i < 9; ++i)
            f[size_t(i)] = Field(i);
        return f;
    }();
    enum { Last, First, Address1, Address2, State, Zip, Phone, Comments, Alarm };
    // Each field's text, without the blanks that pad it.
    std::array<QByteArrayView, 9> text;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QByteArrayView field = record.sliced(fields[i].offset, fields[i].width);
        text[i] = field.first(TextEnd(field));
    }

    std::memcpy(card, kCardHead, sizeof kCardHead - 1);
    char* const uid = card + sizeof kCardHead - 1;
    std::memcpy(uid + kUidText, "\r\n", 2);
    char* const body = uid + kUidText + 2;

    cLineWriter line(body);
    line.Begin("FN:");
    line.Text(text[First]);
    if (!text[First].isEmpty() && !text[Last].isEmpty())
        line.Mark(' ');
    line.Text(text[Last]);
    line.End();
    line.Begin("N:");
    line.Text(text[Last]);
    line.Mark(';');
    line.Text(text[First]);
    for (int i = 0; i < 3; ++i)
        line.Mark(';');
    line.End();
    if (!text[Address1].isEmpty() || !text[Address2].isEmpty() || !text[State].isEmpty() || !text[Zip].isEmpty()) {
        line.Begin("ADR:");
        line.Mark(';');
        line.Mark(';');
        for (int i : {Address1, Address2, State, Zip}) {
            line.Text(text[size_t(i)]);
            line.Mark(';');
        }
        line.End();
    }
    for (auto [i, name] : {std::pair{int(Phone), "TEL:"}, {int(Comments), "NOTE:"}, {int(Alarm), "X-TOLVA-ALARM-DATE:"}}) {
        if (text[size_t(i)].isEmpty())
            continue;
        line.Begin(name);
        line.Text(text[size_t(i)]);
        line.End();
    }
    const QByteArrayView lines(body, line.end() - body);
    std::memcpy(line.end(), kCardEnd, sizeof kCardEnd - 1);
    const qsizetype size = line.end() + sizeof kCardEnd - 1 - card;
    Q_ASSERT(size <= kMostCard);

    // The UID comes from the card's own lines, so the same book always gives the same UIDs.
    const cSha1::Digest digest = NameHash(hash, lines, 0);
    WriteUid(uid, digest);
    return {uid - card, body - card, lines.size(), digest};
}
} // namespace

void WriteVCardRun(QByteArrayView records, VCardRun& run, cSha1& hash)
{
    run.cards.resize(0);
    run.index.clear();
    for (qsizetype at = 0; at + kAddressRecordLength <= records.size(); at += kAddressRecordLength) {
        // Room for a card of any record is made ahead, by doubling the array where it lies: the
        // system moves its pages, so that the cards are not copied into fresh memory again and
        // again as they grow.
        const qsizetype start = run.cards.size();
        if (run.cards.capacity() - start < kMostCard)
            run.cards.reserve(std::max(2 * run.cards.capacity(), 16 * kMostCard));
        run.cards.resize(start + kMostCard);
        VCardRun::Card card = WriteCard(records.sliced(at, kAddressRecordLength), run.cards.data() + start, hash);
        card.uid += start;
        card.lines += start;
        run.cards.resize(card.lines + card.size + qsizetype(sizeof kCardEnd) - 1); // the card ends after its lines
        run.index.push_back(card);
    }
}

void cVCardUids::Number(VCardRun& run)
{
    for (const VCardRun::Card& card : run.index) {
        int& before = seen_[{card.digest}];
        if (before > 0)
            WriteUid(run.cards.data() + card.uid, NameHash(hash_, QByteArrayView(run.cards).sliced(card.lines, card.size), before));
        ++before;
    }
}

QByteArray WriteVCards(QByteArrayView records)
{
    VCardRun run;
    cSha1 hash;
    WriteVCardRun(records, run, hash);
    cVCardUids().Number(run);
    return run.cards;
}
