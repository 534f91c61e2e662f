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
    for (qint64 first = 1; first <= count; first += kRecordsPerRead) {
        const int n = int(std::min<qint64>(kRecordsPerRead, count - first + 1));
        const QByteArray block = book.read(first, n);
        for (int k = 0; k < n; ++k)
            contents.insert(Content(QByteArrayView(block).sliced(qsizetype(k) * length, length)));
    }
    return contents;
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
    ImportFiles files;
    for (const QString& name : names) {
        const bool standardInput = name == QStringLiteral("-");
        QFile file;
        const bool opened = standardInput ? file.open(in, QIODevice::ReadOnly)
                                          : (file.setFileName(name), file.open(QIODevice::ReadOnly));
        QByteArray bytes = opened ? file.readAll() : QByteArray();
        if (!opened || file.error() != QFileDevice::NoError) {
            files.failure = QStringLiteral("cannot read %1: %2").arg(name, file.errorString());
            files.sources.clear();
            return files;
        }
        files.sources.append({standardInput ? QStringLiteral("standard input") : name, std::move(bytes)});
    }
    return files;
}

ImportReport ImportVCards(cRecordFile& book, int storedRecords, const QList<ImportSource>& files)
{
    ImportReport report;
    QSet<QByteArray> held = ContentsOf(book, storedRecords);
    const int room = std::max(0, kMostRecords - storedRecords);
    QByteArray block;
    int adding = 0;
    for (const ImportSource& source : files) {
        const VCardFileReading reading = ReadVCards(source.bytes);
        for (const QString& problem : reading.problems)
            report.problems.append(QStringLiteral("%1: %2").arg(source.name, problem));
        QList<QByteArray> added; // the contents this file adds: a later file's equal card is the same
        for (const VCardReading& card : reading.cards) {
            ++report.read;
            ImportReport::Outcome outcome = ImportReport::Outcome::Added;
            const QByteArray bytes = card.damaged ? QByteArray() : card.record.Encode();
            const QByteArray content = card.damaged ? QByteArray() : Content(bytes);
            if (card.damaged) {
                outcome = ImportReport::Outcome::Damaged;
                ++report.damaged;
            } else if (held.contains(content)) {
                outcome = ImportReport::Outcome::Same;
                ++report.same;
            } else if (adding == room) {
                outcome = ImportReport::Outcome::NoRoom;
                ++report.noRoom;
            } else {
                block.append(bytes);
                added.append(content);
                ++adding;
            }
            // What was changed matters for the cards that came in; a damaged one says why it did not.
            if ((outcome == ImportReport::Outcome::Added || outcome == ImportReport::Outcome::Damaged) &&
                !card.notes.isEmpty())
                report.cards.append({source.name, card.index, card.label, outcome, card.notes});
        }
        for (const QByteArray& content : added)
            held.insert(content);
    }
    if (adding > 0) {
        if (!book.write(storedRecords + 1, block)) {
            report.failure = QStringLiteral("%1 cannot be written: %2").arg(book.name(), book.errorString());
            return report;
        }
        report.added = adding;
        report.firstNew = storedRecords + 1;
    }
    return report;
}

QString ImportReport::Text() const
{
    QStringList lines;
    if (!failure.isEmpty())
        lines.append(QStringLiteral("Nothing was imported: %1.").arg(failure));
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

QByteArray ExportVCards(const cRecordFile& book, int storedRecords)
{
    cVCardWriter writer;
    QByteArray out;
    const int length = book.recordLength();
    for (qint64 first = 1; first <= storedRecords; first += kRecordsPerRead) {
        const int n = int(std::min<qint64>(kRecordsPerRead, storedRecords - first + 1));
        const QByteArray block = book.read(first, n);
        for (int k = 0; k < n; ++k)
            writer.Add(QByteArrayView(block).sliced(qsizetype(k) * length, length), out);
    }
    return out;
}
