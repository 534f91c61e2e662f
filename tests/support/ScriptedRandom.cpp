/*
 * Returns queued values in order until none are left, then a repeatable sequence.
 */
#include "ScriptedRandom.h"

double ScriptedRandom::Rnd()
{
    if (!values_.empty()) {
        const double v = values_.front();
        values_.pop_front();
        return v;
    }
    state_ = state_ * 1103515245u + 12345u;
    // Uses bits 8 to 31 of the state divided by 2^24, so results lie in [0, 1).
    return double((state_ >> 8) & 0xFFFFFF) / double(0x1000000);
}
