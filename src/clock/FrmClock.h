#pragma once
// The clock: the time of day, today's date, a month calendar, and three alarms: the 24-hour
// alarm (Label1, not stored), the programmed clock that rings every day (LblClock) and the
// date-and-time alarm (LblAlarmDate, LblAlarmTime). The labels are the alarms as the user sees
// and stores them; the cAlarm values say when each rings.

#include "AlarmMoments.h"
#include "calendar/cCalenda.h"
#include "shell/Form.h"
#include "shell/Platform.h"
#include "shell/RecordFile.h"

#include <QTimer>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class cImage;
class cPictureBox;

class FrmClock : public cForm {
    Q_OBJECT
public:
    explicit FrmClock(WindowHost& host);
    void Form_Load() override;

    // Clock.Dat, record 1: the date-and-time alarm's date and time and the programmed clock.
    void ShowClock();
    bool SaveClock();

    // ---- handlers
    void TmrAlarmDate_Timer();
    void Timer1_Timer();
    void PicCalendar_MouseDown(int button, int shift, double x, double y);
    void PicCalendar_Click();
    void MnuDefault_Click();
    void MnuColour_Click();
    void MnuStyles_Click();
    void MnuStyle2_Click();
    void MnuHelp_Click();
    void MnuExit_Click();
    void MnuSet24HClock_Click();
    void MnuProgram_Click();
    void MnuDateAndTime_Click();
    void MnuDelete1_Click();
    void MnuDelete2_Click();
    void MnuDelete3_Click();
    void CmdsetAlarm_Click() { MnuProgram_Click(); }
    void Command2_Click() { MnuDateAndTime_Click(); }
    void List1_Click();
    void List2_Click();
    void Cmdoff_Click();
    void CmdDateOff_Click();
    void CmdSet_Click();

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
    QTimer Timer1;
    QTimer TmrAlarmDate;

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
    cAlarm alarm24;
    cAlarm programmedClock;
    cAlarm dateAlarm;
    // The date-and-time list is open: a click on the calendar also picks the alarm's date.
    bool pickingAlarmDate = false;
    // A programmed clock silenced by "&CUT" answered No: gone from the screen for this run, but
    // still stored, so it comes back at the next start.
    QString silencedProgrammedTime;

    // A list grows by a day of times at every opening; past this many items it starts afresh.
    static constexpr int kListLimit = 32767;

private:
    void ShowDate(const QString& pattern);
    void OpenTimeList(QListWidget* list, int count);
    void ArmProgrammedClock(const QDateTime& lastStored);
    void ArmDateAlarm();
    // One alarm as the user meets it while it rings: its stop button and its notification on the
    // desktop. The alarm sound is one for all three.
    struct cRinger {
        cAlarm& alarm;
        QString summary;
        QPushButton* stopButton = nullptr;
        NotificationId notice = 0;
    };
    cAlarm::Check Ring(cRinger& ringer, const QString& time, const QDateTime& now);
    // The ring of an alarm that was stopped, deleted or set anew ends at once: its notification
    // goes, and the sound stops unless another alarm still rings.
    void EndRing(cRinger& ringer);
    // Ends the alarm sound, if a ring step left it playing.
    void StopAlarmSound();

    cRinger ringer24_{alarm24, kTwentyFourHourName};
    cRinger programmedRinger_{programmedClock, kProgrammedClockName};
    cRinger dateRinger_{dateAlarm, kDateAlarmName};
    bool soundPlaying_ = false;

    // The pattern LblDate is shown in, and the day it shows, so it can follow the date.
    QString datePattern_;
    QDate dateShown_;
};
