#pragma once
// The scripted platform at a fixed date and time, and the window registry built on it, over a
// fresh working folder. Every test of a window starts here.

#include "FolderFixture.h"
#include "ScriptedPlatform.h"
#include "app/App.h"

#include <memory>

class AppFixture : public FolderFixture {
protected:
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

    // The boxes shown since the last call, and forgets them.
    std::vector<ShownBox> takeShown();

    ScriptedPlatform platform;
    ScriptedRandom random;

private:
    std::unique_ptr<App> app_;
};
