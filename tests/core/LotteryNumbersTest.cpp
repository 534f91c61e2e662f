/*
 * Tests how lottery lines are drawn and shown. LotteryLine lays six numbers into one fixed-width
 * line. DrawSequentialLine draws each column within its own range and reseeds from the line
 * before. DrawSimpleRandomLine reseeds from the clock. ScriptedRandom supplies queued draws and
 * records seeds; SystemRandom is checked for fresh lines and for ranges.
 */
#include "lottery/LotteryNumbers.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <set>

TEST(LotteryLine, SixtyCharactersWithFourBlanksBetweenNumbers)
{
    const QString line = LotteryLine({7, 25, 33, 12, 5, 48});
    // The six numbers and five gaps of four blanks take 10 + 20 = 30 characters; 30 trailing
    // blanks pad the line to 60.
    EXPECT_EQ(line, QStringLiteral("7    25    33    12    5    48") + QString(30, QLatin1Char(' ')));

    const QString longest = LotteryLine({20, 40, 50, 40, 50, 50});
    EXPECT_EQ(longest.size(), kLotteryLineWidth);
    EXPECT_EQ(longest.trimmed(), "20    40    50    40    50    50");
    // The widest numbers give 12 digits plus 20 blanks, 32 characters, still within the width.
    EXPECT_EQ(longest.trimmed().size(), 32);
}

TEST(LotteryDraw, SequentialColumnsSpanTheirRanges)
{
    ScriptedRandom random;
    random.queue({0, 0, 0, 0, 0, 0});
    // A draw of 0 gives each column's low end and 0.99999999 its high end, so the columns span
    // 1-20, 10-40, 30-50, 10-40, 1-50 and 1-50.
    EXPECT_EQ(DrawSequentialLine(random, {}), (LotteryNumbers{1, 10, 30, 10, 1, 1}));
    const double top = 0.99999999;
    random.queue({top, top, top, top, top, top});
    EXPECT_EQ(DrawSequentialLine(random, {}), (LotteryNumbers{20, 40, 50, 40, 50, 50}));
}

TEST(LotteryDraw, SequentialReseedsWithTheBitwiseAndOfTheLineBefore)
{
    ScriptedRandom random;
    DrawSequentialLine(random, {});
    DrawSequentialLine(random, {7, 15, 31, 39, 47, 23}); // 7 & 15 & 31 & 39 & 47 & 23 = 7
    DrawSequentialLine(random, {20, 40, 50, 40, 50, 50}); // 20 & 40 = 0
    EXPECT_EQ(random.seeds, (std::vector<double>{0, 7, 0}));
}

TEST(LotteryDraw, SimpleRandomReseedsFromTheClockAndDrawsOneToFifty)
{
    ScriptedRandom random;
    random.queue({0, 0.5, 0.99999999, 0.02, 0.98, 0.25});
    // Each result is one plus the whole part of draw × 50: 0.5 gives 26, 0.25 gives 13.
    EXPECT_EQ(DrawSimpleRandomLine(random), (LotteryNumbers{1, 26, 50, 2, 50, 13}));
    EXPECT_EQ(random.clockSeeds, 1);
}

TEST(LotteryDraw, TheRealGeneratorGivesNewLinesForTheSameSeed)
{
    // Every sequential click starts from the seed 0: the generator must not restart its sequence.
    SystemRandom random;
    std::set<LotteryNumbers> firstLines;
    for (int click = 0; click < 20; ++click)
        firstLines.insert(DrawSequentialLine(random, {}));
    // Allowing up to four repeats among 20 leaves room for chance, yet fails a generator that
    // restarts at every seed 0.
    EXPECT_GT(firstLines.size(), 15u);

    const int low[6] = {1, 10, 30, 10, 1, 1};
    const int high[6] = {20, 40, 50, 40, 50, 50};
    LotteryNumbers line{};
    for (int i = 0; i < 2000; ++i) {
        // Feeding each line back in reseeds with many different AND values across the 2000 rounds.
        line = DrawSequentialLine(random, line);
        for (int c = 0; c < 6; ++c) {
            ASSERT_GE(line[c], low[c]) << "column " << c;
            ASSERT_LE(line[c], high[c]) << "column " << c;
        }
        for (qint16 n : DrawSimpleRandomLine(random)) {
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 50);
        }
    }
}
