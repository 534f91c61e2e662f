/*
 * Pins the envelope layout table and the pure helpers behind the print window. LayoutOf maps each
 * layout command to a font change and staircase spacing, and AddressLines turns those numbers and
 * six address texts into the lines that are written. ShrinkImage and DropPlace compute the
 * picture's rectangle and its drop position. Expected lines are built from runs of blanks, so each
 * indent reads as a count.
 */
#include "print/EnvelopeLayout.h"

#include <gtest/gtest.h>

namespace {
// A run of count blanks, so expected indents can be written as numbers.
QString B(int count) { return QString(count, QLatin1Char(' ')); }

const AddressTexts kAddress{QStringLiteral("Ada"),        QStringLiteral("Lovelace"), QStringLiteral("12 Analytical Way"),
                            QStringLiteral("Marylebone"), QStringLiteral("London"),   QStringLiteral("NW1 6XE")};
} // namespace

// With leadingLines 3 of 10 blanks, indent 10 and step 2, the name line is the indent, the first
// name, one step of blanks and the last name. Address lines then move one step each (12, 14, 16),
// and the postcode skips a step to 10 + 5 × 2 = 20.
TEST(EnvelopeLayout, FontEightWritesTheStaircaseWithThePostcodeFiveStepsIn)
{
    const QStringList expected{B(10),
                               B(10),
                               B(10),
                               B(10) + "Ada" + B(2) + "Lovelace",
                               B(12) + "12 Analytical Way",
                               B(14) + "Marylebone",
                               B(16) + "London",
                               B(20) + "NW1 6XE"};
    EXPECT_EQ(AddressLines(LayoutOf(LayoutCommand::Font8), kAddress), expected);
}

TEST(EnvelopeLayout, EveryCommandHasItsRowOfTheTable)
{
    // An empty size or weight means the command is expected to leave that part of the font alone.
    const struct {
        LayoutCommand command;
        std::optional<double> size;
        std::optional<bool> bold;
        int leadingLines, leadingBlanks, indent, step;
    } rows[] = {
        {LayoutCommand::Font8, 8, {}, 3, 10, 10, 2},       {LayoutCommand::Font10, 10, {}, 3, 10, 10, 2},
        {LayoutCommand::Font12, 12, {}, 3, 10, 10, 2},     {LayoutCommand::Font14, 14, {}, 3, 10, 10, 2},
        {LayoutCommand::Font18, 18, {}, 2, 5, 5, 1},       {LayoutCommand::Font24, 24, {}, 1, 3, 0, 2},
        {LayoutCommand::BoldText, {}, true, 3, 10, 10, 2}, {LayoutCommand::NormalText, {}, false, 3, 10, 10, 2},
        {LayoutCommand::Left, {}, {}, 2, 20, 20, 2},       {LayoutCommand::MoreLeft, {}, {}, 2, 25, 25, 2},
        {LayoutCommand::Down, {}, {}, 2, 10, 10, 5},       {LayoutCommand::Default, {}, {}, 1, 1, 1, 1},
    };
    // Each field of the layout is compared on its own, so a failure names the exact column and,
    // through the trace, the command.
    for (const auto& row : rows) {
        const EnvelopeLayout layout = LayoutOf(row.command);
        SCOPED_TRACE(int(row.command));
        EXPECT_EQ(layout.fontSize, row.size);
        EXPECT_EQ(layout.bold, row.bold);
        EXPECT_EQ(layout.leadingLines, row.leadingLines);
        EXPECT_EQ(layout.leadingBlanks, row.leadingBlanks);
        EXPECT_EQ(layout.indent, row.indent);
        EXPECT_EQ(layout.step, row.step);
    }
}

// Font=24 has indent 0, so the name starts at column 0, while its single leading line still holds
// 3 blanks.
TEST(EnvelopeLayout, LinesOfTheOtherPlacements)
{
    // Font=24: the address lines start at the left edge.
    EXPECT_EQ(AddressLines(LayoutOf(LayoutCommand::Font24), kAddress),
              (QStringList{B(3), "Ada" + B(2) + "Lovelace", B(2) + "12 Analytical Way", B(4) + "Marylebone",
                           B(6) + "London", B(10) + "NW1 6XE"}));
    // Down: the steeper staircase puts the postcode 25 blanks beyond the indent.
    EXPECT_EQ(AddressLines(LayoutOf(LayoutCommand::Down), kAddress),
              (QStringList{B(10), B(10), B(10) + "Ada" + B(5) + "Lovelace", B(15) + "12 Analytical Way",
                           B(20) + "Marylebone", B(25) + "London", B(35) + "NW1 6XE"}));
    // Default: one blank everywhere.
    EXPECT_EQ(AddressLines(LayoutOf(LayoutCommand::Default), kAddress),
              (QStringList{B(1), B(1) + "Ada" + B(1) + "Lovelace", B(2) + "12 Analytical Way", B(3) + "Marylebone",
                           B(4) + "London", B(6) + "NW1 6XE"}));
}

// With empty texts the name line is still the indent plus one step: 25 + 2 = 27 blanks.
TEST(EnvelopeLayout, EmptyBoxesStillGiveTheWholeStaircase)
{
    EXPECT_EQ(AddressLines(LayoutOf(LayoutCommand::MoreLeft), AddressTexts{}),
              (QStringList{B(25), B(25), B(25) + B(2), B(27), B(29), B(31), B(35)}));
}

// Under Font=18 there are two leading lines, so lines[2] is the name line and lines[6] is the
// postcode at 5 + 5 × 1 = 10.
TEST(EnvelopeLayout, TextsAreWrittenAsTheyStand)
{
    const AddressTexts padded{QStringLiteral(" Ada "), QStringLiteral("Lovelace  "), {}, {}, {}, QStringLiteral(" NW1")};
    const QStringList lines = AddressLines(LayoutOf(LayoutCommand::Font18), padded);
    EXPECT_EQ(lines[2], B(5) + " Ada " + B(1) + "Lovelace  ");
    EXPECT_EQ(lines[6], B(10) + " NW1");
}

// The height halves rounding up (3135 → 1568, 1 → 1) and the width takes a third rounding down
// (2245 → 748, 1 → 0). x and y are kept, even when negative.
TEST(EnvelopeImage, ShrinkKeepsTheTopLeftCorner)
{
    const struct {
        QRect before, after;
    } cases[] = {
        {{0, 0, 6735, 3135}, {0, 0, 2245, 1568}},     // the first shrink of the full-size image
        {{0, 0, 2245, 1568}, {0, 0, 748, 784}},       // and the second
        {{-300, 450, 900, 600}, {-300, 450, 300, 300}}, // dragged partly beyond the edge
        {{10, 20, 1, 1}, {10, 20, 0, 1}},             // too small to shrink further
        {{10, 20, 0, 0}, {10, 20, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShrinkImage(c.before), c.after) << c.before.width() << "x" << c.before.height();
}

// The grab offset is taken from the drop point: 3000 − 300 = 2700 and 1500 − 150 = 1350. The
// result may be negative.
TEST(EnvelopeImage, DropKeepsTheGrabbedSpotUnderTheMouse)
{
    EXPECT_EQ(DropPlace({3000, 1500}, {300, 150}), QPoint(2700, 1350));
    EXPECT_EQ(DropPlace({0, 0}, {300, 150}), QPoint(-300, -150)); // partly beyond the top left edge
    EXPECT_EQ(DropPlace({6720, 3120}, {0, 0}), QPoint(6720, 3120));
}
