#pragma once
// The seven-day planner: a box for today and each of the six days after it, a reminders line that
// is never cleared, and a month calendar. Planner.Dat holds the boxes and the week they belong to;
// each load moves the week on to today (see WeekCheck.h).

#include "calendar/cCalenda.h"
#include "shell/Form.h"
#include "shell/RecordFile.h"

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class cPictureBox;
struct PlannerWeek;

class FrmPlanner : public cForm {
    Q_OBJECT
public:
    explicit FrmPlanner(WindowHost& host);
    void Form_Load() override;

    // Planner.Dat, record 1: the seven day texts, the reminders and the week.
    void ShowPlanner();
    bool SavePlanner();
    // The weekday names of the seven rows, from today, and the header.
    void FormatTheTime();

    // ---- handlers
    void Text8_Click();
    void Picture1_MouseDown(int button, int shift, double x, double y);
    void CmdExit_Click();
    void MnuColours_Click();
    void MnuHelp_Click();

    // ---- controls
    QLabel* LblHeader;
    QLineEdit* Text8;
    QLabel* LblPlanner;
    cPictureBox* Picture1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPlainTextEdit* Text1;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text3;
    QPlainTextEdit* Text4;
    QPlainTextEdit* Text5;
    QPlainTextEdit* Text6;
    QPlainTextEdit* Text7;
    QLabel* Label8;
    QPushButton* CmdExit;
    QLabel* LblCheck;
    QLabel* LblCheck2;

    QMenu* MnuFile;
    QAction* MnurizuzAzuz;
    QAction* MnuClock;
    QAction* MnuLottery;
    QAction* MnuFinance;
    QAction* MnuSpace; // spacer
    QMenu* MnuOptions;
    QAction* MnuColours;
    QAction* MnuBlank; // spacer
    QAction* MnuHelp;

    // ---- the window's own values
    cCalenda calendar;
    cRecordFile plannerFile;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WeekCheck();
    PlannerWeek ReadWeek() const;
    void ShowWeek(const PlannerWeek& week);

    // Row k of the day rows (0 = today): Label1 to Label7 and Text1 to Text7 are separate controls,
    // these arrays only walk them. A window with a real control array keeps it as a public
    // std::array indexed as the control's own indexes (the game's Label, Picture1, Img1 to Img4).
    std::array<QLabel*, 7> dayLabels_{};
    std::array<QPlainTextEdit*, 7> dayBoxes_{};
};
