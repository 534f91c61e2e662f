#include "QtPlatform.h"

#include "DesktopNotifications.h"
#include "EventSounds.h"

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
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <unistd.h>

QtPlatform::QtPlatform()
{
    // The user's first copy holds the lock for as long as it runs; a later copy finds it taken.
    // It lies in the user's own runtime folder, where no one else can put a file in its place;
    // the shared temporary folder only when there is none, under the user's number.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("tolva-%1.lock").arg(getuid())));
    lock_->setStaleLockTime(0);
    previous_ = !lock_->tryLock(0);
    if (qApp)
        focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
            if (now)
                lastActive_ = now->window();
        });
}

QWidget* QtPlatform::boxOwner() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return lastActive_ && lastActive_->isVisible() ? lastActive_.data() : nullptr;
}

QtPlatform::~QtPlatform() { QObject::disconnect(focusWatch_); }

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

MsgResult QtPlatform::messageBox(const MessageBoxSpec& request)
{
    QMessageBox box(boxOwner());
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
    bool ok = false;
    const QString text = QInputDialog::getText(boxOwner(),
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
    const QString path = QFileDialog::getOpenFileName(boxOwner(), title, QString(),
                                                      list.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool QtPlatform::printerDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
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

bool QtPlatform::previousInstance() { return previous_; }

void QtPlatform::endProgram()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

QString QtPlatform::programFolder() { return QCoreApplication::applicationDirPath(); }
