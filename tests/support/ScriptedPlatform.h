#pragma once
// The platform the tests drive the windows through: a clock that a test sets and moves, queued
// answers for every box and dialog, and a record of every box shown. A box for which no answer
// was queued fails the test instead of waiting for a person.

#include "shell/Platform.h"
#include "ScriptedRandom.h"

#include <algorithm>
#include <deque>
#include <iosfwd>
#include <variant>
#include <vector>

struct ShownBox {
    enum class Kind { Message, Input, OpenFile, Printer };
    Kind kind;
    QString title;
    QString text; // the message, or the input box's prompt
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    bool secondIsDefault = false;
    bool hideTyping = false;
    QString defaultText;
    QList<FileFilter> filters;
    int selectedFilter = 0;
    const QWidget* owner = nullptr; // the window a message box was asked to belong to
};

// A notification as the desktop was asked to show it, and whether it is still up.
struct RaisedNotification {
    NotificationId id = 0;
    NotificationSpec shown; // what the desktop was asked to show
    std::function<void()> onAction;
    bool open = true;
};

class ScriptedPlatform final : public Platform {
public:
    ScriptedPlatform();

    // ---- the clock
    QDateTime clock;
    void advanceSeconds(qint64 seconds) { clock = clock.addSecs(seconds); }

    // ---- answers, taken in the order they were queued
    void answerMessage(MsgResult result) { answers_.push_back(result); }
    void answerInput(const QString& text) { answers_.push_back(InputAnswer{text}); }
    void answerOpenFile(std::optional<QString> path) { answers_.push_back(FileAnswer{std::move(path)}); }
    // Accepting the printer dialog sends the print to this PDF file.
    void answerPrinter(bool accept, const QString& pdfPath = QString()) { answers_.push_back(PrinterAnswer{accept, pdfPath}); }
    size_t pendingAnswers() const { return answers_.size(); }
    // Runs while each message box waits for its answer, as the event loop does under a real box.
    std::function<void()> whileBoxOpen;

    // ---- what happened
    std::vector<ShownBox> shown;
    std::vector<EventSound> sounds;  // every sound played, in order
    std::vector<EventSound> stopped; // every sound ended, in order
    int beeps() const { return int(std::count(sounds.begin(), sounds.end(), EventSound::Bell)); }
    std::vector<RaisedNotification> notifications;
    // The notifications still up.
    std::vector<RaisedNotification> openNotifications() const;
    // The user picks the action of a notification that is up.
    void pickNotificationAction(NotificationId id);
    bool ended = false;
    QStringList startedPrograms;
    std::vector<qint64> activated;
    int printedWindows = 0;

    // ---- how the outside world behaves
    bool otherCopyRunning = false;
    bool programsStart = true; // whether startProgram succeeds
    bool printingFails = false;
    QString folder;            // the program's folder, where the picture files lie

    QDateTime now() override { return clock; }
    void playSound(EventSound sound) override { sounds.push_back(sound); }
    void stopSound(EventSound sound) override { stopped.push_back(sound); }
    NotificationId notify(const NotificationSpec& notification, std::function<void()> onAction) override;
    void closeNotification(NotificationId id) override;
    MsgResult messageBox(const MessageBoxSpec& box) override;
    QString inputBox(const InputBoxSpec& box) override;
    std::optional<QString> openFileDialog(const QString& title, const QList<FileFilter>& filters,
                                          int selectedFilter) override;
    bool printerDialog(QPrinter& printer, QWidget* parent) override;
    bool printWindow(QWidget& window, QPrinter& printer) override;
    std::optional<qint64> startProgram(const QString& path) override;
    void activateProgram(qint64 task) override { activated.push_back(task); }
    bool previousInstance() override { return otherCopyRunning; }
    void endProgram() override { ended = true; }
    QString programFolder() override { return folder; }

private:
    struct InputAnswer {
        QString text;
    };
    struct FileAnswer {
        std::optional<QString> path;
    };
    struct PrinterAnswer {
        bool accept;
        QString pdfPath;
    };
    using Answer = std::variant<MsgResult, InputAnswer, FileAnswer, PrinterAnswer>;
    template <class T> std::optional<T> take(const ShownBox& box);
    std::deque<Answer> answers_;
};

// A readable description of a box, for failure messages; GoogleTest prints a box with PrintTo.
std::string Describe(ShownBox::Kind kind);
std::string Describe(MsgIcon icon);
std::string Describe(MsgButtons buttons);
std::string Describe(const ShownBox& box);
void PrintTo(const ShownBox& box, std::ostream* os);
void PrintTo(EventSound sound, std::ostream* os);
