#include "RecordEncoding.h"

#include "Codepage.h"

QByteArray EncodeRecord(const QStringList& fields, FieldWidths widths)
{
    // Blanks throughout, each field's text over the start of its place.
    QByteArray out(RecordLength(widths), ' ');
    qsizetype at = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (qsizetype(i) < fields.size())
            ToCp1252(QStringView(fields[qsizetype(i)]).left(widths[i]), out.data() + at);
        at += widths[i];
    }
    return out;
}

QStringList DecodeRecord(const QByteArray& bytes, FieldWidths widths)
{
    QStringList fields;
    fields.reserve(qsizetype(widths.size()));
    qsizetype at = 0;
    for (int width : widths) {
        QByteArray field = bytes.mid(at, width);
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
