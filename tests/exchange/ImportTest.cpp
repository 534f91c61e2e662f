// The import into Records.Dat: one append after the stored records, cards the book holds skipped,
// the most records a book takes, the way back from an export byte for byte, and what a failed
// write, a full disk or a kill leaves: the book as before or with all of the import.

#include "exchange/BookExchange.h"
#include "support/AppFixture.h"
#include "support/Faults.h"
#include "support/TalkingChild.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {
const QString kBook = QStringLiteral("Records.Dat");

QByteArray Cards(int from, int to)
{
    QByteArray bytes;
    for (int i = from; i <= to; ++i)
        bytes += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Name%1;First;;;\r\nTEL:%1\r\nEND:VCARD\r\n").arg(i).toUtf8();
    return bytes;
}

AddressRecord Named(const QString& last)
{
    AddressRecord r;
    r.LastName = last;
    r.FirstName = QStringLiteral("First");
    return r;
}

class Import : public AppFixture {
protected:
    ImportReport ImportInto(const QList<ImportSource>& files)
    {
        cRecordFile book;
        EXPECT_TRUE(book.open(kBook, kAddressRecordLength));
        return ImportVCards(book, StoredRecords(book), files);
    }

    // The book as the program finds it at its next start: the one record it held before, whole,
    // and no journal left to play back.
    void ExpectBookAsItWas(const QByteArray& before) const
    {
        cRecordFile book;
        ASSERT_TRUE(book.open(kBook, kAddressRecordLength));
        EXPECT_EQ(book.sizeInBytes(), before.size());
        EXPECT_EQ(book.read(1), before);
        EXPECT_FALSE(fileExists(cRecordFile::journalName(kBook)));
    }
};
} // namespace

TEST_F(Import, AppendsNewCardsAndSkipsWhatTheBookHolds)
{
    AddressRecord held = Named(QStringLiteral("Name1"));
    held.PhoneNumber = QStringLiteral("1");
    const QByteArray before = Named(QStringLiteral("Other")).Encode() + held.Encode();
    writeFile(kBook, before);

    const QByteArray file = Cards(1, 2) + Cards(2, 2) + "BEGIN:VCARD\r\nTEL:5\r\nEND:VCARD\r\n";
    ImportReport report = ImportInto({{QStringLiteral("a.vcf"), file}});
    EXPECT_TRUE(report.written);
    EXPECT_EQ(report.read, 4);
    EXPECT_EQ(report.added, 2) << "two equal cards of one file both come in";
    EXPECT_EQ(report.same, 1);
    EXPECT_EQ(report.damaged, 1);
    EXPECT_EQ(report.firstNew, 3);
    const QByteArray after = readFile(kBook);
    ASSERT_EQ(after.size(), 4 * kAddressRecordLength);
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(AddressRecord::Decode(after.mid(2 * kAddressRecordLength)).LastName.trimmed(), QStringLiteral("Name2"));
    EXPECT_TRUE(report.Text().contains(QStringLiteral("4 cards read: 2 added, 1 already in the book.")));
    EXPECT_TRUE(report.Text().contains(QStringLiteral("1 card skipped as damaged.")));
    EXPECT_TRUE(report.Text().contains(QStringLiteral("a.vcf, card 4: skipped: the card has neither N nor FN")));

    // The same file again, and once more beside itself: nothing more comes in.
    report = ImportInto({{QStringLiteral("a.vcf"), file}, {QStringLiteral("b.vcf"), Cards(3, 3) + Cards(3, 3)}});
    EXPECT_EQ(report.added, 2);
    report = ImportInto({{QStringLiteral("a.vcf"), file}, {QStringLiteral("b.vcf"), Cards(3, 3)}, {QStringLiteral("c.vcf"), Cards(3, 3)}});
    EXPECT_EQ(report.added, 0);
    EXPECT_EQ(report.same, 5);
    EXPECT_EQ(report.firstNew, 0);
    EXPECT_EQ(readFile(kBook).size(), 6 * kAddressRecordLength);
}

// Standard input is read as a file is, no further than the most an import takes: a stream without
// end (`yes | tolva import -`) is refused with the reason rather than read until memory runs out.
TEST_F(Import, StandardInputIsReadNoFurtherThanAFileIs)
{
    constexpr qint64 most = 1 << 20;
    for (const qint64 size : {most, most + 1}) {
        SCOPED_TRACE(size);
        FILE* in = std::tmpfile();
        ASSERT_NE(in, nullptr);
        const QByteArray bytes(size, 'x');
        ASSERT_EQ(std::fwrite(bytes.constData(), 1, size_t(size), in), size_t(size));
        std::rewind(in);
        const ImportFiles read = ReadImportFiles({QStringLiteral("-")}, in, most);
        std::fclose(in);
        if (size <= most) {
            ASSERT_TRUE(read);
            EXPECT_EQ(read->front().bytes.size(), size);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.failure().text,
                      QStringLiteral("cannot read -: it is larger than 1 MiB, more than the program reads of a file"));
        }
    }
}

TEST_F(Import, AnExportImportedIntoAnEmptyFolderGivesTheSameBook)
{
    AddressRecord full = Named(QStringLiteral("Smith"));
    full.Address1 = QStringLiteral(" 1 High St ");
    full.Address2 = QStringLiteral("Leeds");
    full.State = QStringLiteral("Yorks");
    full.Zip = QStringLiteral("LS1");
    full.PhoneNumber = QStringLiteral("0113");
    full.Comments = QStringLiteral("a, b; c\\\r\n\r\nlast line  \r\n");
    full.AlarmDate = QStringLiteral("01/02/25");
    const QByteArray book = full.Encode() + AddressRecord().Encode() + full.Encode() + AddressRecord().Encode();
    writeFile(kBook, book);
    QByteArray cards;
    {
        cRecordFile file;
        ASSERT_TRUE(file.open(kBook, kAddressRecordLength));
        const Result<QByteArray> exported = ExportVCards(file, StoredRecords(file));
        ASSERT_TRUE(exported);
        cards = *exported;
    }
    ASSERT_TRUE(QFile::remove(kBook));
    const ImportReport report = ImportInto({{QStringLiteral("book.vcf"), cards}});
    EXPECT_EQ(report.added, 4);
    EXPECT_TRUE(report.cards.isEmpty()) << report.Text().toStdString();
    EXPECT_EQ(readFile(kBook), book);
}

// A record that cannot be read would go out as a blank card: the export says so instead.
TEST_F(Import, AnExportStopsAtARecordItCannotRead)
{
    writeFile(kBook, Named(QStringLiteral("Ash")).Encode() + Named(QStringLiteral("Oak")).Encode());
    cRecordFile book;
    ASSERT_TRUE(book.open(kBook, kAddressRecordLength));
    FailingFile unreadable(FileOp::Read, kBook);
    const Result<QByteArray> exported = ExportVCards(book, StoredRecords(book));
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.failure().text, QStringLiteral("Records.Dat cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(EIO))));
}

TEST_F(Import, AFullBookTakesNoMore)
{
    // A book of 32766 records (sparse: their bytes do not matter) has room for one.
    {
        QFile file(kBook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(kMostRecords - 1) * kAddressRecordLength));
    }
    ImportReport report = ImportInto({{QStringLiteral("a.vcf"), Cards(1, 3)}});
    EXPECT_EQ(report.added, 1);
    EXPECT_EQ(report.noRoom, 2);
    EXPECT_EQ(report.firstNew, kMostRecords);
    EXPECT_TRUE(report.Text().contains(QStringLiteral("2 cards not added: the book holds no more than 32,767 records.")));
    report = ImportInto({{QStringLiteral("b.vcf"), Cards(4, 4)}});
    EXPECT_EQ(report.added, 0);
    EXPECT_EQ(report.noRoom, 1);
    EXPECT_EQ(cRecordFile::length(kBook), qint64(kMostRecords) * kAddressRecordLength);
}

TEST_F(Import, AFailedWriteLeavesTheBookAsItWas)
{
    const QByteArray before = Named(QStringLiteral("Kept")).Encode();
    const std::function<FileFaults::Plan()> plans[] = {
        [] { return FileFaults::Plan{.fail = [](FileOp op, const QString& path) { return op == FileOp::Write && path == kBook; }}; },
        [] { return FileFaults::Plan{.fail = [](FileOp op, const QString& path) { return op == FileOp::Sync && path == kBook; }}; },
        // The disk fills in the middle of the new records.
        [] { return FileFaults::Plan{.writeLimit = NextWriteCutAfter(kBook, 3 * kAddressRecordLength + 17)}; },
        // The disk is full before the journal is whole.
        [] { return FileFaults::Plan{.writeLimit = [](const QString& path) -> qint64 { return path.endsWith(QLatin1String("-journal")) ? 10 : -1; }}; },
    };
    for (const auto& plan : plans) {
        writeFile(kBook, before);
        {
            FileFaults fault(plan());
            const ImportReport report = ImportInto({{QStringLiteral("a.vcf"), Cards(1, 10)}});
            EXPECT_EQ(report.added, 0);
            EXPECT_FALSE(report.written);
            EXPECT_TRUE(report.Text().startsWith(QStringLiteral("Nothing was imported: Records.Dat cannot be written")))
                << report.Text().toStdString();
        }
        // Opened again, a journal that a failing sync left is played back.
        ExpectBookAsItWas(before);
    }
}

TEST_F(Import, AFullDiskAfterTheFirstBlockOfRecordsLeavesTheBookAsItWas)
{
    // An import of more records than go into the book at a time, where the disk fills once the
    // first of them are on it.
    const QByteArray before = Named(QStringLiteral("Kept")).Encode();
    writeFile(kBook, before);
    {
        FileFaults full({.writeLimit = DiskFullAfter(kBook, 300 * qint64(kAddressRecordLength))});
        const ImportReport report = ImportInto({{QStringLiteral("a.vcf"), Cards(1, 600)}});
        EXPECT_EQ(report.added, 0);
        EXPECT_TRUE(report.Text().startsWith(QStringLiteral("Nothing was imported: Records.Dat cannot be written")))
            << report.Text().toStdString();
    }
    ExpectBookAsItWas(before);
}

TEST_F(Import, AFailedSyncPartWayThroughABigImportLeavesTheBookAsItWas)
{
    // A big import is made durable a part at a time as it goes; the first such sync fails.
    const QByteArray before = Named(QStringLiteral("Kept")).Encode();
    writeFile(kBook, before);
    {
        FileFaults failing({.fail = [synced = false](FileOp op, const QString& path) mutable {
            return op == FileOp::Sync && path == kBook && !std::exchange(synced, true);
        }});
        const ImportReport report = ImportInto({{QStringLiteral("a.vcf"), Cards(1, 4000)}});
        EXPECT_EQ(report.added, 0);
        // The user hears why: the sync's own failure.
        EXPECT_TRUE(report.Text().startsWith(QStringLiteral("Nothing was imported: Records.Dat cannot be written: %1")
                                                 .arg(QString::fromLocal8Bit(std::strerror(EIO)))))
            << report.Text().toStdString();
    }
    ExpectBookAsItWas(before);
}

namespace {
// Imports the cards in a child process that is killed: at random once the records start to go onto
// the disk, or once the whole import is on the disk but its journal not yet removed. The child
// tells through `tell` when it gets there.
[[noreturn]] void ImportAndWait(int tell, const QByteArray& cards, bool stopBeforeTheJournalGoes)
{
    cRecordFile book;
    if (!book.open(kBook, kAddressRecordLength))
        _exit(2);
    // The fault seam only watches: it says when the records start to go onto the disk.
    FileFaults watch({.fail = [&](FileOp op, const QString& path) {
                          if (stopBeforeTheJournalGoes && op == FileOp::Remove && path.endsWith(QLatin1String("-journal"))) {
                              (void)!::write(tell, "!", 1);
                              for (;;)
                                  ::pause();
                          }
                          return false;
                      },
                      .writeLimit = [&](const QString& path) -> qint64 {
                          if (path == kBook && !stopBeforeTheJournalGoes)
                              (void)!::write(tell, "w", 1);
                          return -1;
                      }});
    ImportVCards(book, StoredRecords(book), {{QStringLiteral("a.vcf"), cards}});
    for (;;)
        ::pause();
}
} // namespace

TEST_F(Import, KilledMidImportTheBookIsAsBeforeOrHasAllOfIt)
{
    const QByteArray before = Named(QStringLiteral("Kept")).Encode();
    const QByteArray cards = Cards(1, 1000);
    std::mt19937 pick(20240316);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    for (int round = 0; round < 24; ++round) {
        writeFile(kBook, before);
        const bool stopped = round % 4 == 0;
        const TalkingChild child = ForkTalkingChild([&](int tell) { ImportAndWait(tell, cards, stopped); });
        ASSERT_GE(child.pid, 0);
        char said = 0;
        ASSERT_EQ(::read(child.said, &said, 1), 1) << "the import stopped before it wrote";
        if (!stopped)
            usleep(useconds_t(microseconds(pick)));
        ::kill(child.pid, SIGKILL);
        ::close(child.said);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);

        cRecordFile book;
        ASSERT_TRUE(book.open(kBook, kAddressRecordLength));
        EXPECT_TRUE(book.journalSetAside().isEmpty());
        const qint64 size = book.sizeInBytes();
        book.close();
        const QByteArray after = readFile(kBook);
        EXPECT_TRUE(after.startsWith(before));
        if (stopped)
            EXPECT_EQ(size, before.size()) << "a journal still there undoes the whole import";
        else
            EXPECT_TRUE(size == before.size() || size == before.size() + 1000 * kAddressRecordLength) << size;
    }
}
