#pragma once
// The birds along the bottom of the lottery window, apart from their pictures: which frames show,
// where they stand (twips), whether the walk or the closing run goes on, and what the animation
// item offers. The window draws this into its nine pictures and runs its timers by it.
//
// A bird walks while numbers come up (Img1 at rest, the walk cycling Img3, Img5, Img4, Img6, Img2);
// after six walks a second bird makes one closing run (Image1, Image2, Image3). The walks counted
// outlive the window (LotteryState's passCount) and are handed in.

#include <QtGlobal>
#include <array>

struct LotteryAnimation {
    static constexpr int kTop = 3240; // the strip's top, for every picture

    bool restShown = true;            // Img1
    int restLeft = 0;                 // Img1 walks on, hidden, with the others
    std::array<bool, 5> walkShown{};  // Img3, Img5, Img4, Img6, Img2, in the order they take turns
    int walkLeft = 0;                 // the five walk frames stand together
    std::array<bool, 3> runShown{};   // Image1, Image2, Image3
    int runLeft = 0;
    bool walking = false;             // Timer1 enabled
    bool running = false;             // Timer2 enabled
    bool offersOff = true;            // the item reads "Off" (the animation is on), else "On"
    bool operator==(const LotteryAnimation&) const = default;
};

// "&Lucky Numbers": below six walks the walk starts, or goes on, from the first frame.
void StartWalk(LotteryAnimation& animation, qint16 passCount);
// A tick of the walk: every walking picture moves 100 twips right and the next frame of the cycle
// shows; past 6000 twips the walk is counted and the frames come back in from the left. At six
// walks the walk ends and the closing run starts from far left.
void WalkTick(LotteryAnimation& animation, qint16& passCount);
// A tick of the closing run: 75 twips right and the next frame, until the bird is past 6000.
void RunTick(LotteryAnimation& animation);
// Opening the animation menu: while the item reads "Off", everything stops and every picture goes.
void StopAnimation(LotteryAnimation& animation);
// The item: "Off" marks the animation as off (10 walks) and reads "On"; "On" counts from 0 again
// and reads "Off".
void ToggleAnimation(LotteryAnimation& animation, qint16& passCount);
