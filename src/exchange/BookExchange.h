#pragma once
// The address book's records in and out of vCard files: the import that appends the cards of some
// files to Records.Dat in one journaled write, with the report the user is given, and the export
// of every record. The windows and the terminal commands both call these.

#include "addressbook/AddressRecord.h"
#include "exchange/VCard.h"
#include "shell/RecordFile.h"
#include "shell/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

// The records Records.Dat holds: none in an empty file (the book still shows a blank record 1 there),
// else the count the book shows.
int StoredRecords(const cRecordFile& book);

struct ImportSource {
    QString name; // as the user gave it, to name it in the report
    QByteArray bytes;
};

// The files of one import, read before the book is touched: one that cannot be read imports
// nothing, and the failure says which ("cannot read a.vcf: No such file or directory").
using ImportFiles = Result<QList<ImportSource>>;

// The most bytes an import reads of one file: far above any address book's cards, photos and all,
// and still within what a desktop holds in memory.
inline constexpr qint64 kImportFileMost = qint64(1) << 30;

// Reads the files named, in order; "-" is `in`, named "standard input" in the report. A file, or
// standard input, of more than `most` bytes is refused.
ImportFiles ReadImportFiles(const QStringList& names, FILE* in = stdin, qint64 most = kImportFileMost);

struct ImportReport {
    enum class Outcome { Added, Same, Damaged, NoRoom };
    // A card the user should hear about: added with something changed, or damaged.
    struct Card {
        QString file;
        int index = 0;
        QString label;
        Outcome outcome = Outcome::Added;
        QStringList notes;
    };

    int read = 0;    // cards found in all files
    int added = 0;   // new records
    int same = 0;    // equal to a record the book held (or an earlier file of the import gave)
    int damaged = 0; // skipped: no name
    int noRoom = 0;  // not added: the book was full
    int firstNew = 0; // the number of the first new record; 0 when none was added
    QStringList problems; // about files as a whole
    QList<Card> cards;
    Result<void> written; // on failure nothing was added

    // Everything above in sentences, one a line, for a box or the terminal.
    QString Text() const;
};

// Appends the cards of the files the book does not hold yet after its `storedRecords` records, all
// in one journaled write: a failure or a kill leaves the book as it was. Cards equal to a record
// already there, or to a card of an earlier file, are skipped; two equal cards of one file are both
// added, as the file has them. The book takes no more than kMostRecords.
ImportReport ImportVCards(cRecordFile& book, int storedRecords, const QList<ImportSource>& files);

// Where an export's bytes go, a piece at a time and in order; a failure ends the export, which
// fails with it.
using ExportPieces = std::function<Result<void>(QByteArrayView)>;

// Every stored record as a vCard 4.0 card, in record order, handed to `write` a run of cards at a
// time; a record that cannot be read fails the export rather than go out blank. `write` may be
// called on a thread of the export's own (one at a time, each call after the one before, all
// before the export returns), so that the bytes go out while the records after them are read: it
// must not need the calling thread's (an object that lives there takes no events meanwhile).
Result<void> ExportVCards(const cRecordFile& book, int storedRecords, const ExportPieces& write);
// The same into one array.
Result<QByteArray> ExportVCards(const cRecordFile& book, int storedRecords);
