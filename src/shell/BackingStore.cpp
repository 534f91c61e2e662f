#include "BackingStore.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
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
