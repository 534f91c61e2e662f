/*
 * Plays the platform's dialogs, printing, notifications and program starts from a script. Each box
 * a dialog method raises is recorded in shown and answered from the front of a queue. That front
 * entry must be of the answer type for that kind of box. A missing or wrongly typed answer fails
 * the test, and the method then returns what a dismissed box gives. Notifications are kept in
 * raising order and marked closed rather than removed. The Describe and PrintTo helpers spell
 * boxes out for failure messages.
 */
#include "ScriptedPlatform.h"

#include "shell/QtPlatform.h"

#include <QDir>
#include <QPrinter>
#include <gtest/gtest.h>
#include <sstream>

#ifndef TOLVA_PICTURE_DIR
#define TOLVA_PICTURE_DIR ""
#endif

ScriptedPlatform::ScriptedPlatform()
    : clock(QDate(2024, 3, 15), QTime(9, 0, 0)), folder(QStringLiteral(TOLVA_PICTURE_DIR))
{
}

std::string Describe(ShownBox::Kind kind)
{
    // Each name table is indexed by the enumerator's value, so its names must follow the enum's
    // order.
    const char* kinds[] = {"message box", "input box", "open-file dialog", "printer dialog"};
    return kinds[int(kind)];
}

std::string Describe(MsgIcon icon)
{
    const char* icons[] = {"no icon", "Critical", "Question", "Exclamation", "Information"};
    return icons[int(icon)];
}

std::string Describe(MsgButtons buttons)
{
    const char* names[] = {"Ok", "OkCancel", "YesNo"};
    return names[int(buttons)];
}

std::string Describe(const ShownBox& box)
{
    std::ostringstream text;
    PrintTo(box, &text);
    return text.str();
}

void PrintTo(const ShownBox& box, std::ostream* os)
{
    const auto quoted = [](const QString& text) { return '"' + text.toStdString() + '"'; };
    *os << Describe(box.kind) << " " << quoted(box.title);
    // Each kind prints only the fields its dialog takes. A printer dialog prints just its kind and
    // title.
    switch (box.kind) {
    case ShownBox::Kind::Message:
        *os << ": " << quoted(box.text) << " (" << Describe(box.icon) << ", " << Describe(box.buttons)
            << (box.secondIsDefault ? ", second button default" : "") << ")";
        break;
    case ShownBox::Kind::Input:
        *os << ": " << quoted(box.text) << " (default " << quoted(box.defaultText)
            << (box.hideTyping ? ", typing hidden" : "") << ")";
        break;
    case ShownBox::Kind::OpenFile:
        *os << " {";
        for (const FileFilter& f : box.filters)
            *os << " " << quoted(f.description) << " " << quoted(f.patterns);
        *os << " } selected " << box.selectedFilter;
        break;
    case ShownBox::Kind::Printer:
        break;
    }
}

void PrintTo(EventSound sound, std::ostream* os)
{
    *os << (sound == EventSound::Bell ? "bell" : "alarm-clock-elapsed");
}

template <class T> std::optional<T> ScriptedPlatform::take(const ShownBox& box)
{
    // The box is recorded before the queue is checked, so an unexpected box still appears in what
    // takeShown returns.
    shown.push_back(box);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << Describe(box);
        return std::nullopt;
    }
    // A wrongly typed answer is left at the front of the queue rather than consumed.
    if (!std::holds_alternative<T>(answers_.front())) {
        ADD_FAILURE() << "the next queued answer is not for a " << Describe(box);
        return std::nullopt;
    }
    T answer = std::get<T>(answers_.front());
    answers_.pop_front();
    return answer;
}

MsgResult ScriptedPlatform::messageBox(const MessageBoxSpec& request)
{
    ShownBox box{.kind = ShownBox::Kind::Message,
                 .title = request.title,
                 .text = request.text,
                 .icon = request.icon,
                 .buttons = request.buttons,
                 .secondIsDefault = request.secondIsDefault,
                 .owner = request.owner};
    // The hook runs while the box counts as open, before its answer is taken, so a test can act on
    // the program during a modal box.
    if (whileBoxOpen)
        whileBoxOpen();
    const auto answer = take<MsgResult>(box);
    // Without a usable answer, the result is the one closing the box gives: No for YesNo, Cancel
    // for OkCancel, Ok otherwise.
    if (!answer)
        return request.buttons == MsgButtons::YesNo ? MsgResult::No
               : request.buttons == MsgButtons::OkCancel ? MsgResult::Cancel
                                                      : MsgResult::Ok;
    return *answer;
}

QString ScriptedPlatform::inputBox(const InputBoxSpec& request)
{
    ShownBox box{.kind = ShownBox::Kind::Input,
                 .title = request.title,
                 .text = request.prompt,
                 .hideTyping = request.hideTyping,
                 .defaultText = request.defaultText};
    const auto answer = take<InputAnswer>(box);
    // With no answer taken, the input box returns an empty string.
    return answer ? answer->text : QString();
}

std::optional<QString> ScriptedPlatform::openFileDialog(const QString& title, const QList<FileFilter>& filters,
                                                        int selectedFilter)
{
    ShownBox box{.kind = ShownBox::Kind::OpenFile, .title = title, .filters = filters, .selectedFilter = selectedFilter};
    const auto answer = take<FileAnswer>(box);
    // Both a missing answer and an answer holding no path return no path.
    return answer ? answer->path : std::nullopt;
}

bool ScriptedPlatform::printerDialog(QPrinter& printer, QWidget*)
{
    const auto answer = take<PrinterAnswer>(ShownBox{.kind = ShownBox::Kind::Printer});
    if (!answer || !answer->accept)
        return false;
    // An accepted dialog sends the print to a PDF, by default printed.pdf in the current folder,
    // so a test can read what was printed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer->pdfPath.isEmpty() ? QDir::current().filePath(QStringLiteral("printed.pdf"))
                                                        : answer->pdfPath);
    return true;
}

bool ScriptedPlatform::printWindow(QWidget& window, QPrinter& printer)
{
    // While printingFails is set, the window is neither rendered nor counted.
    if (printingFails)
        return false;
    ++printedWindows;
    return RenderWidgetToPrinter(window, printer);
}

NotificationId ScriptedPlatform::notify(const NotificationSpec& notification, std::function<void()> onAction)
{
    // An id is the notification's position plus one, so the first is 1 and 0 is never handed out.
    const NotificationId id = NotificationId(notifications.size() + 1);
    notifications.push_back({.id = id, .shown = notification, .onAction = std::move(onAction)});
    return id;
}

void ScriptedPlatform::closeNotification(NotificationId id)
{
    // Closing an already closed notification is accepted; only an id that was never raised fails.
    if (id == 0 || id > notifications.size()) {
        ADD_FAILURE() << "closing notification " << id << ", which was never raised";
        return;
    }
    notifications[id - 1].open = false;
}

std::vector<RaisedNotification> ScriptedPlatform::openNotifications() const
{
    std::vector<RaisedNotification> open;
    std::copy_if(notifications.begin(), notifications.end(), std::back_inserter(open),
                 [](const RaisedNotification& n) { return n.open; });
    return open;
}

void ScriptedPlatform::pickNotificationAction(NotificationId id)
{
    if (id == 0 || id > notifications.size() || !notifications[id - 1].open) {
        ADD_FAILURE() << "notification " << id << " is not up";
        return;
    }
    // The desktop takes a notification down once its action is picked.
    RaisedNotification& picked = notifications[id - 1];
    // The notification is marked closed before its action runs, so an action that checks
    // openNotifications or raises another notification already sees it gone.
    picked.open = false;
    if (picked.onAction)
        picked.onAction();
}

std::optional<qint64> ScriptedPlatform::startProgram(const QString& path)
{
    startedPrograms.append(path);
    // Every attempt is recorded in startedPrograms. While programsStart is false, the start
    // reports failure by returning no process id.
    if (!programsStart)
        return std::nullopt;
    return 4242;
}
