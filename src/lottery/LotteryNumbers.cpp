#include "LotteryNumbers.h"

#include "shell/Convert.h"
#include "shell/Random.h"

namespace {
// The integer part of span x r + base, r uniform in [0, 1): a whole number from base to
// base + span - 1.
qint16 Draw(Random& random, int span, int base) { return qint16(IntPart(span * random.Rnd() + base)); }
} // namespace

QString LotteryLine(const LotteryNumbers& numbers)
{
    QString line = WholeText(numbers[0]);
    for (size_t i = 1; i < numbers.size(); ++i)
        line += QStringLiteral("   ") + SignedText(numbers[i]);
    return line.leftJustified(kLotteryLineWidth, QLatin1Char(' '), true);
}

LotteryNumbers DrawSequentialLine(Random& random, const LotteryNumbers& before)
{
    qint16 seed = before[0];
    for (qint16 n : before)
        seed &= n;
    // Re-seeding mixes the seed into the generator's state, so the same seed at the start of
    // every click still gives new lines.
    random.Randomize(seed);
    constexpr struct {
        int span;
        int base;
    } columns[6] = {{20, 1}, {31, 10}, {21, 30}, {31, 10}, {50, 1}, {50, 1}};
    LotteryNumbers line{};
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = Draw(random, columns[i].span, columns[i].base);
    return line;
}

LotteryNumbers DrawSimpleRandomLine(Random& random)
{
    random.Randomize();
    LotteryNumbers line{};
    for (qint16& n : line)
        n = Draw(random, 50, 1);
    return line;
}
