#include "Form.h"

#include "Ui.h"
#include "X11.h"

#include <QApplication>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

cForm::cForm(WindowHost& registry, const QString& caption, int widthTwips, int heightTwips, Border border)
    : QMainWindow(nullptr), host(registry), client_(new QWidget(this)), border_(border)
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
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

// The focus moves as the window's controls go, while it is a cForm no longer.
cForm::~cForm() { disconnect(focusWatch_); }

// Under X a window hidden by an entry of its own menu, chosen by keyboard, is given the focus back
// once the entry has run, as the menu's window goes: Qt then makes the hidden window the active
// one, finds the control that held its focus hidden, and moves the focus on to the next one in the
// tab order (the book's Alarm button). The window comes back with the focus where the user left it.
void cForm::FocusChanged(QWidget* now)
{
    if (now && now->window() == this && !isVisible())
        focusMovedWhileHidden_ = true;
}

namespace {
// Qt asks an X11 window manager for a caption without buttons through the Motif hints'
// decorations alone and leaves their functions at "all", which window managers that go by the
// functions (GNOME's and KDE's among them) take as leave to offer minimise, maximise and close. A
// window whose form has no such box asks to be moved and nothing else. (openbox draws minimise and
// close whatever the hints say, and maximise disabled; there the buttons do no harm: close is
// ignored, a minimised window comes back when it is next shown.) Qt writes its own hints as it
// makes the native window, so ours are written at each show, after it. Nothing to do off X11.
void AskToBeMovedOnly(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    static const xcb_atom_t motifHints = InternAtom(connection, "_MOTIF_WM_HINTS");
    if (motifHints == XCB_ATOM_NONE)
        return;
    enum : quint32 { kHasFunctions = 1, kHasDecorations = 2, kMove = 4, kBorder = 2, kTitle = 8 };
    const quint32 hints[5] = {kHasFunctions | kHasDecorations, kMove, kBorder | kTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), motifHints, motifHints, 32,
                        5, hints);
    xcb_flush(connection);
}

// A button whose letter is also a letter of its window's menu bar shares Alt and that letter with
// the bar, and Qt then takes the keys as meant for neither: one press only moves the focus to the
// button, the next opens the menu. The bar keeps the letter; the button keeps its underlined
// caption and its click. (The lottery's Exit and the clock's Set, while an alarm rings, are such.)
void MenuLettersFirst(QMainWindow& window)
{
    QList<QKeySequence> barLetters;
    for (const QAction* entry : window.menuBar()->actions())
        if (const QKeySequence letter = QKeySequence::mnemonic(entry->text()); !letter.isEmpty())
            barLetters.append(letter);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->window() == &window && !button->shortcut().isEmpty() && barLetters.contains(button->shortcut()))
            button->setShortcut(QKeySequence());
}

// The frame the window manager last gave a shown window of each kind (tool windows have thinner
// title bars on many desktops); none under a bare X server.
QMargins knownFrames[2];
QMargins& KnownFrame(const QWidget& window) { return knownFrames[window.windowType() == Qt::Tool ? 1 : 0]; }
} // namespace

void cForm::Centre(int rightTwips, int downTwips)
{
    // The frame comes with the native window's first exposure, which the widget is not told of.
    if (!centring_) {
        winId();
        windowHandle()->installEventFilter(this);
    }
    centring_ = true;
    framedAt_.invalidate();
    centreOffset_ = {Px(rightTwips), Px(downTwips)};
    PlaceCentred();
}

QPoint CentredIn(const QRect& area, const QSize& outer, const QPoint& offset)
{
    // Along each side: the middle moved by the offset, then pulled back inside the area, and a
    // frame larger than the area starts at its start, where its title bar can still be taken.
    const auto along = [](int start, int room, int size, int by) {
        return std::max(start, std::min(start + (room - size) / 2 + by, start + room - size));
    };
    return {along(area.x(), area.width(), outer.width(), offset.x()),
            along(area.y(), area.height(), outer.height(), offset.y())};
}

QPoint cForm::CentredFramePlace(const QMargins& frame) const
{
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    return CentredIn(area, size().grownBy(frame), centreOffset_);
}

void cForm::PlaceCentred()
{
    // Before the first show the window still has Qt's default size; the layout gives the size
    // its twips make: the client area, the menu bar above it.
    ensurePolished();
    if (layout())
        layout()->activate();
    const QMargins frame = FrameMargins();
    // The client area is placed inside the frame: that place holds whether the window manager
    // frames the window before or after it is mapped.
    setGeometry(QRect(CentredFramePlace(frame) + QPoint(frame.left(), frame.top()), size()));
    placedAt_ = geometry().topLeft();
}

QMargins cForm::OwnFrame() const { return windowHandle() ? windowHandle()->frameMargins() : QMargins(); }

// The frame around the window once a window manager has put one there; before that, and when
// no frame comes, the frame last seen around a window of its kind.
QMargins cForm::FrameMargins() const
{
    const QMargins own = OwnFrame();
    if (!isVisible() || own.isNull())
        return KnownFrame(*this);
    KnownFrame(*this) = own;
    return own;
}

// A window manager frames a window only after it is shown. Once it has, the window is centred
// again if its frame is not where it should be (a frame unlike the one it was centred with, or a
// place of the window manager's own: openbox may place a window that belongs to another a moment
// after framing it). After that short settling time it is left where it is, also when the user
// moves it.
void cForm::RecentreIfFramed()
{
    constexpr qint64 kSettlingMs = 1000;
    if (!centring_ || !isVisible() || OwnFrame().isNull())
        return;
    if (!framedAt_.isValid()) {
        framedAt_.start();
    } else if (framedAt_.elapsed() > kSettlingMs) {
        centring_ = false;
        return;
    }
    const QMargins frame = FrameMargins();
    if ((windowHandle()->framePosition() - CentredFramePlace(frame)).manhattanLength() > 1)
        PlaceCentred();
}

void cForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (std::exchange(focusMovedWhileHidden_, false) && focusAtHide_)
        focusAtHide_->setFocus(Qt::OtherFocusReason);
    MenuLettersFirst(*this);
    if (border_ != Border::Sizable)
        AskToBeMovedOnly(*this);
    if (geometry().topLeft() != placedAt_)
        centring_ = false; // placed elsewhere since it was centred
    RecentreIfFramed();
}

void cForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    RecentreIfFramed();
}

bool cForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        RecentreIfFramed();
        if (activateWhenMapped_ && windowHandle()->isExposed()) {
            activateWhenMapped_ = false;
            AskWindowManagerToActivate(*windowHandle());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void cForm::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    focusAtHide_ = focusWidget();
    focusMovedWhileHidden_ = false;
    activateWhenMapped_ = false;
    centring_ = false; // shown again, it stays where it was, or where the user put it
}

void cForm::MoveTwips(int left, int top)
{
    centring_ = false;
    move(Px(left), Px(top));
}

void cForm::SendToBack() { lower(); }

void cForm::BelongTo(QWidget& owner)
{
    // Tied through the native windows alone: Qt lets the owner's shortcuts work in a tool window
    // that is the owner's child widget while it is active, and the welcome screen's menu letters
    // would then open its menus in the windows above it.
    QWidget* top = owner.window();
    top->winId();
    winId();
    windowHandle()->setTransientParent(top->windowHandle());
}

void cForm::ShowOnTop()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
}

bool cForm::OnScreen() const
{
    // Qt's exposure alone says too much: it holds from the last map until the unmap that a hide
    // makes has come back from the X server, and a window shown again at once looks exposed.
    const QWindow* handle = windowHandle();
    return isVisible() && handle && handle->isExposed() && X11Mapped(*handle).value_or(true);
}

void cForm::BringUp()
{
    // A window manager that keeps the focus from being taken by a program's request (xfwm4 does,
    // when the request bears the time of the key that made it) still gives it to a window as it
    // comes up: a window already on the screen but not active comes up afresh. Only one on the
    // screen: a window whose show is still on its way (the game shows itself as it loads, just
    // before the menu brings it up) would be withdrawn before the window manager had taken it in,
    // and openbox, now and then, then leaves it withdrawn for good when its second map comes.
    const bool onScreen = OnScreen();
    if (onScreen && !isActiveWindow())
        hide();
    // xfwm4 may keep the focus where it was as a window is mapped (it did, now and then, with the
    // address book brought back through the welcome screen's Programs menu), and a request made
    // before the map is gone by then: the window asks once more as it comes on show.
    activateWhenMapped_ = !onScreen || !isVisible();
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
