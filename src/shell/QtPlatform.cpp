#include "QtPlatform.h"

#include "DesktopNotifications.h"
#include "EventSounds.h"
#include "FolderLock.h"
#include "X11.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>

QtPlatform::QtPlatform()
{
    if (qApp)
        focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
            if (now)
                lastActive_ = now->window();
        });
}

namespace {
void Activate(QWindow& window)
{
    window.requestActivate();
    AskWindowManagerToActivate(window); // see X11.h
}
} // namespace

// A window manager may make its own choice a moment after the box has gone, after the request
// (xfwm4 does, now and then, the more so on a busy machine): while the window stays on show and
// the user has pressed no key or button, an activation that lands on the welcome screen (the one
// window that belongs to none, where the window managers fall back) is the window manager's
// doing, and the window is asked for again. The watch ends when the activation goes to another
// window, box or menu of the program's own choosing, or the user acts. Meanwhile a box asked for
// belongs to the window, not to the one the window manager chose (the lottery asks twice in a row).
class QtPlatform::ActivationKept : public QObject {
public:
    explicit ActivationKept(QWidget& window) : window_(&window)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivationKept::Landed);
        qApp->installEventFilter(this);
    }
    // The window, while its activation is still watched.
    QWidget* Pending() const { return done_ ? nullptr : window_.data(); }
    void End()
    {
        done_ = true;
        deleteLater();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            End();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Landed(QWindow* now)
    {
        constexpr int kMostAsks = 3;
        if (!now || done_)
            return; // the focus left the program; the window manager's next step decides
        QWindow* wanted = window_ && window_->isVisible() ? window_->windowHandle() : nullptr;
        if (now == wanted)
            return;
        if (!wanted || now->modality() != Qt::NonModal || now->type() == Qt::Popup || now->transientParent() ||
            ++asks_ > kMostAsks) {
            End();
            return;
        }
        Activate(*wanted);
    }

    QPointer<QWidget> window_;
    int asks_ = 0;
    bool done_ = false;
};

// Every box and dialog gives the activation back to the window that asked for it once it has gone,
// with the focus where it was: as a box goes, the window manager gives the activation to a window
// of its own choosing, and openbox and xfwm4 pass over the tool windows to the backdrop, where
// what the user typed next went nowhere.
class QtPlatform::ReturnAfterBox {
public:
    ReturnAfterBox(QtPlatform& platform, QWidget* asker)
        : platform_(platform), window_(asker ? asker->window() : nullptr),
          focus_(window_ ? window_->focusWidget() : nullptr)
    {
    }
    ReturnAfterBox(const ReturnAfterBox&) = delete;
    ReturnAfterBox& operator=(const ReturnAfterBox&) = delete;
    ~ReturnAfterBox()
    {
        if (!window_ || !window_->isVisible() || !window_->windowHandle())
            return;
        if (focus_ && focus_->window() == window_)
            focus_->setFocus(Qt::ActiveWindowFocusReason);
        // Qt may still count the closed box as the window's own at this moment, and activateWindow
        // would then ask for nothing; the native window's request always goes out.
        Activate(*window_->windowHandle());
        if (platform_.returning_)
            platform_.returning_->End();
        platform_.returning_ = new ActivationKept(*window_);
    }

private:
    QtPlatform& platform_;
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

QDateTime QtPlatform::now() { return QDateTime::currentDateTime(); }

void QtPlatform::playSound(EventSound sound)
{
    // The sound thread starts with the first sound: a run that plays none never connects to the
    // sound server.
    if (!sounds_)
        sounds_ = std::make_unique<cEventSounds>();
    sounds_->play(sound);
}

void QtPlatform::stopSound(EventSound sound)
{
    if (sounds_)
        sounds_->stop(sound);
}

NotificationId QtPlatform::notify(const NotificationSpec& notification, std::function<void()> onAction)
{
    if (!notifications_)
        notifications_ = std::make_unique<cDesktopNotifications>();
    return notifications_->notify(notification, std::move(onAction));
}

void QtPlatform::closeNotification(NotificationId id)
{
    if (notifications_)
        notifications_->close(id);
}

QtPlatform::~QtPlatform()
{
    QObject::disconnect(focusWatch_);
    delete returning_.data();
}

QWidget* QtPlatform::boxOwner() const
{
    if (QWidget* returning = returning_ ? returning_->Pending() : nullptr)
        return returning;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return lastActive_ && lastActive_->isVisible() ? lastActive_.data() : nullptr;
}

MsgResult QtPlatform::messageBox(const MessageBoxSpec& request)
{
    QWidget* const asker = request.owner && request.owner->isVisible() ? request.owner : boxOwner();
    const ReturnAfterBox back(*this, asker);
    QMessageBox box(asker);
    box.setWindowTitle(request.title.isEmpty() ? applicationTitle() : request.title);
    box.setText(request.text);
    switch (request.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButton first = QMessageBox::Ok;
    QMessageBox::StandardButton second = QMessageBox::NoButton;
    if (request.buttons == MsgButtons::OkCancel) {
        second = QMessageBox::Cancel;
    } else if (request.buttons == MsgButtons::YesNo) {
        first = QMessageBox::Yes;
        second = QMessageBox::No;
    }
    box.setStandardButtons(second == QMessageBox::NoButton ? first : (first | second));
    box.setDefaultButton(request.secondIsDefault && second != QMessageBox::NoButton ? second : first);
    box.setEscapeButton(second != QMessageBox::NoButton ? second : first);
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Ok;
    }
}

QString QtPlatform::inputBox(const InputBoxSpec& request)
{
    QWidget* const asker = boxOwner();
    const ReturnAfterBox back(*this, asker);
    bool ok = false;
    const QString text = QInputDialog::getText(asker,
                                               request.title.isEmpty() ? applicationTitle() : request.title, request.prompt,
                                               request.hideTyping ? QLineEdit::Password : QLineEdit::Normal,
                                               request.defaultText, &ok);
    return ok ? text : QString();
}

std::optional<QString> QtPlatform::openFileDialog(const QString& title, const QList<FileFilter>& filters,
                                                  int selectedFilter)
{
    QStringList list;
    for (const FileFilter& f : filters) {
        // Qt reads the patterns from the description's last parentheses, separated by blanks; a
        // description that already shows them ("Text (*.txt)") keeps its words.
        QString patterns = f.patterns;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = f.description;
        if (const qsizetype open = description.lastIndexOf(QLatin1Char('(')); open >= 0 && description.endsWith(QLatin1Char(')')))
            description.truncate(open);
        list.append(description + QLatin1Char('(') + patterns + QLatin1Char(')'));
    }
    QString chosenFilter = selectedFilter >= 0 && selectedFilter < list.size() ? list[selectedFilter] : QString();
    QWidget* const asker = boxOwner();
    const ReturnAfterBox back(*this, asker);
    const QString path = QFileDialog::getOpenFileName(asker, title, QString(),
                                                      list.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool QtPlatform::printerDialog(QPrinter& printer, QWidget* parent)
{
    // The dialog belongs to the window given when that is on show. The lottery borrows the print
    // window's dialog while the print window may be hidden: the dialog then belongs to the lottery.
    QWidget* const asker = boxOwner();
    const ReturnAfterBox back(*this, asker);
    QPrintDialog dialog(&printer, parent && parent->isVisible() ? parent : asker);
    return dialog.exec() == QDialog::Accepted;
}

bool RenderWidgetToPrinter(QWidget& window, QPrinter& printer)
{
    // Qt renders a widget straight onto a printer only as one bitmap. Recorded into a picture
    // first, the drawing reaches the printer as it was made: text stays text (sharp on paper,
    // searchable in a PDF) and pictures keep their own pixels.
    QPicture drawing;
    {
        QPainter recorder(&drawing);
        window.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
    // Fonts are sized by the resolution of the device they are drawn on, so the printer works in
    // the screen's units to keep the text in proportion with the rest. Its output is drawn, not
    // rastered, so nothing is lost by that.
    printer.setResolution(drawing.logicalDpiY());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The size of the screen where the page allows it; smaller, in proportion, where it does not.
    const double scale = std::min({1.0, page.width() / window.width(), page.height() / window.height()});
    painter.scale(scale, scale);
    // The window as the screen shows it and no more: what its controls draw beyond its edges
    // stays off the paper too.
    painter.setClipRect(QRect(QPoint(0, 0), window.size()));
    painter.drawPicture(0, 0, drawing);
    return painter.end();
}

bool QtPlatform::printWindow(QWidget& window, QPrinter& printer) { return RenderWidgetToPrinter(window, printer); }

std::optional<qint64> QtPlatform::startProgram(const QString& path)
{
    // Started directly, never through a shell, so the path cannot turn into a command.
    const QFileInfo file(path);
    if (!file.isFile() || !file.isExecutable())
        return std::nullopt;
    qint64 pid = 0;
    if (!QProcess::startDetached(file.absoluteFilePath(), {}, QString(), &pid))
        return std::nullopt;
    return pid;
}

void QtPlatform::activateProgram(qint64)
{
    // A program started from here is given the focus by the window manager when it maps its
    // window; there is nothing further a well-behaved X11 or Wayland client may do.
}

void QtPlatform::HoldInstanceLock()
{
    if (lock_)
        return;
    // The user's first copy holds the lock for as long as it runs; a later copy finds it taken.
    // It lies in the user's own runtime folder, where no one else can put a file in its place.
    // Without one, no lock tells of another copy.
    const Result<QString> folder = RuntimeFolder();
    if (!folder)
        return;
    lock_ = std::make_unique<QLockFile>(QDir(*folder).filePath(QStringLiteral("tolva-%1.lock").arg(getuid())));
    lock_->setStaleLockTime(0);
    previous_ = !lock_->tryLock(0);
}

bool QtPlatform::previousInstance()
{
    HoldInstanceLock();
    return previous_;
}

void QtPlatform::endProgram()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

QString QtPlatform::programFolder() { return QCoreApplication::applicationDirPath(); }
