/*
 * Checks three palette entries and that ToQColor reads the lowest byte as red.
 */
#include "shell/Palette.h"

#include <QColor>
#include <gtest/gtest.h>

TEST(Palette, Colours)
{
    EXPECT_EQ(PaletteColour(0), 0x000000u);
    EXPECT_EQ(PaletteColour(15), 0xFFFFFFu);
    EXPECT_EQ(PaletteColour(12), 0x0000FFu);
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
}
