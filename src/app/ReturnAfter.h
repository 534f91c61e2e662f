#pragma once
// The window that was in use as a help or about window came up, which is put back in use once
// that window goes. Left to itself the window manager hands the activation to a window of its own
// choosing as a window goes: xfwm4 and openbox pass over the tool windows to the welcome screen
// behind everything, where what the user typed next went nowhere.

#include "shell/Form.h"

#include <QPointer>

class WindowHost;

class cReturnAfter {
public:
    // As the window comes up: the window in use then, unless that is the window itself.
    void Remember(const QWidget& self);
    // Puts the window remembered back in use, when it is still on show. The welcome screen is
    // only activated: brought up, it would stand over the windows it sent behind it.
    void GiveBack(WindowHost& host);

private:
    QPointer<cForm> asker_;
};
