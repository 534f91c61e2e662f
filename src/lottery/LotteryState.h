#pragma once
// What the lottery window keeps across its own closing: the registry holds it, so that the Exit
// button's unload empties the list and resets the pictures but not the mode or the walk count.

#include <QtGlobal>

// What "&Lucky Numbers" draws: six lines from the column ranges, or one line from 1 to 50.
enum class LotteryMode { Sequential, SimpleRandom };

struct LotteryState {
    // Sequential again on every load.
    LotteryMode mode = LotteryMode::Sequential;
    // Walks the bird has completed; the walk starts only below 6, and 10 marks the animation as
    // turned off.
    qint16 passCount = 0;
};
