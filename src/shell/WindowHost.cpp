#include "WindowHost.h"

#include "Convert.h"
#include "Random.h"
#include "RecordFile.h"

bool WindowHost::OpenDataFile(cRecordFile& file, const QString& name, int recordLength)
{
    if (!file.open(name, recordLength)) {
        DataFileFailed(file);
        return false;
    }
    TellJournalSetAside(file);
    return true;
}

bool WindowHost::WriteRecords(cRecordFile& file, qint64 n, const QByteArray& records)
{
    if (file.write(n, records))
        return true;
    DataWriteFailed(file);
    return false;
}

bool WindowHost::ReplaceWhole(cRecordFile& file, const QByteArray& records)
{
    if (file.replaceWhole(records))
        return true;
    DataWriteFailed(file);
    return false;
}

Bgr WindowHost::RandomPaletteColour() { return PaletteColour(int(RoundHalfEven(15 * random.Rnd()))); }
