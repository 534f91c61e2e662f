#include "EventSounds.h"

#include "DesktopSettings.h"
#include "SystemLibrary.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <atomic>
#include <canberra.h>

namespace {
// The sound theme's name of each sound, which is also the id canberra knows a playing sound by.
struct SoundEvent {
    const char* id;
    const char* description;
    uint32_t playId;
    int bells;       // how many times the bell stands in for it
    bool carriesOn;  // played again while it still plays, it goes on rather than start over itself
};

// Each beep is a sound of its own. The alarm is played at every ring step, once a second, and is
// longer than that; a ring step was two beeps of the bell, and its stand-in keeps it so.
constexpr SoundEvent kEvents[] = {
    {"bell", "Bell", 1, 1, false},
    {"alarm-clock-elapsed", "Alarm", 2, 2, true},
};

const SoundEvent& EventOf(EventSound sound) { return kEvents[int(sound)]; }

// canberra's functions, from the library opened at the first sound; nothing where it is not
// installed, and the bell stands in.
struct Canberra {
    cSystemLibrary library{"libcanberra.so.0"};
    SYSTEM_LIBRARY_FUNCTION(ca_context_create);
    SYSTEM_LIBRARY_FUNCTION(ca_context_change_props);
    SYSTEM_LIBRARY_FUNCTION(ca_context_open);
    SYSTEM_LIBRARY_FUNCTION(ca_context_destroy);
    SYSTEM_LIBRARY_FUNCTION(ca_context_play_full);
    SYSTEM_LIBRARY_FUNCTION(ca_context_cancel);
    SYSTEM_LIBRARY_FUNCTION(ca_proplist_create);
    SYSTEM_LIBRARY_FUNCTION(ca_proplist_sets);
    SYSTEM_LIBRARY_FUNCTION(ca_proplist_destroy);
};

const Canberra* CanberraLibrary()
{
    static const Canberra canberra;
    return canberra.library.Complete() ? &canberra : nullptr;
}

// How long the program goes on with the bell after the sound server could not be reached,
// before it tries again: a server started later is found, and one that is missing is not asked
// for at every ring.
constexpr int kRetryMs = 60 * 1000;
} // namespace

// Lives on the sounds' own thread; every call to canberra is made there, and canberra's own
// thread reports the end of each sound.
class cSoundWorker final : public QObject {
public:
    ~cSoundWorker() override { close(); }

    void play(EventSound sound)
    {
        const SoundEvent& event = EventOf(sound);
        if (!DesktopEventSoundsOn() || !open()) {
            ringBell(event.bells);
            return;
        }
        std::atomic<bool>& playing = playing_[int(sound)];
        if (playing.exchange(true) && event.carriesOn)
            return;
        const Canberra& ca = *CanberraLibrary();
        ca_proplist* properties = nullptr;
        ca.ca_proplist_create(&properties);
        ca.ca_proplist_sets(properties, CA_PROP_EVENT_ID, event.id);
        ca.ca_proplist_sets(properties, CA_PROP_EVENT_DESCRIPTION, event.description);
        const int result = ca.ca_context_play_full(context_, event.playId, properties, &cSoundWorker::Finished, this);
        ca.ca_proplist_destroy(properties);
        if (result < 0) {
            playing = false;
            ringBell(event.bells);
        }
    }

    void stop(EventSound sound)
    {
        if (context_)
            CanberraLibrary()->ca_context_cancel(context_, EventOf(sound).playId);
    }

    void close()
    {
        if (context_)
            CanberraLibrary()->ca_context_destroy(context_);
        context_ = nullptr;
    }

private:
    // Connects to the sound server, unless that failed a short while ago. A context is made only
    // with the sound library at hand, so every call on one finds the library there.
    bool open()
    {
        if (context_)
            return true;
        const Canberra* ca = CanberraLibrary();
        if (!ca || !retry_.hasExpired())
            return false;
        ca_context* context = nullptr;
        if (ca->ca_context_create(&context) < 0)
            return false;
        ca->ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Tolva PIM", CA_PROP_APPLICATION_ID, "tolva",
                                    CA_PROP_APPLICATION_ICON_NAME, "tolva", nullptr);
        if (ca->ca_context_open(context) < 0) {
            ca->ca_context_destroy(context);
            retry_.setRemainingTime(kRetryMs);
            return false;
        }
        context_ = context;
        return true;
    }

    // Runs on canberra's thread when a sound ends: played out, cancelled or failed.
    static void Finished(ca_context*, uint32_t playId, int error, void* self)
    {
        auto* worker = static_cast<cSoundWorker*>(self);
        for (const SoundEvent& event : kEvents) {
            if (event.playId != playId)
                continue;
            worker->playing_[&event - kEvents] = false;
            if (error < 0 && error != CA_ERROR_CANCELED && error != CA_ERROR_DESTROYED)
                worker->ringBell(event.bells);
        }
    }

    // The display's bell, rung on the user-interface thread where it belongs.
    void ringBell(int times)
    {
        QMetaObject::invokeMethod(
            qApp,
            [times] {
                for (int i = 0; i < times; ++i)
                    QApplication::beep();
            },
            Qt::QueuedConnection);
    }

    ca_context* context_ = nullptr;
    QDeadlineTimer retry_{0};
    std::atomic<bool> playing_[std::size(kEvents)] = {};
};

cEventSounds::cEventSounds() : worker_(new cSoundWorker)
{
    thread_.setObjectName(QStringLiteral("event sounds"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

cEventSounds::~cEventSounds()
{
    // The sounds end with the program; the connection is closed on the thread that opened it.
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->close(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

void cEventSounds::play(EventSound sound)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, sound] { worker->play(sound); }, Qt::QueuedConnection);
}

void cEventSounds::stop(EventSound sound)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, sound] { worker->stop(sound); }, Qt::QueuedConnection);
}
