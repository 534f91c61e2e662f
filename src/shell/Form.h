#pragma once
// The base of every window: a top-level window laid out in twips, with the window services the
// program relies on (centre, send to back) and the load steps that the registry runs once.

#include "Palette.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

class WindowHost;

// Where the top left corner of a frame of size `outer` stands centred in `area` and moved by
// `offset`, kept inside the area: a window asked to stand above or beside the middle is not put
// partly off a small screen.
QPoint CentredIn(const QRect& area, const QSize& outer, const QPoint& offset);

class cForm : public QMainWindow {
    Q_OBJECT
public:
    // The border a window's form gives it. None of the fixed ones has a minimise, maximise or
    // close box; a tool window has a small caption and no task-bar button.
    enum class Border { Sizable, FixedSingle, FixedTool };

    // Width and height in twips are those of the window's inner area, below its menu bar.
    cForm(WindowHost& host, const QString& caption, int widthTwips, int heightTwips, Border border = Border::FixedSingle);
    ~cForm() override;

    // The load steps; the registry runs them once, right after creating the window.
    virtual void Form_Load() {}
    // Whether the window's data were loaded: its load steps ran to their end. Until then its
    // controls may hold nothing of its file yet (a box of the load may still stand), and storing
    // them would blank the record; so a window that never loaded is never stored.
    bool loaded() const { return loaded_; }
    // The registry marks it once the load steps have run to their end without ending the program.
    void MarkLoaded() { loaded_ = true; }

    // Puts the window's frame in the middle of the screen it opens on, moved right and down by
    // the twips given (the planner stands a little low, the help window to the right). The frame
    // is known only once a window manager has framed the window, so until then its size is
    // taken from the windows framed before, and the window is placed again, once, if that was
    // wrong.
    void Centre(int rightTwips = 0, int downTwips = 0);
    // Puts the window at left, top (twips) of the screen.
    void MoveTwips(int left, int top);
    void SendToBack();
    // Makes this a window of the owner's: still a window of its own, but one that every window
    // manager and Wayland compositor keeps above the owner (WM_TRANSIENT_FOR, the xdg-toplevel
    // parent), whatever the owner does. To Qt it stays a window without a parent, so that the
    // owner's menu letters never work in it. The owner outlives it.
    void BelongTo(QWidget& owner);
    // Shows the window on top of the others; BringUp gives it the focus as well. Every window is
    // brought up through these two, and one that a window manager minimised (it may draw a
    // minimise button the form does not have) comes back too.
    void ShowOnTop();
    void BringUp();
    // Hides this window and brings the other up in its place, as the windows' menus switch.
    void SwitchTo(cForm& other);
    void SetBackColour(Bgr colour);
    // Gives every text box, list and scroll bar the caption of the label on its left as the name a
    // screen reader speaks (labels and buttons speak their own captions), and makes Tab follow the
    // layout, top to bottom, left to right. The registry runs it once a window's controls stand.
    void NameControlsAndTabOrder();

    // The surface the controls are placed on, in twips from its top left corner.
    QWidget* client() const { return client_; }

protected:
    // A window manager may draw a close button that the form does not have: its click does nothing.
    void closeEvent(QCloseEvent* event) override;

    // What the window asks of the program around it (the platform, other windows, ending).
    WindowHost& host;

    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceCentred();
    void RecentreIfFramed();
    // Where the top left corner of a frame of that size stands when the window is centred.
    QPoint CentredFramePlace(const QMargins& frame) const;
    QMargins OwnFrame() const;
    void FocusChanged(QWidget* now);
    QMargins FrameMargins() const;
    // Shown, and put on the screen by the desktop (a window manager has answered its show).
    bool OnScreen() const;

    QWidget* client_;
    bool loaded_ = false;
    // From Centre until the window manager has framed the window, or the window is hidden or
    // placed elsewhere first; the offset from the middle, in pixels.
    bool centring_ = false;
    QPoint centreOffset_;
    Border border_;
    QPoint placedAt_; // where Centre put the client area
    QElapsedTimer framedAt_; // since the window manager first framed the centred window
    bool activateWhenMapped_ = false; // BringUp showed it: the first expose asks for the activation
    QPointer<QWidget> focusAtHide_; // the control that held the window's focus as it was hidden
    bool focusMovedWhileHidden_ = false;
    QMetaObject::Connection focusWatch_;
};
