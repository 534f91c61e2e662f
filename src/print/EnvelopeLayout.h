#pragma once
// The arithmetic of the envelope print window, apart from its widgets: which lines each layout
// command writes, and where the picture goes when it is shrunk or dropped. Positions and sizes
// are in twips.

#include "addressbook/AddressRecord.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// The layout commands of the Bold, Font and Align menus.
enum class LayoutCommand { Font8, Font10, Font12, Font14, Font18, Font24, BoldText, NormalText, Left, MoreLeft, Down, Default };

// What one command does: the font change it makes, if any, and the runs of blanks that place the
// address. Blanks rather than coordinates, so every line moves with the font size in force.
struct EnvelopeLayout {
    std::optional<double> fontSize;
    std::optional<bool> bold;
    int leadingLines = 0;  // lines of blanks only, above the address
    int leadingBlanks = 0; // blanks on each of those lines
    int indent = 0;        // blanks before every address line
    int step = 0;          // blanks that make each address line stand further right
    int postcodeSteps = 5; // steps before the postcode
};

// An address is written in one of two staircases, which differ only in the postcode's place:
// - the envelope's, of the layout commands below: the postcode five steps in, clear of the
//   county or state above it;
// - the record's, of the address book's Print and of its moves while the print window shows:
//   two lines of ten blanks, ten blanks before every line, each line two blanks further right,
//   the postcode four steps in, one step after the state.
EnvelopeLayout LayoutOf(LayoutCommand command);
EnvelopeLayout RecordLayout();

// The lines a layout writes, from the top: the leading lines, then name, first and second
// address line, county or state at one, one, two and three steps, and the postcode.
QStringList AddressLines(const EnvelopeLayout& layout, const AddressTexts& address);

// The picture shrunk to a third of its width and half its height; its top left corner stays.
QRect ShrinkImage(const QRect& image);

// Where the picture's top left corner goes when it is dropped at `drop` after being grabbed at
// `grab` (the mouse position within the picture), so the grabbed spot stays under the mouse.
QPoint DropPlace(QPoint drop, QPoint grab);
