/*
 * Moves the lottery birds in twips: a walk of 100-twip steps that wraps round and counts each time
 * it leaves the window, then after six passes one run of 75-twip steps from far left that ends
 * once it leaves. The functions change only a LotteryAnimation and the caller's pass count.
 */
#include "LotteryAnimation.h"

namespace {
constexpr int kBeyond = 6000; // a picture whose left edge passes this has left the window
constexpr int kWalkStep = 100;
constexpr int kRunStep = 75;
// From here 66 steps reach 6100, the first value past kBeyond, so a wrapped pass takes 66 ticks,
// about 6.6 s at 100 ms.
constexpr int kWalkReturn = -500;
// 147 steps reach 6025, about 3.7 s at 25 ms.
constexpr int kRunStart = -5000;
constexpr qint16 kWalksBeforeRun = 6;
constexpr qint16 kAnimationOff = 10;

// The first frame that shows hides, and the one after it (around the cycle) shows.
template <size_t N> void NextFrame(std::array<bool, N>& shown)
{
    // With no flag set nothing changes, so a hidden bird stays hidden.
    for (size_t i = 0; i < N; ++i) {
        if (shown[i]) {
            shown[i] = false;
            shown[(i + 1) % N] = true;
            return;
        }
    }
}
} // namespace

void StartWalk(LotteryAnimation& animation, qint16 passCount)
{
    if (passCount >= kWalksBeforeRun)
        return;
    animation.walking = true;
    animation.restShown = false;
    animation.walkShown[0] = true;
}

void WalkTick(LotteryAnimation& animation, qint16& passCount)
{
    animation.restLeft += kWalkStep;
    animation.walkLeft += kWalkStep;
    if (animation.walkLeft > kBeyond) {
        ++passCount;
        animation.walkLeft = kWalkReturn;
    }
    NextFrame(animation.walkShown);

    // Tested after the step, so the sixth pass turns into the run on the same tick.
    if (passCount >= kWalksBeforeRun) {
        animation.restShown = false;
        animation.walkShown.fill(false);
        animation.runLeft = kRunStart;
        animation.running = true;
        animation.runShown[0] = true;
        animation.walking = false;
    }
}

void RunTick(LotteryAnimation& animation)
{
    animation.runLeft += kRunStep;
    NextFrame(animation.runShown);
    if (animation.runLeft > kBeyond) {
        animation.runShown.fill(false);
        animation.running = false;
    }
}

void StopAnimation(LotteryAnimation& animation)
{
    if (!animation.offersOff)
        return;
    animation.walking = false;
    animation.running = false;
    animation.restShown = false;
    animation.walkShown.fill(false);
    animation.runShown.fill(false);
}

void ToggleAnimation(LotteryAnimation& animation, qint16& passCount)
{
    passCount = animation.offersOff ? kAnimationOff : 0;
    animation.offersOff = !animation.offersOff;
}
