#include "BackingStore.h"

#include "X11.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// Writes into every page of the memory, so that each is in place when the paint comes.
void WriteEveryPage(uchar* bits, qsizetype bytes, qsizetype page)
{
#ifdef MADV_POPULATE_WRITE
    // The kernel puts in the pages of the whole range in one call instead of a page fault for
    // each write below; on the virtual machines measured that took a third off the warm-up. The
    // pages it covers lie wholly inside the memory. A kernel without it (before 5.14) refuses,
    // and the writes alone do it all.
    const quintptr first = (quintptr(bits) + quintptr(page) - 1) & ~(quintptr(page) - 1);
    const quintptr end = (quintptr(bits) + quintptr(bytes)) & ~(quintptr(page) - 1);
    if (first < end)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
    // Still the first write into each page from the program costs about as much again there
    // (the hypervisor's own mapping of the page): the writes take that cost off the paint too.
    for (qsizetype at = 0; at < bytes; at += page)
        bits[at] = 0;
}

// Has the X server read a pixel in every page of the store's shared memory. The server maps that
// memory afresh for each window, and its first read of each page costs it a page fault (on the
// virtual machines measured, 8 to 10 ms for a whole screen): it would pay them as it copies the
// first frame, after the map, while the program waits. Asked now, it pays them while the program
// lays out the window. Qt's X11 store keeps a pixmap of the window's size on the server for
// scrolling, and scrolling a region that was painted and not yet shown has the server copy it
// from the shared memory into that pixmap: a scroll by nothing of one-pixel columns a page apart
// touches every page and moves nothing. The first paint covers the whole window, which ends
// what the scroll left pending; on any other store the calls change nothing.
void ServerReadsEveryPage(QBackingStore& store, const QWidget& window, int bytesPerPixel, qsizetype page)
{
    const int every = qMax(1, int(qreal(page) / qMax(1, bytesPerPixel) / window.devicePixelRatioF()));
    QRegion columns;
    for (int x = 0; x < window.width(); x += every)
        columns += QRect(x, 0, 1, window.height());
    store.scroll(QRegion(), 0, 0); // makes the graphics context the next scroll sends its copies with
    store.beginPaint(columns);
    store.endPaint();
    store.scroll(columns, 0, 0);
    // The requests would otherwise wait in Qt's buffer until the program next asks the server
    // something, which comes only after the layout.
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
}
} // namespace

cBackingStoreWarmUp::~cBackingStoreWarmUp() { Wait(); }

void cBackingStoreWarmUp::Start(QWidget& window)
{
    // Another platform's store may make its buffers only as the paint begins. Once a window is
    // on show its store holds what is drawn: it is never written into from here.
    const QString platform = QGuiApplication::platformName();
    if (started_ || window.isVisible() || (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen")))
        return;
    started_ = true;
    window.winId();
    QBackingStore* store = window.backingStore();
    if (!store || !window.windowHandle())
        return;
    // Qt's first paint resizes the store to the window's size, which then leaves it as it is.
    store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    uchar* bits = image->bits();
    const qsizetype bytes = image->sizeInBytes();
    if (!bits || bytes <= 0)
        return;
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    if (platform == QLatin1String("xcb"))
        ServerReadsEveryPage(*store, window, image->depth() / 8, page);
    // What is written does not matter: the first paint covers the whole window.
    writer_ = std::thread([bits, bytes, page] { WriteEveryPage(bits, bytes, page); });
    window.windowHandle()->installEventFilter(this);
}

bool cBackingStoreWarmUp::eventFilter(QObject* watched, QEvent* event)
{
    // Qt paints as it handles the exposure, after the filters.
    if (event->type() == QEvent::Expose) {
        Wait();
        watched->removeEventFilter(this);
    }
    return false;
}

void cBackingStoreWarmUp::Wait()
{
    if (writer_.joinable())
        writer_.join();
}
