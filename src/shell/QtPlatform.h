#pragma once
// The real platform: Qt's boxes and dialogs, the system clock, the desktop's event sounds and
// notifications, QProcess and a lock file.

#include "Platform.h"

#include <QLockFile>
#include <QPointer>
#include <QWidget>
#include <memory>

class cDesktopNotifications;
class cEventSounds;

class QtPlatform final : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    // Takes the lock that tells a later copy of the program that this one runs, once; asking
    // whether an earlier copy runs takes it too. Creating the lock file costs a write to the
    // disk, so the program takes it once its first window is on screen.
    void HoldInstanceLock();

    QDateTime now() override;
    void playSound(EventSound sound) override;
    void stopSound(EventSound sound) override;
    NotificationId notify(const NotificationSpec& notification, std::function<void()> onAction) override;
    void closeNotification(NotificationId id) override;
    MsgResult messageBox(const MessageBoxSpec& box) override;
    QString inputBox(const InputBoxSpec& box) override;
    std::optional<QString> openFileDialog(const QString& title, const QList<FileFilter>& filters,
                                          int selectedFilter) override;
    bool printerDialog(QPrinter& printer, QWidget* parent) override;
    bool printWindow(QWidget& window, QPrinter& printer) override;
    std::optional<qint64> startProgram(const QString& path) override;
    void activateProgram(qint64 task) override;
    bool previousInstance() override;
    void endProgram() override;
    QString programFolder() override;

private:
    // The window a box belongs to, so that window managers keep it above that window: the window
    // the user is in, or when none of the program's is (an alarm rang while another program had
    // the focus), the one the user was in last. While the activation is on its way back to the
    // window that asked for the last box, that window.
    QWidget* boxOwner() const;
    class ActivationKept;
    class ReturnAfterBox;

    std::unique_ptr<QLockFile> lock_;
    QPointer<QWidget> lastActive_;
    // Watches the activation on its way back to the window that asked for the last box.
    QPointer<ActivationKept> returning_;
    QMetaObject::Connection focusWatch_;
    std::unique_ptr<cEventSounds> sounds_;
    std::unique_ptr<cDesktopNotifications> notifications_;
    bool previous_ = false;
};

// Prints a widget as it looks on the screen, scaled to fit the page; shared by the real platform
// and the tests that check the printed output.
bool RenderWidgetToPrinter(QWidget& window, QPrinter& printer);
