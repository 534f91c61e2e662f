#pragma once
// The lottery window: lines of six numbers in a sequential or a simple random mode, a bird that
// walks along the bottom while numbers come up, and a print-out of the window.

#include "LotteryAnimation.h"
#include "shell/Form.h"
#include "shell/ImageBox.h"

class QAction;
class QTimer;
class QFrame;
class QListWidget;
class QMenu;
class QPushButton;
struct LotteryState;

// An image of the animation strip that remembers its place in twips, so that steps of 75 or 100
// twips add up exactly although a pixel is 15 twips.
class cStripImage final : public cImage {
public:
    cStripImage(QWidget* parent, const QImage& picture);
    int Left() const { return left_; }
    int Top() const { return top_; }
    void Move(int left, int top);
    void Move(int left) { Move(left, top_); }

private:
    int left_ = 0;
    int top_ = 0;
};

class FrmLottery : public cForm {
    Q_OBJECT
public:
    // The state is the registry's: it outlives the window's unload.
    FrmLottery(WindowHost& host, LotteryState& state);
    void Form_Load() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CmdLuckyNumbers_Click();
    void CmdExit_Click();
    // The walk, every 100 ms.
    void Timer1_Timer();
    // The closing run, every 25 ms.
    void Timer2_Timer();
    void MnuPrinter_Click();
    void MnuSequential_Click();
    void MnuSimpleRandom_Click();
    // Opening the "Turn Off Animation" menu.
    void MnuTurnOff_Click();
    void MnuOffOn_Click();
    void MnuHelp_Click();
    void MnuExit_Click();

    LotteryState& state() { return state_; }
    // The animation into the pictures, the item and the timers.
    void ShowAnimation();
    // Timer1 runs while the walk is on and the window shows: a hidden window costs no ticks.
    void RunWalkTimer(bool windowShows);
    void NumbersWontBePrinted();

    QListWidget* List1;
    QPushButton* CmdLuckyNumbers;
    QPushButton* CmdExit;
    QFrame* Line1;
    QFrame* Line2;
    // The walking bird: Img1 at rest, the walk cycles Img3, Img5, Img4, Img6, Img2.
    cStripImage* Img1;
    cStripImage* Img2;
    cStripImage* Img3;
    cStripImage* Img4;
    cStripImage* Img5;
    cStripImage* Img6;
    // The red-headed bird of the closing run.
    cStripImage* Image1;
    cStripImage* Image2;
    cStripImage* Image3;
    QTimer* Timer1;
    QTimer* Timer2;

    QMenu* MnuFile;
    QAction* MnuClock;
    QAction* MnuRizuzAzuz;
    QAction* MnuPlanner;
    QAction* MnuFinance;
    QAction* MnuBlanker; // spacer
    QAction* MnuPrinter;
    QAction* MnuBlanker2; // spacer
    QMenu* MnuRandomizer;
    QAction* MnuSequential;
    QAction* MnuSimpleRandom;
    QMenu* MnuTurnOff;
    QAction* MnuOffOn;
    QAction* MnuBlank; // spacer
    QAction* MnuHelp;
    QAction* MnuExit;

    LotteryState& state_;
    LotteryAnimation animation_;
};
