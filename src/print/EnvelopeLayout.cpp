/*
 * Turns each layout command into font changes and blank counts, writes an address as lines of
 * blanks and text from them, and does the picture's shrink and drop arithmetic. Fields a command
 * leaves out keep their defaults: no font size or boldness means no change, and the postcode goes
 * five steps in.
 */
#include "EnvelopeLayout.h"

#include <cmath>

EnvelopeLayout LayoutOf(LayoutCommand command)
{
    switch (command) {
    // The four smaller sizes share one placement; 18 points uses fewer blanks, and 24 points uses
    // no indent, so larger text still fits.
    case LayoutCommand::Font8: return {.fontSize = 8, .leadingLines = 3, .leadingBlanks = 10, .indent = 10, .step = 2};
    case LayoutCommand::Font10: return {.fontSize = 10, .leadingLines = 3, .leadingBlanks = 10, .indent = 10, .step = 2};
    case LayoutCommand::Font12: return {.fontSize = 12, .leadingLines = 3, .leadingBlanks = 10, .indent = 10, .step = 2};
    case LayoutCommand::Font14: return {.fontSize = 14, .leadingLines = 3, .leadingBlanks = 10, .indent = 10, .step = 2};
    case LayoutCommand::Font18: return {.fontSize = 18, .leadingLines = 2, .leadingBlanks = 5, .indent = 5, .step = 1};
    case LayoutCommand::Font24: return {.fontSize = 24, .leadingLines = 1, .leadingBlanks = 3, .indent = 0, .step = 2};
    // The bold commands leave fontSize empty, so the size in force stays.
    case LayoutCommand::BoldText: return {.bold = true, .leadingLines = 3, .leadingBlanks = 10, .indent = 10, .step = 2};
    case LayoutCommand::NormalText: return {.bold = false, .leadingLines = 3, .leadingBlanks = 10, .indent = 10, .step = 2};
    case LayoutCommand::Left: return {.leadingLines = 2, .leadingBlanks = 20, .indent = 20, .step = 2};
    case LayoutCommand::MoreLeft: return {.leadingLines = 2, .leadingBlanks = 25, .indent = 25, .step = 2};
    case LayoutCommand::Down: return {.leadingLines = 2, .leadingBlanks = 10, .indent = 10, .step = 5};
    case LayoutCommand::Default: return {.leadingLines = 1, .leadingBlanks = 1, .indent = 1, .step = 1};
    }
    // A value outside the enum gives no leading lines, no indent and step 0.
    return {};
}

EnvelopeLayout RecordLayout()
{
    return {.leadingLines = 2, .leadingBlanks = 10, .indent = 10, .step = 2, .postcodeSteps = 4};
}

QStringList AddressLines(const EnvelopeLayout& layout, const AddressTexts& address)
{
    // A negative count gives no blanks rather than failing.
    const auto blanks = [](int count) { return QString(std::max(0, count), QLatin1Char(' ')); };
    const QString indent = blanks(layout.indent);
    const auto stepped = [&](int steps) { return indent + blanks(steps * layout.step); };

    QStringList lines;
    for (int i = 0; i < layout.leadingLines; ++i)
        lines.append(blanks(layout.leadingBlanks));
    // For RecordLayout (indent 10, step 2), the name line starts after 10 blanks, the address
    // lines after 12, 14 and 16, and the postcode after 10 + 4 × 2 = 18.
    lines.append(indent + address.firstName + blanks(layout.step) + address.lastName);
    lines.append(stepped(1) + address.address1);
    lines.append(stepped(2) + address.address2);
    lines.append(stepped(3) + address.state);
    lines.append(stepped(layout.postcodeSteps) + address.zip);
    return lines;
}

QRect ShrinkImage(const QRect& image)
{
    // Halves round away from zero: a width of 1000 becomes 333, and a height of 501 becomes 251.
    const auto part = [](int length, int parts) { return int(std::lround(double(length) / parts)); };
    return {image.topLeft(), QSize(part(image.width(), 3), part(image.height(), 2))};
}

// A drop at (3000, 2000) of a picture grabbed at (200, 100) puts its corner at (2800, 1900).
QPoint DropPlace(QPoint drop, QPoint grab) { return drop - grab; }
