/*
 * Converts between a list of strings and a fixed-width single-byte record, with the field widths
 * giving both the layout and the total length. Encoding blanks the whole record, then writes each
 * field's text, cut to its width, at its offset. Decoding slices the bytes by the same widths.
 */
#include "RecordEncoding.h"

#include "Codepage.h"

#include <QVarLengthArray>
#include <cstring>

QByteArray EncodeRecord(const QStringList& fields, FieldWidths widths)
{
    QByteArray out(RecordLength(widths), Qt::Uninitialized);
    const QVarLengthArray<QStringView, 16> views(fields.begin(), fields.end());
    EncodeRecord(views, widths, out.data());
    return out;
}

void EncodeRecord(std::span<const QStringView> fields, FieldWidths widths, char* out)
{
    // Blanks throughout, each field's text over the start of its place.
    std::memset(out, ' ', size_t(RecordLength(widths)));
    for (size_t i = 0; i < widths.size(); ++i) {
        // Fields beyond the widths are ignored and missing ones stay blank: widths {3, 5} with the
        // single field "abcd" give "abc" and five blanks, 8 bytes.
        if (i < fields.size())
            ToCp1252(fields[i].left(widths[i]), out);
        out += widths[i];
    }
}

QStringList DecodeRecord(const QByteArray& bytes, FieldWidths widths)
{
    QStringList fields;
    fields.reserve(qsizetype(widths.size()));
    qsizetype at = 0;
    for (int width : widths) {
        QByteArray field = bytes.mid(at, width);
        // A slice past the buffer's end comes back short, so such a field decodes shorter rather
        // than padded.
        field.replace('\0', QByteArray());
        fields.append(FromCp1252(field));
        at += width;
    }
    return fields;
}

int RecordLength(FieldWidths widths)
{
    int total = 0;
    for (int w : widths)
        total += w;
    return total;
}
