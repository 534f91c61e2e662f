#pragma once
// A fresh working folder, the scripted platform at a fixed date and time, and the window registry
// built on them. Every test of a window starts here.

#include "ScriptedPlatform.h"
#include "app/App.h"
#include "shell/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;
    void TearDown() override;

    // The registry is built on first use, so a test can set the clock and files up first.
    App& app();
    // Throws the registry away, as ending and starting the program again does.
    void restart();
    // Starts the program as its main does and runs the event loop until the address book has
    // loaded behind the drawn backdrop, or the start-up ended the program. The book stays hidden:
    // its tick is held back for an hour.
    void startUp();

    // Files of the working folder.
    QByteArray readFile(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    bool fileExists(const QString& name) const;
    QString path(const QString& name) const;

    // The boxes shown since the last call, and forgets them.
    std::vector<ShownBox> takeShown();

    ScriptedPlatform platform;
    ScriptedRandom random;
    // The faults of the disk in force, while set; a test sets and clears them with emplace and reset.
    std::optional<FileFaults> faults;

private:
    QTemporaryDir folder_;
    QString previousFolder_;
    std::unique_ptr<App> app_;
};
