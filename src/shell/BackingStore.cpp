#include "BackingStore.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <unistd.h>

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
    writer_ = std::thread([bits, bytes, page] {
        for (qsizetype at = 0; at < bytes; at += page)
            bits[at] = 0;
    });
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
