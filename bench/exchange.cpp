// vCard in and out of a full book of 32767 records. The import of a 32767-card vCard 3.0 file into
// an empty folder (reading the file, as the import command does, and appending its cards to a new
// Records.Dat) is printed as a ratio to copying the Records.Dat it makes and syncing the copy, the
// export of that book (into a file) as a ratio to reading Records.Dat with cat. Each ratio is the
// median of the runs' own ratios, each run measuring both sides back to back on the same files,
// so that a change in the load of a shared machine between runs does not move it. Two more figures
// show where the import's time goes: its reading and parsing alone (the cards made into record
// bytes, no book), and its journaled append alone (the same bytes written a block at a time); two
// the export's: its cards made without a file, and the first export of the process, whose memory
// is fresh (run 0, which warms the caches and is not counted in the medians).

#include "BenchSupport.h"
#include "exchange/BookExchange.h"

#include <QFile>
#include <cstdio>
#include <vector>

namespace {
constexpr int kCards = 32767;
constexpr int kRuns = 5;

// Cards as a phone or a mail program exports them: a name, an address, two phones, an e-mail and
// a note, some of it folded.
QByteArray BuildCards()
{
    QByteArray bytes;
    for (int i = 1; i <= kCards; ++i)
        bytes += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Example//Contacts 1.0//EN\r\n"
                                "N:Surname%1;Firstname;Middle;;\r\nFN:Firstname Middle Surname%1\r\n"
                                "ADR;TYPE=home,pref:;;%1 High Street;Leeds;West Yorkshire;LS1 %1;United Kingdom\r\n"
                                "TEL;TYPE=cell,pref:+44 7700 9%1\r\nTEL;TYPE=work:+44 113 496 %1\r\n"
                                "EMAIL;TYPE=INTERNET:person%1@example.org\r\n"
                                "NOTE:Met at the conference in %1\\, talked about the garden and the new ro\r\n"
                                " of at the back of the house\r\nUID:%1-uid\r\nEND:VCARD\r\n")
                     .arg(i)
                     .toUtf8();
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
// The import's append alone: as many blank records as the import adds, a block at a time, through
// the journaled write into a new file.
void AppendBlank(const QString& name)
{
    QFile::remove(name);
    cRecordFile file;
    const QByteArray block(qsizetype(kRecordsPerRead) * kAddressRecordLength, ' ');
    bool done = file.open(name, kAddressRecordLength) && file.beginWrite(1, kCards);
    for (int first = 1; done && first <= kCards; first += kRecordsPerRead) {
        const int n = std::min(kRecordsPerRead, kCards - first + 1);
        done = bool(file.writeMore(QByteArrayView(block).first(qsizetype(n) * kAddressRecordLength)));
    }
    if (!done || !file.endWrite()) {
        std::fprintf(stderr, "the append went wrong\n");
        std::exit(1);
    }
}
} // namespace

int main()
{
    WorkingFolder folder;
    if (!folder.entered())
        return 1;
    const QString cardsFile = QStringLiteral("cards.vcf");
    WriteFile(cardsFile, BuildCards());
    const QString book = QStringLiteral("Records.Dat");

    std::vector<double> import, parse, append, cpSync, cat, exportMs, make, importRatio, exportRatio;
    double firstExport = 0;
    for (int run = 0; run <= kRuns; ++run) { // run 0 warms the caches and is not counted
        QFile::remove(book);
        ImportReport report;
        const double importMs = Millis([&] {
            const ImportFiles files = ReadImportFiles({cardsFile});
            cRecordFile file;
            if (files && file.open(book, kAddressRecordLength))
                report = ImportVCards(file, StoredRecords(file), *files);
        });
        if (report.added != kCards) {
            std::fprintf(stderr, "the import went wrong: %s\n", qPrintable(report.Text()));
            return 1;
        }
        const double cpSyncMs = Millis([] {
            Run({"/bin/cp", "Records.Dat", "Copy.Dat"});
            Run({"/bin/sync", "Copy.Dat"});
        });
        QFile::remove(QStringLiteral("Copy.Dat"));
        qsizetype parsed = 0;
        const double parseMs = Millis([&] {
            const ImportFiles files = ReadImportFiles({cardsFile});
            if (files)
                ReadVCards(files->first().bytes, [&](const VCardReading& card) { parsed += card.record.Encode().size(); });
        });
        const double appendMs = Millis([&] { AppendBlank(QStringLiteral("Append.Dat")); });
        QFile::remove(QStringLiteral("Append.Dat"));
        if (parsed != cRecordFile::length(book))
            return 1;
        const double catMs = Millis([] { Run({"/bin/cat", "Records.Dat"}); });
        qsizetype exported = 0;
        const double exportOne = Millis([&] {
            cRecordFile file;
            QFile out(QStringLiteral("out.vcf"));
            if (!file.open(book, kAddressRecordLength) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
                return;
            const Result<void> done = ExportVCards(file, StoredRecords(file), [&](QByteArrayView piece) -> Result<void> {
                if (out.write(piece.data(), piece.size()) != piece.size())
                    return Failure{out.errorString()};
                exported += piece.size();
                return {};
            });
            if (!done || !out.flush())
                exported = 0;
        });
        if (exported == 0)
            return 1;
        qsizetype made = 0;
        const double makeMs = Millis([&] {
            cRecordFile file;
            if (file.open(book, kAddressRecordLength))
                static_cast<void>(ExportVCards(file, StoredRecords(file), [&](QByteArrayView piece) -> Result<void> {
                    made += piece.size();
                    return {};
                }));
        });
        if (made != exported)
            return 1;
        if (run == 0) {
            firstExport = exportOne;
            continue;
        }
        make.push_back(makeMs);
        import.push_back(importMs);
        parse.push_back(parseMs);
        append.push_back(appendMs);
        cpSync.push_back(cpSyncMs);
        cat.push_back(catMs);
        exportMs.push_back(exportOne);
        importRatio.push_back(importMs / cpSyncMs);
        exportRatio.push_back(exportOne / catMs);
    }
    std::printf("%d cards, vCard 3.0 file %.1f MiB, Records.Dat %.1f MiB; medians of %d runs\n", kCards,
                double(cRecordFile::length(cardsFile)) / (1024.0 * 1024.0),
                double(cRecordFile::length(book)) / (1024.0 * 1024.0), kRuns);
    std::printf("cp Records.Dat, then sync the copy %8.2f ms\n", Median(cpSync));
    std::printf("cat Records.Dat                    %8.2f ms\n", Median(cat));
    std::printf("import into an empty folder        %8.2f ms   %.2fx cp and sync (aim: within 2x)\n", Median(import),
                Median(importRatio));
    std::printf("  of which reading the cards       %8.2f ms (alone, no book)\n", Median(parse));
    std::printf("  of which the journaled append    %8.2f ms (alone, blank records)\n", Median(append));
    std::printf("export the book                    %8.2f ms   %.2fx cat (aim: within 3x)\n", Median(exportMs),
                Median(exportRatio));
    std::printf("  of which making the cards        %8.2f ms (alone, no file)\n", Median(make));
    std::printf("  the first export in the process  %8.2f ms (not counted above)\n", firstExport);
    return 0;
}
