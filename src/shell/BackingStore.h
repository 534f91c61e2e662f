#pragma once
// The memory a large window is first drawn into, made ready while the window is laid out and
// mapped. On X11 a window's backing store is a shared-memory image as large as the window, and
// the kernel hands out its pages only as each is first written: for a window that fills the
// screen that is a few thousand page faults, which the first paint would otherwise take in turn
// (on a virtual machine, tens of milliseconds). The image is created at the window's size ahead
// of its showing, and a thread of its own writes into each page meanwhile; the window's first
// exposure waits for that thread before Qt paints, and the paint finds the memory in place. The
// X server, which maps the same memory, is meanwhile made to read each page once, so that its
// copy of the first frame finds them in place too.

#include <QObject>
#include <thread>

class QWidget;

class cBackingStoreWarmUp : public QObject {
public:
    cBackingStoreWarmUp() = default;
    // Waits for the writing, if it still runs.
    ~cBackingStoreWarmUp() override;

    // Creates the top-level window's native window and its backing store at the window's present
    // size, and starts writing into the store's pages. Call it once the window has its final
    // size, before it is first shown; later calls do nothing. It does nothing either on a
    // platform whose backing store is not known to keep the image it makes at a resize until the
    // first paint (X11's and the offscreen one's do).
    void Start(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Wait();

    bool started_ = false;
    std::thread writer_;
};
