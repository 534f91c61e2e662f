#pragma once
// What the lottery window keeps across its own closing: the registry holds it, so that the Exit
// button's unload empties the list and resets the pictures but not the mode or the walk count.

#include <QtGlobal>

struct LotteryState {
    // "&Lucky Numbers" draws six lines from the column ranges; set on every load.
    bool sequentialMode = false;
    // "&Lucky Numbers" draws one line from 1 to 50 (when sequentialMode is false).
    bool randomMode = false;
    // Walks the bird has completed; the walk starts only below 6, and 10 marks the animation as
    // turned off.
    qint16 passCount = 0;
};
