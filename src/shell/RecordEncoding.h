#pragma once
// The bytes of a fixed record: a run of blank-padded single-byte text fields in the code page, with
// no separators. Record n of a data file lies at byte (n - 1) x L (see RecordFile.h).

#include <QByteArray>
#include <QStringList>
#include <QStringView>
#include <span>

// The widths of a record's fields, in order; they add up to the record length.
using FieldWidths = std::span<const int>;

// The record's bytes: each field cut to its width or padded with blanks, in the code page.
QByteArray EncodeRecord(const QStringList& fields, FieldWidths widths);
// The same into `out`, which has room for the record's bytes: a record made again and again needs
// no new memory for each.
void EncodeRecord(std::span<const QStringView> fields, FieldWidths widths, char* out);
// The record's fields as stored (zero bytes dropped, blanks kept); a short buffer reads as if
// padded with zero bytes.
QStringList DecodeRecord(const QByteArray& bytes, FieldWidths widths);
int RecordLength(FieldWidths widths);
