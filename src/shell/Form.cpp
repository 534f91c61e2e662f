#include "Form.h"

#include "Ui.h"

#include <QGuiApplication>
#include <QAbstractSlider>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QScreen>

cForm::cForm(App& registry, const QString& caption, int widthTwips, int heightTwips, Border border)
    : QMainWindow(nullptr), app(registry), client_(new QWidget(this))
{
    setWindowTitle(caption);
    setCentralWidget(client_);
    client_->setFixedSize(Px(widthTwips), Px(heightTwips));
    switch (border) {
    case Border::Sizable:
        break;
    case Border::FixedSingle:
        // A caption without buttons (Motif hints). The dialog kind, unlike a plain window, is one
        // that X11 window managers keep above the window it belongs to.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        break;
    case Border::FixedTool:
        // A small caption without buttons, and no task-bar button.
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        break;
    }
    if (border != Border::Sizable)
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QSize cForm::ScreenTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    return {Twips(size.width()), Twips(size.height())};
}

void cForm::Centre()
{
    const QSize screen = ScreenTwips();
    const QSize own = sizeHint().expandedTo(size());
    MoveTwips((screen.width() - Twips(own.width())) / 2, (screen.height() - Twips(own.height())) / 2);
}

void cForm::MoveTwips(int left, int top) { move(Px(left), Px(top)); }

void cForm::SendToBack() { lower(); }

void cForm::BelongTo(QWidget& owner) { setParent(&owner, windowFlags()); }

void cForm::ShowOnTop()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
}

void cForm::BringUp()
{
    // A window manager that keeps the focus from being taken by a program's request (xfwm4 does,
    // when the request bears the time of the key that made it) still gives it to a window as it
    // comes up: a window already on show but not active comes up afresh.
    if (isVisible() && !isActiveWindow())
        hide();
    ShowOnTop();
    activateWindow();
}

void cForm::closeEvent(QCloseEvent* event) { event->ignore(); }

void cForm::SwitchTo(cForm& other)
{
    hide();
    other.BringUp();
}

void cForm::SetBackColour(Bgr colour) { ::SetBackColour(client_, colour); }

namespace {
QString Spoken(QString caption) { return caption.remove(QLatin1Char('&')).trimmed(); }

// The label whose caption names a box: on the box's left, on the same row, the nearest one.
QLabel* LabelOf(QWidget* box, const QList<QLabel*>& labels)
{
    const QRect at = box->geometry();
    QLabel* best = nullptr;
    for (QLabel* label : labels) {
        const QRect g = label->geometry();
        if (label->parentWidget() != box->parentWidget() || Spoken(label->text()).isEmpty())
            continue;
        const bool sameRow = g.top() < at.bottom() && g.bottom() > at.top();
        if (sameRow && g.left() < at.left() && (!best || g.left() > best->geometry().left()))
            best = label;
    }
    return best;
}
} // namespace

void cForm::NameControlsAndTabOrder()
{
    // Labels and buttons are left unnamed: a screen reader then hears their captions as they read
    // at that moment, and several change as the program runs.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    QList<QWidget*> focusable;
    for (QWidget* widget : client_->findChildren<QWidget*>()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            focusable.append(widget);
        const bool isBox = qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                           qobject_cast<QListWidget*>(widget) || qobject_cast<QAbstractSlider*>(widget);
        if (isBox && widget->accessibleName().isEmpty())
            if (QLabel* label = LabelOf(widget, labels))
                widget->setAccessibleName(Spoken(label->text()));
    }
    // Top to bottom, then left to right, by where each control stands in the window.
    auto place = [this](QWidget* w) { return w->mapTo(client_, QPoint(0, 0)); };
    std::stable_sort(focusable.begin(), focusable.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (qsizetype i = 1; i < focusable.size(); ++i)
        setTabOrder(focusable[i - 1], focusable[i]);
}
