#pragma once
// The pictures of the lottery window's animation strip, drawn here rather than loaded from files:
// 32 x 32, sixteen palette colours, on a transparent ground, facing right (the way they walk).

#include <QImage>

// The walking bird: pose 0 stands at rest, poses 1 to 5 are the steps of one stride in order.
QImage WalkingBird(int pose);
constexpr int kWalkingPoses = 6;

// The red-headed bird of the closing run: poses 0 to 2 are the steps of its stride.
QImage RunningBird(int pose);
constexpr int kRunningPoses = 3;
