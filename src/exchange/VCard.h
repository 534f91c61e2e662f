#pragma once
// vCard in and out of the address book: pure functions over bytes and records, no file and no
// window.
//
// Reading takes vCard 2.1, 3.0 and 4.0 as real files have them: several cards a file, folded lines
// (a fold may split a character of several bytes), quoted-printable with soft line breaks, CHARSET
// (UTF-8, ISO-8859-1, Windows-1252; without one, text that is not UTF-8 is read as Windows-1252),
// backslash escapes, ^ escapes in parameter values, groups ("item1.TEL"), bare 2.1 types
// ("TEL;WORK;VOICE"), any line ends, a byte-order mark (UTF-8 or UTF-16), and damaged cards.
//
// Each card becomes one address record:
//   LastName, FirstName  N's family name, and its given and additional names; without N, FN split
//                        at its last blank (the last word is the last name)
//   Address1, Address2   the preferred ADR (PREF, TYPE=pref, else the first): post office box,
//                        extended address and street on line 1; locality and country on line 2
//   State, Zip           that ADR's region and postal code
//   PhoneNumber          the preferred TEL, else the first
//   Comments             NOTE, then "Label: value" lines for what has no field of its own (further
//                        phones and addresses, e-mail, organisation, job title, birthday, web
//                        addresses, nicknames...) as long as they fit whole
//   AlarmDate            X-TOLVA-ALARM-DATE, this program's own
// Photos, logos, sounds, keys and properties without a readable meaning are left out and named.
// Text goes into the record's code page: a character it cannot hold becomes the nearest it can
// (the letter without its accent) or "?", and is named. Lines break as CR LF in the notes and as
// ", " in the other fields.
//
// Writing gives vCard 4.0 in UTF-8, CR LF, lines folded at 75 octets between characters: FN, N,
// ADR, TEL, NOTE, X-TOLVA-ALARM-DATE and a UID made from the card's own lines. A record's fields
// are written without the blanks that pad them on the right and everything else kept, so that
// reading the cards back gives the same record bytes.

#include "addressbook/AddressRecord.h"
#include "exchange/Sha1.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstring>
#include <functional>
#include <vector>

// One card as read: the record it gives and what the user should hear about it.
struct VCardReading {
    int index = 0;   // the card's place in its file, from 1
    QString label;   // its name as the card gives it, to name it in a report
    AddressRecord record;
    bool damaged = false; // no name at all: not made into a record
    QStringList notes;    // what was cut, left out or changed, in words
};

struct VCardFileReading {
    QList<VCardReading> cards;
    QStringList problems; // about the file as a whole: text outside any card, unreadable lines
};

VCardFileReading ReadVCards(QByteArrayView bytes);
// The same one card at a time: each goes to `take` as soon as it is read, so that the cards of a
// big file are never all in memory together. Returns the problems about the file as a whole.
QStringList ReadVCards(QByteArrayView bytes, const std::function<void(const VCardReading&)>& take);

// The cards of a run of records in the Records.Dat layout, written apart from the runs before and
// after it, so that runs can be written side by side. Each card gets the UID of a card no card
// before it equals; cVCardUids then gives each card that equals an earlier one (in this run or an
// earlier one) a UID of its own.
struct VCardRun {
    struct Card {
        qsizetype uid;   // where its UID's text lies in `cards`
        qsizetype lines; // where the lines its UID is made from lie, and how long they are
        qsizetype size;
        cSha1::Digest digest; // of the name its UID was made from, the lines alone
    };
    QByteArray cards;
    std::vector<Card> index;
};

// Writes the cards of the records (whole records, kAddressRecordLength bytes each) into `run`,
// in place of what it held, keeping its memory for the next run. `hash` is the caller's own, so
// that runs can be written on several threads.
void WriteVCardRun(QByteArrayView records, VCardRun& run, cSha1& hash);

// The UIDs of cards equal to cards before them, given in the order of the records: each run is
// handed to Number() after the runs before it. A card's UID comes from its lines, and the n-th
// card equal to an earlier one takes "#n" after them, so that equal records still get UIDs of
// their own. Equal cards are known by the SHA-1 digest of their lines, which their UIDs come
// from in any case.
class cVCardUids {
public:
    void Number(VCardRun& run);

private:
    struct Key {
        cSha1::Digest digest;
        bool operator==(const Key&) const = default;
        // The digest's first bytes serve as the hash: they are as good as any.
        friend size_t qHash(const Key& key, size_t seed) noexcept
        {
            size_t first;
            std::memcpy(&first, key.digest.data(), sizeof first);
            return first ^ seed;
        }
    };
    QHash<Key, int> seen_; // how many equal cards came so far
    cSha1 hash_;
};

// The cards of all the records, at once.
QByteArray WriteVCards(QByteArrayView records);
