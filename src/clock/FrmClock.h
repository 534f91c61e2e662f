#pragma once
// The clock: the time of day, today's date, a month calendar, and three alarms: the 24-hour
// alarm (Label1, not stored), the programmed clock that rings every day (LblClock) and the
// date-and-time alarm (LblAlarmDate, LblAlarmTime). The alarms and their ringing live in the
// window's ClockAlarms, which it draws into those labels and their stop buttons.
//
// The window's code lies in four files: FrmClock.cpp lays it out and keeps the time, the date and
// the options; FrmClockAlarms.cpp sets and stops the alarms; FrmClockRinging.cpp rings them;
// FrmClockStore.cpp keeps them in Clock.Dat.

#include "ClockAlarms.h"
#include "calendar/cCalenda.h"
#include "shell/Form.h"
#include "shell/Platform.h"
#include "shell/RecordFile.h"

#include <array>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class cImage;
class cPictureBox;

class FrmClock : public cForm {
    Q_OBJECT
public:
    explicit FrmClock(WindowHost& host);
    void Form_Load() override;

    // Writes the alarms into record 1 of Clock.Dat: the welcome screen's Exit stores them too.
    bool SaveClock();

private:
    // ---- handlers
    void TmrAlarmDate_Timer();
    void Timer1_Timer();
    void PicCalendar_MouseDown(int button, int shift, double x, double y);
    void MnuDefault_Click();
    void MnuColour_Click();
    void MnuStyles_Click();
    void MnuStyle2_Click();
    void MnuHelp_Click();
    void MnuExit_Click();
    void MnuSet24HClock_Click();
    void MnuProgram_Click();
    void MnuDateAndTime_Click();
    void List1_Click();
    void List2_Click();
    void Cmdoff_Click();
    void CmdDateOff_Click();
    void MnuDelete2_Click();
    void CmdSet_Click();

    // ---- layout (FrmClock.cpp)
    void BuildMenus();
    void Connect();
    void ShowDate(const QString& pattern);

    // ---- the alarms (FrmClockAlarms.cpp)
    // Draws the alarms into their labels, the alarm picture, the stop buttons and the lists.
    void DrawAlarms();
    void AddTimeListDay(QListWidget* list, int count);

    // ---- ringing (FrmClockRinging.cpp)
    // One alarm as the user meets it while it rings: its stop button and its notification on the
    // desktop. The alarm sound is one for all three.
    struct cRinger {
        AlarmKind kind;
        QPushButton* stopButton = nullptr;
        NotificationId notice = 0;
    };
    void Ring(cRinger& ringer, const cAlarm::Check& check);
    // The ring of an alarm that was stopped, deleted or set anew ends at once: its notification
    // goes, and the sound stops unless another alarm still rings.
    void EndRing(AlarmKind kind);
    cRinger& RingerOf(AlarmKind kind);

    // ---- Clock.Dat (FrmClockStore.cpp)
    // Opens the file and reads the alarms; false when the program ends over the file.
    bool OpenClockFile();
    // Reads record 1 into the alarms.
    void ShowClock();
    // Tells the file that a programmed ring started now.
    void MarkProgrammedRing(const QDateTime& now);

    // ---- controls
    QLabel* LblDate;
    QFrame* Shape1;
    QLabel* LblAlarm;
    cImage* ImgAlarm;
    QLabel* LblClock;
    QListWidget* List1;
    QListWidget* List2;
    QLabel* Label1;
    QPushButton* Cmdoff;
    QPushButton* CmdsetAlarm;
    QPushButton* Command2;
    QPushButton* CmdDateOff;
    QLabel* LblAlarmDate;
    QLabel* LblAlarmTime;
    QPushButton* CmdSet;
    QLabel* LblCalendar;
    cPictureBox* PicCalendar;
    QTimer* Timer1;
    QTimer* TmrAlarmDate;

    QMenu* MnuFile;
    QAction* MnuRizuzAzuz;
    QAction* MnuLottery;
    QAction* MnuPlanner;
    QAction* MnuFinance;
    QMenu* MnuOptions;
    QAction* MnuDefault;
    QAction* MnuColour;
    QAction* MnuStyles;
    QAction* MnuStyle2;
    QMenu* MnuSetClock;
    QAction* MnuSet24HClock;
    QAction* MnuProgram;
    QAction* MnuDateAndTime;
    QMenu* MnuDelete;
    QAction* MnuDelete1;
    QAction* MnuDelete2;
    QAction* MnuDelete3;
    QAction* MnuHelp;
    QAction* MnuExit;

    // ---- the window's own values
    cCalenda calendar;
    cRecordFile clockFile;
    ClockAlarms alarms_;
    std::array<cRinger, 3> ringers_;

    // The pattern LblDate is shown in, and the day it shows, so it can follow the date.
    QString datePattern_;
    QDate dateShown_;
};
