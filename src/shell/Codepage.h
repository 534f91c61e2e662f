#pragma once
// The data files hold one byte a character in the Windows Western code page (1252). These are the
// only places where text crosses that boundary.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// True when the code page has a byte for the character.
bool Cp1252Holds(QChar c);
// True when every character of the text has a byte in the code page.
bool Cp1252Holds(const QString& text);
// The text with every character the code page cannot hold removed.
QString Cp1252Only(const QString& text);
// The bytes of a text; characters the code page cannot hold become "?" (callers keep such text
// out of the boxes in the first place, see RestrictToCp1252).
QByteArray ToCp1252(const QString& text);
// The same into `out`, which has room for a byte for each of the text's UTF-16 units.
void ToCp1252(QStringView text, char* out);
// The text of bytes; every byte has a character, so any bytes round-trip.
QString FromCp1252(QByteArrayView bytes);
