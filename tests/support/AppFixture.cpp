/*
 * Holds the program's window registry for a window test, built on first use over the scripted
 * platform and random source, and drives its start-up through the event loop. The destructor and
 * restart drop the registry and then deliver pending deferred deletions, so windows queued with
 * deleteLater are gone before the next test or start.
 */
#include "AppFixture.h"

#include "Controls.h"
#include "app/FrmWellcome.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

AppFixture::~AppFixture()
{
    faults.reset();
    app_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AppFixture::TearDown()
{
    EXPECT_EQ(platform.pendingAnswers(), 0u) << "answers were queued for boxes that never came";
}

App& AppFixture::app()
{
    if (!app_)
        app_ = std::make_unique<App>(platform, random);
    return *app_;
}

void AppFixture::restart()
{
    app_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform.ended = false;
}

void AppFixture::startUp()
{
    app().Start();
    // The tick that brings the book up is held back: a slow machine must not let it come first.
    if (!app().ended())
        Control<QTimer>(app().wellcome(), "Timer1").start(3'600'000);
    // Waits up to five seconds. Either outcome ends the wait, and only running out of time fails
    // the check below.
    const bool loaded = QTest::qWaitFor([this] { return app().ended() || app().hasAddressBook(); }, 5000);
    EXPECT_TRUE(loaded) << "the address book did not load after the welcome screen was drawn";
}

std::vector<ShownBox> AppFixture::takeShown()
{
    std::vector<ShownBox> boxes;
    boxes.swap(platform.shown);
    return boxes;
}
