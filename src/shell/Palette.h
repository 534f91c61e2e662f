#pragma once
// Colours are kept as the 24-bit values the windows are laid out with: blue, green, red from the
// high byte down, so 0x0000FF is red.

#include <QColor>
#include <cstdint>

using Bgr = std::uint32_t;

inline QColor ToQColor(Bgr value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

// The 16-colour palette, index 0 (black) to 15 (bright white); other indexes give black.
constexpr Bgr PaletteColour(int index)
{
    constexpr Bgr palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return index >= 0 && index < 16 ? palette[index] : 0x000000;
}
