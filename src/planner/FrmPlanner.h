#pragma once
// The seven-day planner: a box for today and each of the six days after it, a reminders line that
// is never cleared, and a month calendar. Planner.Dat holds the boxes and the week they belong to
// (PlannerWeek.h); each load moves the week on to today (WeekCheck.h).

#include "PlannerWeek.h"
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

class FrmPlanner : public cForm {
    Q_OBJECT
public:
    explicit FrmPlanner(WindowHost& host);
    void Form_Load() override;

    // Writes the week as the window shows it, the user's typing included, into record 1 of
    // Planner.Dat; false, after the box that says why, when it could not be written.
    bool SavePlanner();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads record 1 into the week and shows it.
    void ShowPlanner();
    // The weekday names of the seven rows, from today, and the header.
    void FormatTheTime();
    void WeekCheck();
    // The week into the controls, and what the user typed back into the week.
    void ShowWeek();
    void ReadEdits();

    void Text8_Click();
    void Picture1_MouseDown(int button, int shift, double x, double y);
    void CmdExit_Click();
    void MnuColours_Click();
    void MnuHelp_Click();

    QLabel* LblHeader;
    QLineEdit* Text8; // the reminders
    QLabel* LblPlanner;
    cPictureBox* Picture1;
    // Day row k (0 = today): Label1 to Label7 beside Text1 to Text7.
    std::array<QLabel*, 7> dayLabels_{};
    std::array<QPlainTextEdit*, 7> dayBoxes_{};
    QLabel* Label8;
    QPushButton* CmdExit;
    // Below the inner area, never seen: the week's end date and the weekday it started on.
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

    PlannerWeek week_;
    cCalenda calendar;
    cRecordFile plannerFile;
};
