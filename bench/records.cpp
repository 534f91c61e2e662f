// The address book's walks over a full Records.Dat of 32767 records: the last-name search for a
// name that is not there (every record read) and Delete of record 1 (every other record copied
// into Records.Tmp, made durable and renamed into place). Each is printed as a ratio to reading
// the same file with cat and to copying it with cp, measured in the same run on the same file.

#include "BenchSupport.h"
#include "addressbook/AddressRecord.h"
#include "shell/RecordFile.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRecords = 32767;
constexpr int kRuns = 7;

QByteArray BuildBook()
{
    QByteArray bytes;
    bytes.reserve(qsizetype(kRecords) * kAddressRecordLength);
    for (int i = 1; i <= kRecords; ++i) {
        AddressRecord r;
        r.LastName = QStringLiteral("Surname%1").arg(i);
        r.FirstName = QStringLiteral("First");
        r.Address1 = QStringLiteral("%1 High Street").arg(i);
        r.Comments = QStringLiteral("Notes for record %1\r\nsecond line").arg(i);
        bytes += r.Encode();
    }
    return bytes;
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        std::exit(1);
    }
}
} // namespace

int main()
{
    WorkingFolder folder;
    if (!folder.entered())
        return 1;
    const QByteArray book = BuildBook();
    WriteFile(QStringLiteral("Records.Dat"), book);

    std::vector<double> cat, cp, cpSync, search, remove;
    for (int run = 0; run <= kRuns; ++run) { // run 0 warms the caches and is not counted
        const double catMs = Millis([] { Run({"/bin/cat", "Records.Dat"}); });
        const double cpMs = Millis([] { Run({"/bin/cp", "Records.Dat", "Copy.Dat"}); });
        QFile::remove(QStringLiteral("Copy.Dat"));
        // A copy that is on the disk when it is done, as Delete's must be.
        const double cpSyncMs = Millis([] {
            Run({"/bin/cp", "Records.Dat", "Copy.Dat"});
            Run({"/bin/sync", "Copy.Dat"});
        });
        QFile::remove(QStringLiteral("Copy.Dat"));

        cRecordFile file;
        if (!file.open(QStringLiteral("Records.Dat"), kAddressRecordLength)) {
            std::fprintf(stderr, "the book cannot be opened\n");
            return 1;
        }
        int found = -1;
        const double searchMs = Millis([&] { found = FindLastName(file, kRecords, QStringLiteral("NOBODY")); });
        bool deleted = false;
        const double deleteMs = Millis([&] {
            deleted = DeleteRecordFromFile(file, kRecords, 1, QStringLiteral("Records.Tmp")) &&
                      file.open(QStringLiteral("Records.Dat"), kAddressRecordLength);
        });
        if (found != 0 || !deleted || file.sizeInBytes() != qint64(kRecords - 1) * kAddressRecordLength) {
            std::fprintf(stderr, "the search or the delete went wrong\n");
            return 1;
        }
        file.close();
        WriteFile(QStringLiteral("Records.Dat"), book); // the full book again for the next run
        if (run == 0)
            continue;
        cat.push_back(catMs);
        cp.push_back(cpMs);
        cpSync.push_back(cpSyncMs);
        search.push_back(searchMs);
        remove.push_back(deleteMs);
    }

    const double catM = Median(cat), cpM = Median(cp), cpSyncM = Median(cpSync), searchM = Median(search),
                 deleteM = Median(remove);
    std::printf("Records.Dat: %d records, %.1f MiB; medians of %d runs\n", kRecords,
                double(book.size()) / (1024.0 * 1024.0), kRuns);
    std::printf("cat Records.Dat          %8.2f ms\n", catM);
    std::printf("cp Records.Dat           %8.2f ms\n", cpM);
    std::printf("cp, then sync the copy   %8.2f ms\n", cpSyncM);
    std::printf("search for absent name   %8.2f ms   %.2fx cat (aim: within 2x)\n", searchM, searchM / catM);
    std::printf("delete record 1          %8.2f ms   %.2fx cp  (aim: within 3x)   %.2fx cp and sync\n", deleteM,
                deleteM / cpM, deleteM / cpSyncM);
    return 0;
}
