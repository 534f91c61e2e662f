#include "WindowHost.h"

#include "Convert.h"
#include "Random.h"
#include "RecordFile.h"

#include <cerrno>

Result<void> WindowHost::OpenDataFile(cRecordFile& file, const QString& name, int recordLength)
{
    Result<void> opened = file.open(name, recordLength);
    if (!opened) {
        DataFileFailed(file, opened.failure());
        return opened;
    }
    TellJournalSetAside(file);
    return opened;
}

namespace {
// The end (Exit, a logout) stored the windows and is the last write. A handler whose box stood
// when it came goes on once the box returns, as every box then does at once: whatever it would
// write now (a password chosen under the box, say) was never confirmed, and the program has
// already told the desktop it is done. It fails quietly, with no box to show.
Failure Unwritable() { return Failure::FromErrno(ECANCELED); }
} // namespace

Result<void> WindowHost::WriteRecords(cRecordFile& file, qint64 n, const QByteArray& records)
{
    if (ended())
        return Unwritable();
    Result<void> written = file.write(n, records);
    if (!written)
        DataWriteFailed(file, written.failure());
    return written;
}

Result<void> WindowHost::ReplaceWhole(cRecordFile& file, const QByteArray& records)
{
    if (ended())
        return Unwritable();
    Result<void> replaced = file.replaceWhole(records);
    if (!replaced)
        DataWriteFailed(file, replaced.failure());
    return replaced;
}

Bgr WindowHost::RandomPaletteColour() { return PaletteColour(int(RoundHalfEven(15 * random.Rnd()))); }
