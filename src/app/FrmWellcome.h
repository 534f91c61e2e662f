#pragma once
// The welcome screen: a maximised backdrop that keeps itself beneath the other windows, carries
// the address book's alarm notice and the Programs menu.

#include "shell/BackingStore.h"
#include "shell/Form.h"

#include <QPointer>

class App;
class QAction;
class QTimer;
class QLabel;
class QMenu;

class FrmWellcome : public cForm {
    Q_OBJECT
public:
    explicit FrmWellcome(App& app);
    ~FrmWellcome() override;

    void Form_Load() override;
    // Start-up: shows the backdrop maximised and starts the one-shot; the address book loads as
    // soon as the backdrop is drawn.
    void Start();
    // The address book's alarm search found today's date: the label shows its notice in red.
    void ShowAlarmNotice(const QString& notice);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The close box a window manager draws: Exit.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMaximised();
    void Timer1_Timer();
    void Form_Click();
    void MnuExit_Click();
    void MnuBlanker_Click();
    void MnuColours_Click();
    void MnuHelper_Click();
    void MnuAbout_Click();
    // Shows the target and hides the other program windows, creating any that do not exist.
    void ProgramsSwitch(cForm& target);
    void LoadAddressBook();

    // The one-shot that brings up the address book a tenth of a second after start-up.
    QTimer* Timer1;
    QLabel* LblWellcome;

    QMenu* MnuPrograms;
    QAction* MnuAddress;
    QAction* MnuPlanner;
    QAction* MnuLottery;
    QAction* MnuClock;
    QAction* MnuFinance;
    QAction* MnuExit;
    QMenu* MnuOptions;
    QAction* MnuBlanker;
    QAction* MnuColours;
    QMenu* MnuHelp;
    QAction* MnuHelper;
    QAction* MnuAbout;

    // The registry itself, for Exit's storing of every window.
    App& app;
    // The window the user was last in, other than this one.
    QPointer<cForm> lastInUse_;
    QMetaObject::Connection focusWatch_;
    bool bookAsked_ = false; // the load after the first drawing is on its way
    cBackingStoreWarmUp firstPaint_;
};
