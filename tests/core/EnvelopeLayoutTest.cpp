/*
 * Pins how each envelope layout command sets the font and places a six-box address as lines of
 * text. LayoutOf turns a command into an EnvelopeLayout, and AddressLines writes that layout as
 * blank lines above a staircase that moves each later box further right. The two name boxes share
 * one line and each other box takes its own, so the address always fills the last five lines. The
 * number of blank lines above it depends on the command. The record layout, the shrinking of a
 * placed image and where a dragged image lands are checked as plain functions of their inputs too.
 */
#include "print/EnvelopeLayout.h"

#include <gtest/gtest.h>

namespace {
// Gives count blanks, so each expected indent below reads as a number.
QString B(int count) { return QString(count, QLatin1Char(' ')); }

// The first two boxes go on one line with a gap between them; each of the other four boxes gets a
// line of its own.
const AddressTexts kAddress{QStringLiteral("Ada"),        QStringLiteral("Lovelace"), QStringLiteral("12 Analytical Way"),
                            QStringLiteral("Marylebone"), QStringLiteral("London"),   QStringLiteral("NW1 6XE")};
} // namespace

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

TEST(EnvelopeLayout, EveryCommandSetsItsFontAndPlacesTheAddress)
{
    // What each command writes: its font change, how many lines, the blanks of the lines above the
    // address, and where the name, the first address line and the postcode start.
    using C = LayoutCommand;
    // An empty size or bold means the layout carries no value for that setting.
    const struct {
        C command;
        std::optional<double> size;
        std::optional<bool> bold;
        int lines, above, name, address1, postcode;
    } cases[] = {
        {C::Font8, 8, {}, 8, 10, 10, 12, 20},       {C::Font10, 10, {}, 8, 10, 10, 12, 20},
        {C::Font12, 12, {}, 8, 10, 10, 12, 20},     {C::Font14, 14, {}, 8, 10, 10, 12, 20},
        {C::Font18, 18, {}, 7, 5, 5, 6, 10},        {C::Font24, 24, {}, 6, 3, 0, 2, 10},
        {C::BoldText, {}, true, 8, 10, 10, 12, 20}, {C::NormalText, {}, false, 8, 10, 10, 12, 20},
        {C::Left, {}, {}, 7, 20, 20, 22, 30},       {C::MoreLeft, {}, {}, 7, 25, 25, 27, 35},
        {C::Down, {}, {}, 7, 10, 10, 15, 35},       {C::Default, {}, {}, 6, 1, 1, 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.command));
        const EnvelopeLayout layout = LayoutOf(c.command);
        EXPECT_EQ(layout.fontSize, c.size);
        EXPECT_EQ(layout.bold, c.bold);
        const QStringList lines = AddressLines(layout, kAddress);
        ASSERT_EQ(lines.size(), c.lines);
        // Everything before index first is a blank line, because the address takes the last five;
        // for Font24 that is 6 - 5 = 1 line of 3 blanks.
        const qsizetype first = lines.size() - 5;
        for (qsizetype i = 0; i < first; ++i)
            EXPECT_EQ(lines[i], B(c.above)) << i;
        // Only the start is checked because the gap between the two names differs by command: 2
        // blanks for Font8, 5 for Down, 1 for Default.
        EXPECT_TRUE(lines[first].startsWith(B(c.name) + "Ada")) << lines[first].toStdString();
        EXPECT_EQ(lines[first + 1], B(c.address1) + "12 Analytical Way");
        EXPECT_EQ(lines.last(), B(c.postcode) + "NW1 6XE");
    }
}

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

TEST(EnvelopeLayout, EmptyBoxesStillGiveTheWholeStaircase)
{
    // With every box empty the line count stays at 7, and the name line still holds the indent
    // plus the 2-blank gap, 25 + 2 = 27 blanks.
    EXPECT_EQ(AddressLines(LayoutOf(LayoutCommand::MoreLeft), AddressTexts{}),
              (QStringList{B(25), B(25), B(25) + B(2), B(27), B(29), B(31), B(35)}));
}

TEST(EnvelopeLayout, TextsAreWrittenAsTheyStand)
{
    // Blanks inside the boxes are kept as typed, and the empty middle boxes still take their
    // lines.
    const AddressTexts padded{QStringLiteral(" Ada "), QStringLiteral("Lovelace  "), {}, {}, {}, QStringLiteral(" NW1")};
    const QStringList lines = AddressLines(LayoutOf(LayoutCommand::Font18), padded);
    // Font18 gives 7 lines, so index 2 is the name line, here with a 1-blank gap.
    EXPECT_EQ(lines[2], B(5) + " Ada " + B(1) + "Lovelace  ");
    EXPECT_EQ(lines[6], B(10) + " NW1");
}

TEST(AddressLines, TheRecordsStaircaseHasSevenLinesEachTwoBlanksFurtherRight)
{
    const QStringList lines =
        AddressLines(RecordLayout(), {QStringLiteral("Ann"), QStringLiteral("Lee "), QStringLiteral("1 Road"),
                                      QStringLiteral(" Town"), QStringLiteral("Kent"), QStringLiteral("AB1")});
    // The record staircase puts the name at 10 with a 2-blank gap, then lines at 12, 14, 16 and
    // 18; " Town" keeps its own leading blank, so 15 blanks come before Town.
    EXPECT_EQ(lines, QStringList({"          ", "          ", "          Ann  Lee ", "            1 Road",
                                  "               Town", "                Kent", "                  AB1"}));
    // Empty boxes still give their lines.
    const QStringList empty = AddressLines(RecordLayout(), {});
    ASSERT_EQ(empty.size(), 7);
    // Index 2 is the empty name line: the 10-blank indent plus the 2-blank gap.
    const int blanks[] = {10, 10, 12, 12, 14, 16, 18};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(empty[i], QString(blanks[i], QLatin1Char(' '))) << i;
}

TEST(EnvelopeImage, ShrinkKeepsTheTopLeftCorner)
{
    // The width becomes a third and the height a half, and the corner stays put: 6735 / 3 = 2245,
    // while 3135 / 2 = 1567.5 becomes 1568, and a 1 by 1 image becomes 0 by 1.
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

TEST(EnvelopeImage, DropKeepsTheGrabbedSpotUnderTheMouse)
{
    // The new corner is the mouse point less the spot where the image was grabbed, 3000 - 300 =
    // 2700 and 1500 - 150 = 1350, and nothing holds it inside the edge.
    EXPECT_EQ(DropPlace({3000, 1500}, {300, 150}), QPoint(2700, 1350));
    EXPECT_EQ(DropPlace({0, 0}, {300, 150}), QPoint(-300, -150)); // partly beyond the top left edge
    EXPECT_EQ(DropPlace({6720, 3120}, {0, 0}), QPoint(6720, 3120));
}
