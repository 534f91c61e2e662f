#include "Codepage.h"

namespace {
// Bytes 0x80 to 0x9F of the code page. The five bytes it leaves undefined stand for the C1
// controls of the same value, so that every byte survives a read and a write. (Qt's ICU-backed
// converter would do the same, but trips AddressSanitizer in the Qt of Debian 12.)
constexpr char16_t kUpperHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int UpperHalfByte(char16_t u)
{
    for (int i = 0; i < 32; ++i)
        if (kUpperHalf[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

bool Cp1252Holds(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    return UpperHalfByte(u) >= 0;
}

bool Cp1252Holds(const QString& text)
{
    for (QChar c : text)
        if (!Cp1252Holds(c))
            return false;
    return true;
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
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            out.append(char(u));
        else if (const int byte = UpperHalfByte(u); byte >= 0)
            out.append(char(byte));
        else
            out.append('?');
    }
    return out;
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
