#pragma once
// The address book's small pictures, drawn rather than loaded, so that no missing file can take
// them away: a closed notepad (opens the notes page), an open one (closes it) and an address card.

#include <QPixmap>

QPixmap ClosedNotepadPicture();
QPixmap OpenNotepadPicture();
QPixmap AddressCardPicture();
