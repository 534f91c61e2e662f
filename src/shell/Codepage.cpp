#include "Codepage.h"

#include <algorithm>
#include <array>

namespace {
// Bytes 0x80 to 0x9F of the code page. The five bytes it leaves undefined stand for the C1
// controls of the same value, so that every byte survives a read and a write. (Qt's ICU-backed
// converter would do the same, but trips AddressSanitizer in the Qt of Debian 12.)
constexpr char16_t kUpperHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The bytes 0x80 to 0x9F by their characters, which all lie below U+2123; zero for the other
// characters below it.
constexpr char16_t kTableEnd = 0x2123;
constexpr std::array<unsigned char, kTableEnd> kUpperHalfBytes = [] {
    std::array<unsigned char, kTableEnd> bytes{};
    for (int i = 0; i < 32; ++i)
        bytes[kUpperHalf[i]] = static_cast<unsigned char>(0x80 + i);
    return bytes;
}();

// The byte of the character; -1 when the code page has none.
int ByteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    return u < kTableEnd && kUpperHalfBytes[u] != 0 ? kUpperHalfBytes[u] : -1;
}
} // namespace

bool Cp1252Holds(QChar c)
{
    return ByteOf(c.unicode()) >= 0;
}

bool Cp1252Holds(const QString& text)
{
    // Most text is ASCII, which a quick look over all of it shows.
    char16_t all = 0;
    for (QChar c : text)
        all |= c.unicode();
    return all < 0x80 || std::all_of(text.begin(), text.end(), [](QChar c) { return ByteOf(c.unicode()) >= 0; });
}

QString Cp1252Only(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (Cp1252Holds(c))
            kept.append(c);
    return kept;
}

QByteArray ToCp1252(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    ToCp1252(text, out.data());
    return out;
}

void ToCp1252(QStringView text, char* out)
{
    // Most text is ASCII: it goes sixteen characters at a time while they are, in loops the
    // compiler turns into a few vector instructions.
    const char16_t* from = text.utf16();
    const char16_t* const end = from + text.size();
    constexpr int kRun = 16;
    while (end - from >= kRun) {
        char16_t all = 0;
        for (int k = 0; k < kRun; ++k)
            all |= from[k];
        if (all >= 0x80)
            break;
        for (int k = 0; k < kRun; ++k)
            out[k] = char(from[k]);
        from += kRun;
        out += kRun;
    }
    for (; from < end; ++from) {
        const char16_t u = *from;
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        const int byte = ByteOf(u);
        *out++ = byte >= 0 ? char(byte) : '?';
    }
}

QString FromCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? kUpperHalf[byte - 0x80] : char16_t(byte));
    }
    return text;
}
