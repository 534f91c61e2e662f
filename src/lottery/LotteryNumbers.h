#pragma once
// Lines of six lottery numbers and the text a line shows in the list.

#include <QString>
#include <array>

class Random;

using LotteryNumbers = std::array<qint16, 6>;

// Width of every list item; the longest line is 32 characters.
constexpr int kLotteryLineWidth = 60;

// The first number as a whole-number text, then each further number after three blanks as a
// signed number text, padded with blanks to 60 characters: 7, 25, 33, 12, 5, 48 give
// "7    25    33    12    5    48" and 30 blanks.
QString LotteryLine(const LotteryNumbers& numbers);

// One line of the sequential mode: re-seeds the generator with the bitwise AND of the line
// before (all 0 before the first line of a click), then draws each column from its range:
// 1-20, 10-40, 30-50, 10-40, 1-50, 1-50.
LotteryNumbers DrawSequentialLine(Random& random, const LotteryNumbers& before);

// One line of the simple random mode: re-seeds the generator from the clock, then draws six
// numbers from 1 to 50.
LotteryNumbers DrawSimpleRandomLine(Random& random);
