#include "BookExchange.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// A record as its content: each field without zero bytes and without the blanks that pad it, so
// that a record is found equal to a card however it was padded.
QByteArray Content(QByteArrayView record)
{
    QByteArray key;
    qsizetype offset = 0;
    for (int width : kAddressWidths) {
        const QByteArrayView field = record.sliced(offset, width);
        qsizetype end = width;
        while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0'))
            --end;
        for (char c : field.first(end))
            if (c != '\0')
                key.append(c);
        key.append('\0');
        offset += width;
    }
    return key;
}

QSet<QByteArray> ContentsOf(const cRecordFile& book, int count)
{
    QSet<QByteArray> contents;
    const int length = book.recordLength();
    QByteArray block;
    for (qint64 first = 1; first <= count; first += kRecordsPerRead) {
        const int n = int(std::min<qint64>(kRecordsPerRead, count - first + 1));
        // A record that cannot be read only hides a card the book may hold already: the import
        // appends, and what the book holds stays as it is.
        static_cast<void>(book.read(first, n, block));
        for (int k = 0; k < n; ++k)
            contents.insert(Content(QByteArrayView(block).sliced(qsizetype(k) * length, length)));
    }
    return contents;
}

// The new records of an import on their way into the book, a block at a time, all in one journaled
// write: it is begun with the first block and made durable at the end, so that a kill or a failure
// leaves the book as it was, and the records are never all in memory together. A thread of its own
// writes the blocks, in order, and makes them durable every few megabytes while the cards after
// them are read, so that the disk works beside the reading and little is left for the end. Between
// the first block and Finish() only that thread touches the book.
class cAppend {
public:
    cAppend(cRecordFile& book, qint64 first, qint64 most) : book_(book), first_(first), most_(most) {}
    ~cAppend() { StopWriter(); }
    cAppend(const cAppend&) = delete;
    cAppend& operator=(const cAppend&) = delete;

    // After a failed write the records go nowhere: the import still counts them for its report.
    void Add(QByteArrayView record)
    {
        if (block_.isEmpty())
            block_.reserve(BlockBytes());
        block_.append(record);
        if (block_.size() >= BlockBytes())
            Hand();
    }

    // Writes what is left and ends the write (called once a record was added).
    Result<void> Finish()
    {
        if (!block_.isEmpty())
            Hand();
        StopWriter();
        if (written_)
            Check(book_.endWrite());
        return written_;
    }

private:
    // Blocks waiting for the writer: enough (6 MB) for the reading to go on through a sync, few
    // enough to hold little memory.
    static constexpr size_t kQueued = 8;
    // How much is written between two syncs of the write.
    static constexpr qsizetype kSyncEvery = qsizetype(8) << 20;

    qsizetype BlockBytes() const { return qsizetype(kRecordsPerRead) * book_.recordLength(); }

    // Queues the block for the writer, once there is room, and goes on in the memory of one it wrote.
    void Hand()
    {
        if (!writer_.joinable())
            writer_ = std::thread([this] { Write(); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queued_.size() < kQueued; });
        queued_.push_back(std::move(block_));
        block_ = std::exchange(spare_, QByteArray());
        changed_.notify_all();
    }

    void StopWriter()
    {
        if (!writer_.joinable())
            return;
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }

    // The writer thread: each block in turn, until the queue is empty and no more will come.
    void Write()
    {
        qsizetype unsynced = 0;
        for (;;) {
            QByteArray block;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return !queued_.empty() || ending_; });
                if (queued_.empty())
                    return;
                block = std::move(queued_.front());
                queued_.pop_front();
            }
            changed_.notify_all();
            if (WriteBlock(block) && (unsynced += block.size()) >= kSyncEvery) {
                unsynced = 0;
                Check(book_.syncWritten());
            }
            block.resize(0); // its memory serves a later block
            const std::lock_guard lock(mutex_);
            spare_ = std::move(block);
        }
    }

    bool WriteBlock(const QByteArray& block)
    {
        if (!written_)
            return false;
        if (!begun_ && !Check(book_.beginWrite(first_, most_)))
            return false;
        begun_ = true;
        return Check(book_.writeMore(block));
    }

    // Keeps the first failure, which ends the write, in words that name the book.
    bool Check(const Result<void>& step)
    {
        if (!step)
            written_ = Failure{QStringLiteral("%1 cannot be written: %2").arg(book_.name(), step.failure().text)};
        return step.ok();
    }

    cRecordFile& book_;
    qint64 first_;
    qint64 most_;
    QByteArray block_; // the block being filled

    // The writer's: read by others only once it has ended.
    bool begun_ = false;
    Result<void> written_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> queued_;
    QByteArray spare_; // the memory of a block written
    bool ending_ = false;
    std::thread writer_;
};

// The threads that write the cards of runs of records while the calling thread reads the runs
// after them and hands on the ones before, in order: the record file is read by the calling thread
// alone. Run r lies in place r % places(): the calling thread reads its records there (Records),
// hands it over (Hand) and takes its cards (Written) before run r + places() takes the place. As
// many threads as the system gives, up to the number asked for; with none, the calling thread
// writes each run's cards itself as it hands it over, and the export is the same.
class cCardWriters {
public:
    explicit cCardWriters(int threads)
    {
        for (int i = 0; i < threads; ++i) {
            try {
                threads_.emplace_back([this] { Work(); });
            } catch (const std::exception&) {
                break; // the system gives no more: the threads there are do the work
            }
        }
        // Two runs a thread: one to write, one waiting for it.
        places_.resize(std::max<size_t>(1, 2 * threads_.size()));
    }
    ~cCardWriters()
    {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true; // what is still queued is not wanted (the export failed)
        }
        handed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    cCardWriters(const cCardWriters&) = delete;
    cCardWriters& operator=(const cCardWriters&) = delete;

    qint64 places() const { return qint64(places_.size()); }
    QByteArray& Records(qint64 run) { return Place(run).records; }

    void Hand(qint64 run)
    {
        Run& place = Place(run);
        if (threads_.empty()) {
            WriteVCardRun(place.records, place.cards, hash_);
            place.written = true;
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            place.written = false;
            queued_.push_back(&place);
        }
        handed_.notify_one();
    }

    // The run's cards, once they are written.
    VCardRun& Written(qint64 run)
    {
        Run& place = Place(run);
        std::unique_lock lock(mutex_);
        written_.wait(lock, [&] { return place.written; });
        return place.cards;
    }

private:
    struct Run {
        QByteArray records;
        VCardRun cards;
        bool written = false;
    };

    Run& Place(qint64 run) { return places_[size_t(run % places())]; }

    void Work()
    {
        cSha1 hash;
        for (;;) {
            Run* run = nullptr;
            {
                std::unique_lock lock(mutex_);
                handed_.wait(lock, [this] { return ending_ || !queued_.empty(); });
                if (ending_)
                    return;
                run = queued_.front();
                queued_.pop_front();
            }
            WriteVCardRun(run->records, run->cards, hash);
            {
                const std::lock_guard lock(mutex_);
                run->written = true;
            }
            written_.notify_one();
        }
    }

    std::vector<Run> places_;
    cSha1 hash_; // the calling thread's, when there are no threads

    std::mutex mutex_;
    std::condition_variable handed_;
    std::condition_variable written_;
    std::deque<Run*> queued_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

// The most bytes an import reads of one file: far above any address book's cards, photos and all,
// and still within what a desktop holds in memory.
constexpr qint64 kImportFileMost = qint64(1) << 30;

Result<QByteArray> ReadStream(FILE* in)
{
    QFile file;
    QByteArray bytes = file.open(in, QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        return Failure{file.errorString()};
    return bytes;
}

QString Cards(int n) { return n == 1 ? QStringLiteral("1 card") : QStringLiteral("%1 cards").arg(n); }
} // namespace

int StoredRecords(const cRecordFile& book)
{
    const qint64 size = book.sizeInBytes();
    return size == 0 ? 0 : RecordCountForLength(size);
}

ImportFiles ReadImportFiles(const QStringList& names, FILE* in)
{
    QList<ImportSource> files;
    for (const QString& name : names) {
        const bool standardInput = name == QStringLiteral("-");
        // A named file is outside input (a drop, a start with files): what is no ordinary file is not
        // waited on or read without end. Standard input is the pipe the user set up.
        Result<QByteArray> bytes = standardInput ? ReadStream(in) : posix::ReadOrdinaryFile(name, kImportFileMost);
        if (!bytes)
            return Failure{QStringLiteral("cannot read %1: %2").arg(name, bytes.failure().text)};
        files.append({standardInput ? QStringLiteral("standard input") : name, *std::move(bytes)});
    }
    return files;
}

ImportReport ImportVCards(cRecordFile& book, int storedRecords, const QList<ImportSource>& files)
{
    ImportReport report;
    QSet<QByteArray> held = ContentsOf(book, storedRecords);
    const int room = std::max(0, kMostRecords - storedRecords);
    cAppend append(book, storedRecords + 1, room);
    int adding = 0;
    QByteArray bytes(kAddressRecordLength, Qt::Uninitialized); // each card's record in turn
    for (qsizetype f = 0; f < files.size(); ++f) {
        const ImportSource& source = files[f];
        // The contents this file adds, for the files after it: a later file's equal card is the same.
        const bool laterFiles = f + 1 < files.size();
        QList<QByteArray> added;
        const QStringList problems = ReadVCards(source.bytes, [&](const VCardReading& card) {
            ++report.read;
            ImportReport::Outcome outcome = ImportReport::Outcome::Added;
            if (card.damaged) {
                outcome = ImportReport::Outcome::Damaged;
                ++report.damaged;
            } else {
                card.record.EncodeInto(bytes.data());
                const bool compared = !held.isEmpty() || laterFiles;
                const QByteArray content = compared ? Content(bytes) : QByteArray();
                if (compared && held.contains(content)) {
                    outcome = ImportReport::Outcome::Same;
                    ++report.same;
                } else if (adding == room) {
                    outcome = ImportReport::Outcome::NoRoom;
                    ++report.noRoom;
                } else {
                    append.Add(bytes);
                    if (laterFiles)
                        added.append(content);
                    ++adding;
                }
            }
            // What was changed matters for the cards that came in; a damaged one says why it did not.
            if ((outcome == ImportReport::Outcome::Added || outcome == ImportReport::Outcome::Damaged) &&
                !card.notes.isEmpty())
                report.cards.append({source.name, card.index, card.label, outcome, card.notes});
        });
        for (const QString& problem : problems)
            report.problems.append(QStringLiteral("%1: %2").arg(source.name, problem));
        for (const QByteArray& content : added)
            held.insert(content);
    }
    if (adding > 0) {
        report.written = append.Finish();
        if (!report.written)
            return report;
        report.added = adding;
        report.firstNew = storedRecords + 1;
    }
    return report;
}

QString ImportReport::Text() const
{
    QStringList lines;
    if (!written)
        lines.append(QStringLiteral("Nothing was imported: %1.").arg(written.failure().text));
    else
        lines.append(QStringLiteral("%1 read: %2 added, %3 already in the book.").arg(Cards(read)).arg(added).arg(same));
    if (damaged > 0)
        lines.append(QStringLiteral("%1 skipped as damaged.").arg(Cards(damaged)));
    if (noRoom > 0)
        lines.append(QStringLiteral("%1 not added: the book holds no more than 32,767 records.").arg(Cards(noRoom)));
    lines += problems;
    for (const Card& card : cards) {
        if (card.notes.isEmpty())
            continue;
        const QString name = card.label.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(card.label);
        lines.append(QStringLiteral("%1, card %2%3: %4").arg(card.file).arg(card.index).arg(name, card.notes.join(QStringLiteral("; "))));
    }
    return lines.join(QLatin1Char('\n'));
}

Result<void> ExportVCards(const cRecordFile& book, int storedRecords, const ExportPieces& write)
{
    // Runs big enough that writing their cards outweighs handing them to a thread (a wake-up takes
    // tens of microseconds on a virtual machine, a run's cards some hundreds), small enough to
    // stay in the processor's cache, and few in memory at once, which then serves every run after
    // them instead of a fresh array for the whole file.
    constexpr int kRecordsPerRun = 128;
    // A few threads share the writing of the cards; more would only wait on the calling thread,
    // whose reading of the records and writing of the cards is the bottleneck then.
    constexpr qint64 kMostThreads = 4;
    const qint64 runs = (qint64(storedRecords) + kRecordsPerRun - 1) / kRecordsPerRun;
    const qint64 cores = std::thread::hardware_concurrency();
    cCardWriters writers(int(std::max<qint64>(0, std::min({kMostThreads, cores - 1, runs - 1}))));
    cVCardUids uids;
    const auto handOn = [&](qint64 run) {
        VCardRun& cards = writers.Written(run);
        uids.Number(cards);
        return write(cards.cards);
    };
    for (qint64 run = 0; run < runs; ++run) {
        if (run >= writers.places())
            if (Result<void> written = handOn(run - writers.places()); !written)
                return written;
        const qint64 first = run * kRecordsPerRun + 1;
        const qint64 n = std::min<qint64>(kRecordsPerRun, storedRecords - first + 1);
        if (Result<void> read = book.read(first, n, writers.Records(run)); !read)
            return Failure{QStringLiteral("%1 cannot be read: %2").arg(book.name(), read.failure().text)};
        writers.Hand(run);
    }
    for (qint64 run = std::max<qint64>(0, runs - writers.places()); run < runs; ++run)
        if (Result<void> written = handOn(run); !written)
            return written;
    return {};
}

Result<QByteArray> ExportVCards(const cRecordFile& book, int storedRecords)
{
    QByteArray cards;
    const Result<void> exported = ExportVCards(book, storedRecords, [&](QByteArrayView piece) -> Result<void> {
        cards.append(piece);
        return {};
    });
    if (!exported)
        return exported.failure();
    return cards;
}
