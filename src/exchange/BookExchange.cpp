#include "BookExchange.h"

#include <QFile>
#include <QSet>
#include <algorithm>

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
// write: it is begun with the first record and made durable at the end, so that a kill or a failure
// leaves the book as it was, and the records are never all in memory together.
class cAppend {
public:
    cAppend(cRecordFile& book, qint64 first, qint64 most) : book_(book), first_(first), most_(most) {}

    // After a failed write the records go nowhere: the import still counts them for its report.
    void Add(QByteArrayView record)
    {
        if (!written_)
            return;
        if (block_.isEmpty())
            block_.reserve(qsizetype(kRecordsPerRead) * book_.recordLength());
        block_.append(record);
        if (block_.size() >= qsizetype(kRecordsPerRead) * book_.recordLength())
            Flush();
    }

    // Writes what is left and ends the write (called once a record was added).
    Result<void> Finish()
    {
        if (written_ && Flush())
            Check(book_.endWrite());
        return written_;
    }

private:
    bool Flush()
    {
        if (!begun_ && !Check(book_.beginWrite(first_, most_)))
            return false;
        begun_ = true;
        if (!Check(book_.writeMore(block_)))
            return false;
        block_.resize(0); // the block's memory serves the next one
        return true;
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
    bool begun_ = false;
    QByteArray block_;
    Result<void> written_;
};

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
        QFile file;
        const bool opened = standardInput ? file.open(in, QIODevice::ReadOnly)
                                          : (file.setFileName(name), file.open(QIODevice::ReadOnly));
        QByteArray bytes = opened ? file.readAll() : QByteArray();
        if (!opened || file.error() != QFileDevice::NoError)
            return Failure{QStringLiteral("cannot read %1: %2").arg(name, file.errorString())};
        files.append({standardInput ? QStringLiteral("standard input") : name, std::move(bytes)});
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
                const QByteArray bytes = card.record.Encode();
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

Result<QByteArray> ExportVCards(const cRecordFile& book, int storedRecords)
{
    // Blocks small enough to stay in the processor's cache while their cards are made: the
    // records are mostly padding, read once and passed over.
    constexpr int kRecordsPerBlock = 64;
    cVCardWriter writer;
    const int length = book.recordLength();
    QByteArray block;
    for (qint64 first = 1; first <= storedRecords; first += kRecordsPerBlock) {
        const int n = int(std::min<qint64>(kRecordsPerBlock, storedRecords - first + 1));
        if (Result<void> read = book.read(first, n, block); !read)
            return Failure{QStringLiteral("%1 cannot be read: %2").arg(book.name(), read.failure().text)};
        for (int k = 0; k < n; ++k)
            writer.Add(QByteArrayView(block).sliced(qsizetype(k) * length, length));
    }
    return writer.TakeCards();
}
