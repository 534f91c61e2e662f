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

// Writes cards for records in the Records.Dat layout, any number at a time, into one array.
class cVCardWriter {
public:
    // The card of one stored record (kAddressRecordLength bytes) goes after the cards before it.
    void Add(QByteArrayView record);
    // All the cards written, which ends the writer's work.
    QByteArray TakeCards();

private:
    // The SHA-1 of the name a card's UID is made from: the lines, and "#n" for the n-th card equal
    // to one before it.
    cSha1::Digest NameHash(QByteArrayView lines, int before);

    // How often each card's lines came before, so that two equal records still get two UIDs. They
    // are found by their hash (the first bytes of their name's SHA-1) and compared with the lines
    // of the first such card where they lie in cards_, which keeps no second copy of them; cards
    // whose lines share a hash are chained.
    struct Seen {
        qsizetype at;
        qsizetype size;
        int count;
        qsizetype next; // the card seen before with the same hash; -1 for none
    };
    QHash<size_t, qsizetype> byHash_; // the last card seen with the hash
    std::vector<Seen> seen_;
    cSha1 uidHash_;
    QByteArray cards_;
};

QByteArray WriteVCards(QByteArrayView records);
