#include "AppFixture.h"

#include "app/FrmWellcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTest>

AppFixture::AppFixture() : previousFolder_(QDir::currentPath())
{
    EXPECT_TRUE(folder_.isValid());
    QDir::setCurrent(folder_.path());
}

AppFixture::~AppFixture()
{
    faults.reset();
    app_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(previousFolder_);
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
        app().wellcome().Timer1.start(3'600'000);
    const bool loaded = QTest::qWaitFor([this] { return app().ended() || app().hasAddressBook(); }, 5000);
    EXPECT_TRUE(loaded) << "the address book did not load after the welcome screen was drawn";
}

QString AppFixture::path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

QByteArray AppFixture::readFile(const QString& name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void AppFixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool AppFixture::fileExists(const QString& name) const { return QFile::exists(path(name)); }

std::vector<ShownBox> AppFixture::takeShown()
{
    std::vector<ShownBox> boxes;
    boxes.swap(platform.shown);
    return boxes;
}
