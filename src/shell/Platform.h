#pragma once
// Everything that waits for a person or touches the world outside the process goes through
// Platform: the clock, sounds and desktop notifications, message and input boxes, the file and
// printer dialogs, printing, starting other programs and the other-copy check. QtPlatform is the real one; the tests drive
// the windows through a scripted one, so no test ever blocks on a modal box.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxSpec {
    QString title; // empty: the application's title
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    bool secondIsDefault = false;
    // The window the box belongs to, and that has the activation back after it, when it is on
    // show; none: the window the user is in (what the user asked for came from there).
    QWidget* owner = nullptr;
};

struct InputBoxSpec {
    QString prompt;
    QString title;
    QString defaultText;
    bool hideTyping = false; // passwords
};

// Sounds of the desktop's sound theme, by the events they stand for.
enum class EventSound {
    Bell,              // the computer's default sound: the beep
    AlarmClockElapsed, // an alarm ringing
};

// A desktop notification: what an alarm tells the user while its window may be hidden.
struct NotificationSpec {
    QString summary;     // which alarm
    QString body;        // its time, or the record it is on
    QString actionLabel; // the action that brings its window to the front
};

// The handle a raised notification is closed by; 0 is no notification.
using NotificationId = quint32;

// One entry of an open-file dialog's filter list: "Pictures(*.bmp;*.ico)" and "*.bmp;*.ico".
struct FileFilter {
    QString description;
    QString patterns;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The program's name, and the title a message box bears when it is shown without one.
    static QString applicationTitle() { return QStringLiteral("Tolva PIM"); }

    virtual QDateTime now() = 0;

    // Plays an event sound once, without waiting for it; where the desktop cannot play it, the
    // bell of the display stands in.
    virtual void playSound(EventSound sound) = 0;
    // Ends the sound if it is still playing.
    virtual void stopSound(EventSound sound) = 0;
    void beep() { playSound(EventSound::Bell); }

    // Raises a notification on the desktop, without waiting for it; `onAction` runs on this thread
    // when the user picks its action. Where the desktop shows none, nothing happens.
    virtual NotificationId notify(const NotificationSpec& notification, std::function<void()> onAction) = 0;
    // Takes a notification down; nothing for one already gone.
    virtual void closeNotification(NotificationId id) = 0;

    virtual MsgResult messageBox(const MessageBoxSpec& box) = 0;
    // The line typed, or an empty text when the user cancels.
    virtual QString inputBox(const InputBoxSpec& box) = 0;

    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> openFileDialog(const QString& title, const QList<FileFilter>& filters,
                                                  int selectedFilter) = 0;
    // Lets the user choose and set up the printer; false when cancelled.
    virtual bool printerDialog(QPrinter& printer, QWidget* parent) = 0;
    // Prints the window whole, as it looks on the screen, as one page; false when printing fails.
    virtual bool printWindow(QWidget& window, QPrinter& printer) = 0;

    // Runs a program file given by its full path; a task number, or nothing when it cannot be run.
    virtual std::optional<qint64> startProgram(const QString& path) = 0;
    virtual void activateProgram(qint64 task) = 0;
    // True when another copy of this program was already running when this one started.
    virtual bool previousInstance() = 0;

    // Ends the program at once, without any window's closing steps.
    virtual void endProgram() = 0;
    // The folder that holds the program and its picture files.
    virtual QString programFolder() = 0;
};
