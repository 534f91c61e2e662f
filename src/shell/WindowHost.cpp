#include "WindowHost.h"

#include "Convert.h"
#include "Random.h"
#include "RecordFile.h"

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

Result<void> WindowHost::WriteRecords(cRecordFile& file, qint64 n, const QByteArray& records)
{
    Result<void> written = file.write(n, records);
    if (!written)
        DataWriteFailed(file, written.failure());
    return written;
}

Result<void> WindowHost::ReplaceWhole(cRecordFile& file, const QByteArray& records)
{
    Result<void> replaced = file.replaceWhole(records);
    if (!replaced)
        DataWriteFailed(file, replaced.failure());
    return replaced;
}

Bgr WindowHost::RandomPaletteColour() { return PaletteColour(int(RoundHalfEven(15 * random.Rnd()))); }
