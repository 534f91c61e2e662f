#pragma once
// What the desktop the program runs on says about how it may behave. Kept apart from Qt's headers:
// the desktop's settings library and Qt both claim the word "signals".

// Whether the desktop lets programs play event sounds: the GNOME setting
// org.gnome.desktop.sound event-sounds, which GNOME's sound settings turn off and which is the
// source of the toolkit's event-sounds setting. True where that setting, or the settings
// library, is not installed.
bool DesktopEventSoundsOn();
