#include "shell/BackingStore.h"

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
const QImage* StoreImage(QWidget& window)
{
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
}
} // namespace

// The image made ready before the window shows is the one its first paint draws into, and that
// paint covers it wholly: nothing of what the thread wrote is left on show.
TEST(BackingStoreWarmUp, TheFirstPaintDrawsIntoTheImageMadeReadyAndCoversIt)
{
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(640, 480);

    cBackingStoreWarmUp warmUp;
    warmUp.Start(window);
    const QImage* made = StoreImage(window);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->size(), window.size() * window.devicePixelRatio());
    const uchar* memory = made->constBits();

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QImage* painted = StoreImage(window);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->constBits(), memory);
    for (const QPoint at : {QPoint(0, 0), QPoint(639, 0), QPoint(320, 240), QPoint(0, 479), QPoint(639, 479)})
        EXPECT_EQ(painted->pixelColor(at * window.devicePixelRatio()), QColor(0x12, 0x34, 0x56)) << at.x() << "," << at.y();
}

// A window already on show holds what it drew: a warm-up started then leaves its store alone.
TEST(BackingStoreWarmUp, LeavesAWindowOnShowAlone)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QImage* before = StoreImage(window);
    ASSERT_NE(before, nullptr);
    const QImage shown = before->copy();

    window.resize(300, 150); // a start would make the store at the new size
    cBackingStoreWarmUp warmUp;
    warmUp.Start(window);
    const QImage* after = StoreImage(window);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->size(), shown.size());
    EXPECT_EQ(*after, shown);
}
