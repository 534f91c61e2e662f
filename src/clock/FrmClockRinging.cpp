// The clock's alarms ringing: the check once a second, the stop buttons, the notifications on the
// desktop and the alarm sound.

#include "FrmClock.h"

#include "shell/Platform.h"
#include "shell/WindowHost.h"

#include <QPointer>
#include <QPushButton>
#include <utility>

FrmClock::cRinger& FrmClock::RingerOf(AlarmKind kind)
{
    for (cRinger& ringer : ringers_)
        if (ringer.kind == kind)
            return ringer;
    Q_UNREACHABLE();
}

void FrmClock::Timer1_Timer()
{
    const QDateTime now = host.platform.now();
    const AlarmsCheck check = CheckAlarms(alarms_, now);
    DrawAlarms();
    for (size_t k = 0; k < ringers_.size(); ++k)
        Ring(RingerOf(kAlarmKinds[k]), check.alarms[k]);
    // The next start makes up a programmed ring that fell due after Clock.Dat was last touched;
    // touching it as the ring starts tells it that this one was not missed.
    if (check.alarms[size_t(AlarmKind::Programmed)].starts)
        MarkProgrammedRing(now);
    if (check.soundEnds)
        host.platform.stopSound(EventSound::AlarmClockElapsed);
}

void FrmClock::Ring(cRinger& ringer, const cAlarm::Check& check)
{
    Platform& platform = host.platform;
    if (check.starts) {
        // The window may lie behind others: the desktop tells the user which alarm rings.
        if (ringer.notice)
            platform.closeNotification(ringer.notice);
        ringer.notice = platform.notify({.summary = AlarmName(ringer.kind),
                                         .body = RingText(alarms_, ringer.kind),
                                         .actionLabel = QStringLiteral("Show")},
                                        [clock = QPointer<FrmClock>(this)] {
                                            if (clock)
                                                clock->BringUp();
                                        });
    } else if (!check.rings && ringer.notice) {
        platform.closeNotification(std::exchange(ringer.notice, 0));
    }
    if (check.beeps)
        platform.playSound(EventSound::AlarmClockElapsed);
}

void FrmClock::EndRing(AlarmKind kind)
{
    cRinger& ringer = RingerOf(kind);
    if (ringer.notice)
        host.platform.closeNotification(std::exchange(ringer.notice, 0));
    if (SoundEndsWithRing(alarms_))
        host.platform.stopSound(EventSound::AlarmClockElapsed);
}
