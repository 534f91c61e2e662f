// Feeds arbitrary bytes to everything that reads bytes or text from outside the program: the
// number and date readings, the date patterns and the record decoding of the data files.

#include "shell/Codepage.h"
#include "shell/Convert.h"
#include "shell/RecordFile.h"

#include <QLocale>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {
void ReadTexts(const QString& text)
{
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    static const QLocale german(QLocale::German, QLocale::Germany);
    (void)LeadingNumber(text);
    (void)LeadingNumber(text, english);
    (void)LeadingNumber(text, german);
    (void)StrictNumber(text, english);
    (void)StrictNumber(text, german);
    if (const auto date = ReadDate(text))
        (void)FormatDate(*date, QStringLiteral("Short Date"));
    (void)FormatDate(QDateTime(QDate(1997, 7, 5), QTime(15, 5, 7)), text.left(64));
    (void)UpperCase(text);
    (void)TrimBlanks(text);
    (void)SignedText(LeadingNumber(text));
    (void)GeneralText(LeadingNumber(text), german);
}

void DecodeFiles(const QByteArray& bytes)
{
    // The field widths of the data files, as the windows read them.
    static constexpr std::array<int, 9> records{60, 60, 100, 100, 25, 10, 25, 2500, 25};
    static constexpr std::array<int, 2> hidden{25, 5000};
    for (FieldWidths widths : {FieldWidths(records), FieldWidths(hidden)})
        for (const QString& field : DecodeRecord(bytes, widths))
            ReadTexts(field.left(256));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadTexts(FromCp1252(bytes));
    ReadTexts(QString::fromUtf8(bytes));
    DecodeFiles(bytes);
    return 0;
}
