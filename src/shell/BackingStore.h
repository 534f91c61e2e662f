#pragma once
// The memory a large window is first drawn into, made ready while the window is laid out and
// mapped. On X11 a window's backing store is a shared-memory image as large as the window, and
// the kernel hands out its pages only as each is first written: for a window that fills the
// screen that is a few thousand page faults, which the first paint would otherwise take in turn
// (on a virtual machine, tens of milliseconds). The image is created at the window's size ahead
// of its showing, and a thread of its own writes into each page meanwhile; the first paint waits
// for that thread and then finds the memory in place.

#include <thread>

class QWidget;

class cBackingStoreWarmUp {
public:
    cBackingStoreWarmUp() = default;
    // Waits for the writing, if it still runs.
    ~cBackingStoreWarmUp();
    cBackingStoreWarmUp(const cBackingStoreWarmUp&) = delete;
    cBackingStoreWarmUp& operator=(const cBackingStoreWarmUp&) = delete;

    // Creates the top-level window's native window and its backing store at the window's present
    // size, and starts writing into the store's pages. Call it once the window has its final
    // size, before it is first shown; later calls do nothing. It does nothing on a platform whose backing store is not an image
    // known to stay in place until the first paint (only X11's is).
    void Start(QWidget& window);
    // Waits until every page was written: the window's first paint must not begin before, as it
    // draws into the same memory. Call it as the window's first exposure comes, before Qt
    // handles it.
    void Wait();

private:
    bool started_ = false;
    std::thread writer_;
};
