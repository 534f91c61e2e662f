#include "BookExchange.h"

#include "shell/PosixFile.h"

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

// The export's runs of records on their way out. Run r lies in place r % places of a small ring:
// the calling thread reads its records there and hands it on (Hand), a card writer makes its
// cards, and the output thread gives them their UIDs (in order: they depend on the runs before)
// and hands them to `write`, which frees the place for run r + places. The calling thread only
// reads, and the memory of each place serves every run that takes it. The file's records are read
// by the calling thread alone. As many threads as the system gives, up to the number asked for:
// without card writers the calling thread makes each run's cards as it hands it on, without an
// output thread it writes out a run whenever it needs that run's place, and the export is the same.
class cExportRuns {
public:
    cExportRuns(int cardThreads, bool outputThread, const ExportPieces& write) : write_(write)
    {
        for (int i = 0; i < cardThreads; ++i) {
            std::thread writer = Start([this] { MakeCards(); });
            if (!writer.joinable())
                break;
            writers_.push_back(std::move(writer));
        }
        // Two runs a card writer (one being made, one waiting for it), one being read and one
        // being written out.
        places_.resize(2 * writers_.size() + 2);
        if (outputThread)
            output_ = Start([this] { PutOut(); });
    }
    ~cExportRuns()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true; // what is still queued is not wanted
        }
        toMake_.notify_all();
        made_.notify_all();
        for (std::thread& writer : writers_)
            writer.join();
        if (output_.joinable())
            output_.join();
    }
    cExportRuns(const cExportRuns&) = delete;
    cExportRuns& operator=(const cExportRuns&) = delete;

    // Where the records of `run` go, once its place is free; none once the writing failed, and no
    // more runs are wanted.
    QByteArray* Records(qint64 run)
    {
        Place& place = At(run);
        std::unique_lock lock(mutex_);
        if (output_.joinable())
            freed_.wait(lock, [&] { return place.state == State::Free || !written_; });
        else
            while (place.state != State::Free && WriteOutNext(lock)) {
            }
        return written_ ? &place.records : nullptr;
    }

    void Hand(qint64 run)
    {
        Place& place = At(run);
        const bool made = writers_.empty();
        if (made)
            WriteVCardRun(place.records, place.cards, hash_);
        {
            const std::lock_guard lock(mutex_);
            ++handed_;
            place.state = made ? State::Made : State::Handed;
            if (!made)
                queued_.push_back(&place);
        }
        if (made)
            made_.notify_one();
        else
            toMake_.notify_one();
    }

    // Writes out the runs handed, and ends the export with the first failure: the writing's, which
    // came before the read's (if any) in the order of the file.
    Result<void> Finish(Result<void> read)
    {
        std::unique_lock lock(mutex_);
        ending_ = true;
        if (output_.joinable()) {
            lock.unlock();
            made_.notify_one();
            output_.join();
            lock.lock();
        } else {
            while (WriteOutNext(lock)) {
            }
        }
        return written_ ? read : written_;
    }

private:
    enum class State { Free, Handed, Made };
    struct Place {
        QByteArray records;
        VCardRun cards;
        State state = State::Free;
    };

    // A thread that does the work, or none when the system gives no more: the threads there are
    // do the work then.
    static std::thread Start(const std::function<void()>& work)
    {
        try {
            return std::thread(work);
        } catch (const std::exception&) {
            return {};
        }
    }

    Place& At(qint64 run) { return places_[size_t(run % qint64(places_.size()))]; }

    // A card writer thread: each run handed, in turn.
    void MakeCards()
    {
        cSha1 hash;
        for (;;) {
            Place* place = nullptr;
            {
                std::unique_lock lock(mutex_);
                toMake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
                if (stopping_)
                    return;
                place = queued_.front();
                queued_.pop_front();
            }
            WriteVCardRun(place->records, place->cards, hash);
            {
                const std::lock_guard lock(mutex_);
                place->state = State::Made;
            }
            made_.notify_one();
        }
    }

    // The output thread: each run in turn, until the last one handed is out or the writing failed.
    void PutOut()
    {
        std::unique_lock lock(mutex_);
        while (WriteOutNext(lock)) {
        }
    }

    // Writes out the next run once its cards are made, and frees its place; false when there is no
    // run more to write out (the export ends, or stops) or the writing failed. Called with the lock
    // held, which is let go while the cards are handed on.
    bool WriteOutNext(std::unique_lock<std::mutex>& lock)
    {
        if (!written_)
            return false;
        Place& place = At(out_);
        made_.wait(lock, [&] { return place.state == State::Made || stopping_ || (ending_ && out_ == handed_); });
        if (place.state != State::Made || stopping_)
            return false;
        lock.unlock();
        uids_.Number(place.cards);
        Result<void> written = write_(place.cards.cards);
        lock.lock();
        written_ = std::move(written);
        if (written_) {
            place.state = State::Free;
            ++out_;
        }
        freed_.notify_one();
        return written_.ok();
    }

    const ExportPieces& write_;
    std::vector<Place> places_;
    cSha1 hash_;      // the calling thread's, when there are no card writers
    cVCardUids uids_; // the writing out's

    std::mutex mutex_;
    std::condition_variable toMake_; // a run for the card writers, or they stop
    std::condition_variable made_;   // a run's cards are made, or the export ends
    std::condition_variable freed_;  // a place is free, or the writing failed
    std::deque<Place*> queued_;
    qint64 handed_ = 0; // runs handed on
    qint64 out_ = 0;    // runs written out
    Result<void> written_; // the first failure of the writing
    bool ending_ = false; // no more runs are handed on
    bool stopping_ = false;
    std::vector<std::thread> writers_;
    std::thread output_;
};

// Standard input, as far as `most` bytes: one byte more tells that the stream goes on beyond.
Result<QByteArray> ReadStream(FILE* in, qint64 most)
{
    QFile file;
    if (!file.open(in, QIODevice::ReadOnly))
        return Failure{file.errorString()};
    // A pipe hands over what it holds at each read: read on until its end.
    QByteArray bytes;
    while (bytes.size() <= most) {
        const QByteArray more = file.read(std::min<qint64>(most + 1 - bytes.size(), qint64(1) << 20));
        if (more.isEmpty())
            break;
        bytes.append(more);
    }
    if (file.error() != QFileDevice::NoError)
        return Failure{file.errorString()};
    if (bytes.size() > most)
        return posix::TooLarge(most);
    return bytes;
}

QString Cards(int n) { return n == 1 ? QStringLiteral("1 card") : QStringLiteral("%1 cards").arg(n); }
} // namespace

int StoredRecords(const cRecordFile& book)
{
    const qint64 size = book.sizeInBytes();
    return size == 0 ? 0 : RecordCountForLength(size);
}

ImportFiles ReadImportFiles(const QStringList& names, FILE* in, qint64 most)
{
    QList<ImportSource> files;
    for (const QString& name : names) {
        const bool standardInput = name == QStringLiteral("-");
        // A named file is outside input (a drop, a start with files): what is no ordinary file is not
        // waited on or read without end. Standard input is the pipe the user set up, read as far
        // as a file may be long.
        Result<QByteArray> bytes = standardInput ? ReadStream(in, most) : posix::ReadOrdinaryFile(name, most);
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
    // Runs big enough that making their cards outweighs handing them on (each run wakes a card
    // writer and the output thread, and a wake-up takes tens of microseconds on a virtual machine;
    // half as many runs as of 128 records took up to a tenth off the export on a busy machine, and
    // bigger ones gained nothing more), and few enough in memory at once: each is read in one piece.
    constexpr int kRecordsPerRun = 256;
    // A few threads share the making of the cards; more would only wait on the calling thread,
    // whose reading of the records is the bottleneck then.
    constexpr qint64 kMostThreads = 4;
    const qint64 runs = (qint64(storedRecords) + kRecordsPerRun - 1) / kRecordsPerRun;
    const qint64 cores = std::thread::hardware_concurrency();
    cExportRuns out(int(std::max<qint64>(0, std::min({kMostThreads, cores - 1, runs - 1}))), runs > 1, write);
    for (qint64 run = 0; run < runs; ++run) {
        QByteArray* records = out.Records(run);
        if (!records)
            break; // the writing failed
        const qint64 first = run * kRecordsPerRun + 1;
        const qint64 n = std::min<qint64>(kRecordsPerRun, storedRecords - first + 1);
        if (Result<void> read = book.read(first, n, *records); !read)
            return out.Finish(Failure{QStringLiteral("%1 cannot be read: %2").arg(book.name(), read.failure().text)});
        out.Hand(run);
    }
    return out.Finish({});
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
