#include "lottery/LotteryAnimation.h"

#include <gtest/gtest.h>

namespace {
// The walk frame that shows, by its place in the cycle Img3, Img5, Img4, Img6, Img2; -1 for none,
// -2 for more than one.
int WalkFrame(const LotteryAnimation& a)
{
    int shown = -1;
    for (size_t i = 0; i < a.walkShown.size(); ++i)
        if (a.walkShown[i])
            shown = shown == -1 ? int(i) : -2;
    return shown;
}
} // namespace

TEST(LotteryAnimation, TheBirdWalksSixTimesThenTheSecondBirdRunsOnce)
{
    LotteryAnimation a;
    qint16 passCount = 0;
    StartWalk(a, passCount);
    EXPECT_TRUE(a.walking);
    EXPECT_FALSE(a.restShown);
    EXPECT_EQ(WalkFrame(a), 0);

    // Each tick moves every walking picture 100 twips and shows the next frame, round the cycle.
    for (int next : {1, 2, 3, 4, 0}) {
        WalkTick(a, passCount);
        EXPECT_EQ(WalkFrame(a), next);
    }
    EXPECT_EQ(a.walkLeft, 500);
    EXPECT_EQ(a.restLeft, 500);

    // A walk ends when the bird passes 6000 twips; it comes back in from the left, the resting
    // bird walks on unseen.
    int ticks = 5;
    while (passCount == 0 && ticks < 1000) {
        WalkTick(a, passCount);
        ++ticks;
    }
    EXPECT_EQ(ticks, 61);
    EXPECT_EQ(a.walkLeft, -500);
    EXPECT_EQ(a.restLeft, 6100);

    while (a.walking && ticks < 1000) {
        WalkTick(a, passCount);
        ++ticks;
    }
    EXPECT_EQ(ticks, 61 + 5 * 66);
    EXPECT_EQ(passCount, 6);
    EXPECT_TRUE(a.running);
    EXPECT_EQ(WalkFrame(a), -1);
    EXPECT_FALSE(a.restShown);
    EXPECT_EQ(a.runShown, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(a.runLeft, -5000);

    for (const std::array<bool, 3> next : {std::array{false, true, false}, std::array{false, false, true},
                                           std::array{true, false, false}}) {
        RunTick(a);
        EXPECT_EQ(a.runShown, next);
    }
    EXPECT_EQ(a.runLeft, -5000 + 3 * 75);
    int runTicks = 3;
    while (a.running && runTicks < 1000) {
        RunTick(a);
        ++runTicks;
    }
    EXPECT_EQ(runTicks, 147); // from -5000 to beyond 6000 in steps of 75
    EXPECT_EQ(a.runShown, (std::array<bool, 3>{}));

    // From six walks on, a click starts nothing.
    const LotteryAnimation after = a;
    StartWalk(a, passCount);
    EXPECT_EQ(a, after);
}

// A click while the walk goes on shows the first frame beside the one on show. Each tick moves on
// only the first frame on show in the cycle, so the two meet after a tick and one shows again.
TEST(LotteryAnimation, AClickDuringTheWalkShowsTheFirstFrameAgain)
{
    LotteryAnimation a;
    qint16 passCount = 0;
    StartWalk(a, passCount);
    WalkTick(a, passCount);
    WalkTick(a, passCount);
    ASSERT_EQ(WalkFrame(a), 2);
    StartWalk(a, passCount);
    EXPECT_EQ(a.walkShown, (std::array<bool, 5>{true, false, true, false, false}));
    WalkTick(a, passCount);
    EXPECT_EQ(a.walkShown, (std::array<bool, 5>{false, true, true, false, false}));
    WalkTick(a, passCount);
    EXPECT_EQ(WalkFrame(a), 2);
}

TEST(LotteryAnimation, TheItemTurnsTheAnimationOffAndOn)
{
    LotteryAnimation a;
    qint16 passCount = 3;
    StartWalk(a, passCount);
    WalkTick(a, passCount);

    // Opening the menu while the item reads "Off" stops and hides everything.
    StopAnimation(a);
    EXPECT_FALSE(a.walking);
    EXPECT_FALSE(a.running);
    EXPECT_FALSE(a.restShown);
    EXPECT_EQ(WalkFrame(a), -1);
    EXPECT_TRUE(a.offersOff);

    ToggleAnimation(a, passCount);
    EXPECT_FALSE(a.offersOff);
    EXPECT_EQ(passCount, 10);
    StartWalk(a, passCount);
    EXPECT_FALSE(a.walking);

    // While the item reads "On", opening the menu changes nothing.
    a.restShown = true;
    const LotteryAnimation before = a;
    StopAnimation(a);
    EXPECT_EQ(a, before);

    ToggleAnimation(a, passCount);
    EXPECT_TRUE(a.offersOff);
    EXPECT_EQ(passCount, 0);
    StartWalk(a, passCount);
    EXPECT_TRUE(a.walking);
    EXPECT_EQ(WalkFrame(a), 0);
}
