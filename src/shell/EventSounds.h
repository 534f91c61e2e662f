#pragma once
// The desktop's event sounds: the freedesktop sound theme's sounds played through libcanberra,
// the library the desktops play their own event sounds with, so that the sound server plays them
// where the display's bell is silent (PulseAudio or PipeWire without a bell module, Wayland).
// Playing never waits: everything that touches the sound server runs on a thread of its own.
// Where no sound can be played (no sound server, no theme, event sounds turned off on the
// desktop) the display's bell stands in, as it always did.

#include "Platform.h"

#include <QThread>

class cSoundWorker;

class cEventSounds {
public:
    cEventSounds();
    ~cEventSounds();
    cEventSounds(const cEventSounds&) = delete;
    cEventSounds& operator=(const cEventSounds&) = delete;

    // Plays the sound once; a sound still playing is not started again over itself.
    void play(EventSound sound);
    // Ends the sound if it is playing.
    void stop(EventSound sound);

private:
    QThread thread_;
    cSoundWorker* worker_;
};
