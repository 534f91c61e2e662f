// The clock's alarms in Clock.Dat: one record of the date-and-time alarm and the programmed clock.

#include "FrmClock.h"

#include "shell/WindowHost.h"

namespace {
const QString kClockFile = QStringLiteral("Clock.Dat");
} // namespace

bool FrmClock::OpenClockFile()
{
    if (!host.OpenDataFile(clockFile, kClockFile, RecordLength(kClockFields)))
        return false;
    ShowClock();
    return true;
}

void FrmClock::ShowClock()
{
    const Result<QByteArray> stored = clockFile.read(1);
    if (!stored)
        host.DataReadFailed(clockFile, stored.failure());
    ReadClockRecord(alarms_, stored.valueOr({}));
    DrawAlarms();
}

bool FrmClock::SaveClock()
{
    // Alarms that could not be read are shown blank: that is not written over what the file holds.
    if (!clockFile.wasRead(1))
        return true;
    // The write is journaled: on the disk, whole, before it returns; on failure the old record stays.
    return host.WriteRecords(clockFile, 1, ClockRecordBytes(alarms_)).ok();
}

void FrmClock::MarkProgrammedRing(const QDateTime& now)
{
    // Should this fail, the ring comes once more at the next start, which is the safer way to be
    // wrong; so the user is not troubled with it.
    static_cast<void>(clockFile.touch(now));
}
