#include "BackingStore.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <unistd.h>

cBackingStoreWarmUp::~cBackingStoreWarmUp() { Wait(); }

void cBackingStoreWarmUp::Start(QWidget& window)
{
    // Only X11's backing store makes its image at the resize and paints into that same image
    // later; another platform's may make its buffers only as the paint begins. Once a window is
    // on show its store holds what is drawn: it is never written into from here.
    if (started_ || window.isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    started_ = true;
    window.winId();
    QBackingStore* store = window.backingStore();
    if (!store)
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
    writer_ = std::thread([bits, bytes, page] {
        for (qsizetype at = 0; at < bytes; at += page)
            bits[at] = 0;
    });
}

void cBackingStoreWarmUp::Wait()
{
    if (writer_.joinable())
        writer_.join();
}
