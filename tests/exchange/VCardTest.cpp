// The vCard reader over the shapes real files come in, and the writer: its folding, its UIDs, the
// byte-exact way back into a record, and another program's reader (python3-vobject).

#include "exchange/VCard.h"
#include "support/AppFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUuid>

namespace {
// Test cards are written with bare LF to stay readable; this turns each LF into CRLF, the line end
// vCard files use. A body that already holds CRLF would come out with CR CR LF, so bodies given
// here use LF only.
QByteArray Crlf(QByteArray lines) { return lines.replace("\n", "\r\n"); }

// The body must end with its own newline, because END follows it directly. For example,
// Card("3.0", "N:X;;;;\n") gives four CRLF lines: BEGIN, VERSION, N and END.
QByteArray Card(const QByteArray& version, const QByteArray& body)
{
    return Crlf("BEGIN:VCARD\nVERSION:" + version + "\n" + body + "END:VCARD\n");
}

// One reader case: a label for SCOPED_TRACE, the bytes of a file that holds exactly one card, and
// what the card must yield.
struct ReadCase {
    const char* what;
    QByteArray bytes;
    // The record's fields the case is about, by name; the others are not checked.
    std::map<QString, QString> fields;
    // Words the card's report must hold.
    QStringList notes = {};
};

// Maps the short names used in ReadCase::fields to the record's members. at() throws
// std::out_of_range for a name that is not in the map, so a misspelt key fails the test instead of
// checking nothing.
QString FieldOf(const AddressRecord& r, const QString& name)
{
    const std::map<QString, QString> all = {{"last", r.LastName},   {"first", r.FirstName},     {"address1", r.Address1},
                                            {"address2", r.Address2}, {"state", r.State},       {"zip", r.Zip},
                                            {"phone", r.PhoneNumber}, {"notes", r.Comments},    {"alarm", r.AlarmDate}};
    return all.at(name);
}

// At 130 characters this is longer than the 100 that the first address line keeps, so the case
// using it expects the cut and a note saying so.
const QByteArray kLongStreet(130, 'x');

// Each case makes one card. Expected notes are matched as substrings, so a case can name only the
// part of a report it cares about.
std::vector<ReadCase> ReadCases()
{
    return {
        {"3.0 with escapes in text and in N's components",
         Card("3.0", "N:O\\;Brien;Mary\\, Jo;;;\nFN:Mary Jo O'Brien\nNOTE:one\\ntwo\\N3\\, \\; \\\\ \\:\n"),
         {{"last", "O;Brien"}, {"first", "Mary, Jo"}, {"notes", "one\r\ntwo\r\n3, ; \\ :\r\nName: Mary Jo O'Brien"}}},
        {"4.0 with PREF numbers choosing the address and the phone",
         Card("4.0", "FN:A B\nN:B;A;;;\nTEL;PREF=2:222\nTEL;VALUE=uri;PREF=1:tel:+44-111\n"
                     "ADR;TYPE=work:;;Work St;Town;;W1;\nADR;PREF=1:;Flat 2;Home St;Leeds;Yorks;LS1;UK\n"),
         {{"phone", "+44-111"}, {"address1", "Flat 2, Home St"}, {"address2", "Leeds, UK"}, {"state", "Yorks"},
          {"zip", "LS1"}, {"notes", "Phone: 222\r\nAddress (work): Work St, Town, W1"}}},
        {"3.0 TYPE=pref among several types, in a quoted list",
         Card("3.0", "N:X;Y;;;\nTEL;TYPE=cell:1\nTEL;TYPE=\"work,voice,pref\":2\n"),
         {{"phone", "2"}, {"notes", "Phone (cell): 1"}}},
        {"2.1 bare types, quoted-printable with a soft break splitting a character, ISO-8859-1",
         Card("2.1", "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=\n=FCrgen\nTEL;WORK;VOICE;PREF:030\n"
                     "TEL;HOME:040\nNOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Zeile=0D=0A=C3=\n=A4\n"),
         {{"last", "Müller"}, {"first", "Jürgen"}, {"phone", "030"}, {"notes", "Zeile\r\nä\r\nPhone (home): 040"}}},
        {"2.1 bare QUOTED-PRINTABLE and CHARSET=Windows-1252",
         Card("2.1", "N;QUOTED-PRINTABLE;CHARSET=Windows-1252:=80uro;=93Q=94\n"),
         {{"last", "€uro"}, {"first", "“Q”"}}},
        {"a fold that splits a character of several bytes, and a fold by a tab",
         Card("4.0", "N:Gr\xC3\n \xBC\x6E;Z\xC3\xA9\n\tro;;;\n"), {{"last", "Grün"}, {"first", "Zéro"}}},
        {"without CHARSET, bytes that are not UTF-8 read as Windows-1252",
         Card("2.1", "N:Andr\xE9;\x8A" "arka\n"), {{"last", "André"}, {"first", "Šarka"}}},
        {"groups, as Apple writes labelled lines",
         Card("3.0", "N:G;H;;;\nitem1.TEL:555\nitem1.X-ABLabel:mobile\nitem2.EMAIL;type=INTERNET:g@h.org\n"),
         {{"phone", "555"}, {"notes", "E-mail: g@h.org"}},
         {"left out: X-ABLABEL"}},
        {"RFC 6868 escapes in a parameter value",
         Card("4.0", "N:P;Q;;;\nADR;LABEL=\"a^nb ^'c^' ^^\":;;S;T;;;\nTEL;TYPE=^'x^':1\n"),
         {{"address1", "S"}, {"address2", "T"}, {"phone", "1"}}},
        {"only FN: the last word is the last name",
         Card("3.0", "FN:Anna Maria Rossi\n"), {{"last", "Rossi"}, {"first", "Anna Maria"}, {"notes", ""}}},
        {"an empty N beside an FN takes the name from FN, as organisations are written",
         Card("3.0", "N:;;;;\nFN:ACME\nORG:ACME;Sales\n"), {{"last", "ACME"}, {"notes", "Organisation: ACME, Sales"}}},
        {"what has no field goes into the notes after NOTE",
         Card("3.0", "N:Doe;Jo;;Dr.;\nNOTE:own\nEMAIL:jo@doe.org\nBDAY:1980-02-03\nURL:http://doe.org/a\\,b\n"
                     "TITLE:Chief\nNICKNAME:JD\nCATEGORIES:a,b\n"),
         {{"notes", "own\r\nName: Dr. Jo Doe\r\nE-mail: jo@doe.org\r\nBirthday: 1980-02-03\r\nWeb: http://doe.org/a,b\r\n"
                    "Job title: Chief\r\nNickname: JD\r\nCategories: a,b"}}},
        {"photos and unknown properties are left out and named",
         Card("3.0", "N:E;F;;;\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\nLOGO;VALUE=uri:http://x\nX-SKYPE:f.e\nPRODID:x\n"),
         {{"last", "E"}, {"notes", ""}},
         {"left out: PHOTO, LOGO, X-SKYPE"}},
        {"characters the code page cannot hold: nearest letter, else ?, and named",
         Card("4.0", "N:Łódź;Ő\xE2\x80\x90Li\xE6\x9D\x8E;;;\n"),
         {{"last", "Lódz"}, {"first", "O-Li?"}},
         {"Ł (U+0141) as \"L\"", "ź (U+017A) as \"z\"", "李 (U+674E) as \"?\"", "Ő (U+0150) as \"O\""}},
        {"too long for a field: cut and said",
         Card("3.0", "N:S;T;;;\nADR:;;" + kLongStreet + ";;;;\n"),
         {{"address1", QString(100, QLatin1Char('x'))}},
         {"Address line 1 cut to 100 characters"}},
        {"LF line ends, a BOM and blank lines",
         "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:3.0\n\nN:Lf;Only;;;\nEND:VCARD\n", {{"last", "Lf"}, {"first", "Only"}}},
        {"lone CR line ends", "BEGIN:VCARD\rVERSION:3.0\rN:Cr;Only;;;\rEND:VCARD\r", {{"last", "Cr"}}},
        {"this program's alarm date", Card("4.0", "N:A;B;;;\nX-TOLVA-ALARM-DATE:25/12/2024\n"),
         {{"alarm", "25/12/2024"}}},
        {"a line without a colon is named, the rest read",
         Card("3.0", "N:A;B;;;\ngarbage here\nTEL:9\n"), {{"phone", "9"}}, {"line 4 could not be read"}},
    };
}
} // namespace

// Each card must come out undamaged, with every listed field exactly equal. If a case lists no
// notes, the report must be empty, so an unexpected warning fails the case as surely as a wrong
// field does.
TEST(VCardRead, EveryShapeGivesItsRecord)
{
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.what);
        const VCardFileReading file = ReadVCards(c.bytes);
        // ASSERT ends the whole test at the first case that does not give exactly one card,
        // because cards[0] below would then be out of range.
        ASSERT_EQ(file.cards.size(), 1);
        const VCardReading& card = file.cards[0];
        EXPECT_FALSE(card.damaged);
        for (const auto& [name, value] : c.fields)
            EXPECT_EQ(FieldOf(card.record, name), value) << name.toStdString();
        // Notes are joined with " | " so that a listed word is found within one note, and the
        // failure message shows the whole report.
        const QString notes = card.notes.join(QStringLiteral(" | "));
        for (const QString& word : c.notes)
            EXPECT_TRUE(notes.contains(word)) << "report: " << notes.toStdString() << "\nlacks: " << word.toStdString();
        if (c.notes.isEmpty()) {
            EXPECT_TRUE(card.notes.isEmpty()) << notes.toStdString();
        }
    }
}

// One file mixes CRLF, bare LF and bare CR line ends, and each of them ends a line. index counts
// cards from 1 within the file, so the second card has index 2.
TEST(VCardRead, SeveralCardsMixedLineEndsAndUtf16)
{
    const QByteArray mixed = "BEGIN:VCARD\r\nVERSION:2.1\nN:One;A\r\nEND:VCARD\nBEGIN:VCARD\rVERSION:3.0\r\nN:Two;B;;;\nEND:VCARD\r\n";
    const VCardFileReading file = ReadVCards(mixed);
    ASSERT_EQ(file.cards.size(), 2);
    EXPECT_EQ(file.cards[0].record.LastName, QStringLiteral("One"));
    EXPECT_EQ(file.cards[1].record.LastName, QStringLiteral("Two"));
    EXPECT_EQ(file.cards[1].index, 2);

    const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Żak;Ola;;;\r\nEND:VCARD\r\n");
    // The FF FE byte order mark is followed by the string's UTF-16 code units, two bytes per
    // character. The reader must detect the mark and decode the file as UTF-16 rather than as
    // bytes. Ż then gets the same nearest-letter fallback as in the code-page case, giving "Zak".
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const VCardFileReading wide = ReadVCards(utf16);
    ASSERT_EQ(wide.cards.size(), 1);
    EXPECT_EQ(wide.cards[0].record.LastName, QStringLiteral("Zak"));
}

// The first card is cut off by the next BEGIN, the second has no name, and the last runs to the
// end of the file without END. Each of them still becomes a card. The last one takes "One" from
// the final word of its FN.
TEST(VCardRead, DamagedFilesGiveWhatCanBeRead)
{
    const QByteArray bytes = Crlf("junk before\nBEGIN:VCARD\nVERSION:3.0\nN:NoEnd;A;;;\n"
                                  "BEGIN:VCARD\nVERSION:3.0\nTEL:1\nEND:VCARD\n"
                                  "BEGIN:VCARD\nVERSION:3.0\nFN:Last One\nTEL:2");
    const VCardFileReading file = ReadVCards(bytes);
    ASSERT_EQ(file.cards.size(), 3);
    EXPECT_EQ(file.cards[0].record.LastName, QStringLiteral("NoEnd"));
    EXPECT_TRUE(file.cards[0].notes.join(u' ').contains(QStringLiteral("no END")));
    EXPECT_TRUE(file.cards[1].damaged) << "a card without N or FN";
    EXPECT_TRUE(file.cards[1].notes.join(u' ').contains(QStringLiteral("neither N nor FN")));
    EXPECT_EQ(file.cards[2].record.LastName, QStringLiteral("One"));
    EXPECT_EQ(file.cards[2].record.PhoneNumber, QStringLiteral("2"));
    EXPECT_TRUE(file.cards[2].notes.join(u' ').contains(QStringLiteral("ends with the file")));
    // problems holds notes about the file as a whole, kept apart from any card's notes. Here the
    // only such note is for the junk line before the first BEGIN.
    EXPECT_EQ(file.problems, QStringList{QStringLiteral("1 line(s) outside any card were ignored")});
    // Empty input gives no cards, not one empty card.
    EXPECT_TRUE(ReadVCards(QByteArray()).cards.isEmpty());
}

// The note takes the text's 2490 characters. Adding the E-mail line would bring it to 2505
// characters, while the second phone line brings it only to 2500. So the E-mail line is skipped
// and named, and the later, shorter line still gets in whole. TEL:1 fills the phone field.
TEST(VCardRead, NotesTakeWholeLinesWhileRoomLasts)
{
    const QByteArray note(2490, 'n');
    const VCardFileReading file = ReadVCards(Card("3.0", "N:A;B;;;\nNOTE:" + note + "\nEMAIL:a@b.c\nTEL:1\nTEL:2\n"));
    const VCardReading& card = file.cards[0];
    EXPECT_EQ(card.record.Comments, QString::fromLatin1(note) + QStringLiteral("\r\nPhone: 2"));
    EXPECT_TRUE(card.notes.join(u' ').contains(QStringLiteral("no room in the notes for \"E-mail: a@b.c\"")));
}

namespace {
// Fields are given in the order the records below use: last name, first name, two address lines,
// state, zip, phone, notes and alarm date. Missing trailing fields are filled with empty strings,
// so Record({}) is a blank record.
AddressRecord Record(std::initializer_list<QString> fields)
{
    QStringList f = fields;
    while (f.size() < 9)
        f.append(QString());
    return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
}

// Records as this program writes them, in the shapes that are easy to lose on the way.
QByteArray Book()
{
    // Records 0 and 5 are equal, as are the blank records 1 and 4. These two pairs are what the
    // UID tests count. Record 3 fills its fields with characters of one, two and three UTF-8
    // bytes, so its lines must be folded between characters.
    const QList<AddressRecord> records = {
        Record({QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("1 High St"), QStringLiteral("Leeds"),
                QStringLiteral("Yorks"), QStringLiteral("LS1 1AA"), QStringLiteral("0113 496 0000"),
                QStringLiteral("Line one\r\nline two, with; \\ marks\r\n\r\n  indented  \r\n"), QStringLiteral("25/12/24")}),
        Record({}), // the blank record New leaves
        Record({QStringLiteral(" Lead"), QString(), QStringLiteral("  "), QString(), QString(), QString(), QString(),
                QStringLiteral("\r\n")}),
        Record({QString(60, QLatin1Char('L')), QString(60, QChar(u'é')), QString(100, QChar(u'€')),
                QString(100, QLatin1Char('a')), QString(25, QLatin1Char('s')), QString(10, QLatin1Char('z')),
                QString(25, QLatin1Char('9')), QString(2500, QChar(u'ü')), QString(25, QLatin1Char('d'))}),
        Record({}),
        Record({QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("1 High St"), QStringLiteral("Leeds"),
                QStringLiteral("Yorks"), QStringLiteral("LS1 1AA"), QStringLiteral("0113 496 0000"),
                QStringLiteral("Line one\r\nline two, with; \\ marks\r\n\r\n  indented  \r\n"), QStringLiteral("25/12/24")}),
        Record({QStringLiteral("Only first"), QString(), QString(), QString(), QString(), QString(), QString(),
                QStringLiteral("\t«tab» Œuvre ™ ‰")}),
    };
    QByteArray bytes;
    for (const AddressRecord& r : records)
        bytes += r.Encode();
    return bytes;
}
} // namespace

// Turning record bytes into cards and back must give identical bytes. That includes leading
// spaces, blank records, trailing CRLFs in notes and the long record. Any note from the reader
// also fails the round trip.
TEST(VCardWrite, ReadBackGivesTheSameRecordBytes)
{
    const QByteArray book = Book();
    const QByteArray cards = WriteVCards(book);
    QByteArray again;
    for (const VCardReading& card : ReadVCards(cards).cards) {
        EXPECT_FALSE(card.damaged);
        EXPECT_TRUE(card.notes.isEmpty()) << card.notes.join(u' ').toStdString();
        again += card.record.Encode();
    }
    EXPECT_EQ(again, book);
}

TEST(VCardWrite, LinesAreFoldedAt75OctetsBetweenCharacters)
{
    const QByteArray cards = WriteVCards(Book());
    EXPECT_TRUE(cards.endsWith("END:VCARD\r\n"));
    // With every CRLF removed, no LF may be left, so each line break is a CRLF.
    EXPECT_FALSE(QByteArray(cards).replace("\r\n", "").contains('\n')) << "a line ends without CR";
    // Lines split at LF keep their CR, so the 75-octet limit appears here as 76.
    const QList<QByteArray> lines = cards.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        EXPECT_LE(line.size(), 76) << line.constData(); // with its CR
        // Each line is whole UTF-8 by itself: no character was split by a fold.
        EXPECT_EQ(QString::fromUtf8(line).toUtf8(), line);
        // A line is folded only where the next character does not fit on it.
        if (i + 1 < lines.size() && lines[i + 1].startsWith(' ')) {
            // This takes the first character after the continuation line's leading space and
            // re-encodes it to count its UTF-8 octets.
            const QByteArray next = QString::fromUtf8(lines[i + 1].mid(1)).left(1).toUtf8();
            // The line without its CR, plus that character, must exceed 75 octets, or else the
            // fold came too early. For example, a line of 74 octets followed by a two-byte é gives
            // 76, which justifies the fold.
            EXPECT_GT(line.size() - 1 + next.size(), 75) << line.constData();
        }
    }
    // Record 3's first name of 60 é characters is 120 octets, so it cannot fit on one line, and a
    // continuation line starts with é.
    EXPECT_TRUE(cards.contains("\r\n éé")) << "the first name of é is folded";
    EXPECT_TRUE(cards.contains("VERSION:4.0\r\n"));
    EXPECT_TRUE(cards.contains("X-TOLVA-ALARM-DATE:25/12/24\r\n"));
    EXPECT_TRUE(cards.contains("NOTE:Line one\\nline two\\, with\\; \\\\ marks\\n\\n  indented  \\n\r\n"));
}

TEST(VCardWrite, UidsComeFromTheContentsAndDiffer)
{
    const QByteArray book = Book();
    const QByteArray cards = WriteVCards(book);
    // Writing the same book twice gives the same bytes, so nothing random goes into a UID.
    EXPECT_EQ(WriteVCards(book), cards);
    auto uidsOf = [](const QByteArray& cards) {
        static const QRegularExpression uid(QStringLiteral("UID:urn:uuid:([0-9a-f-]{36})\r\n"));
        QStringList uids;
        for (auto m = uid.globalMatch(QString::fromUtf8(cards)); m.hasNext();)
            uids.append(m.next().captured(1));
        return uids;
    };
    const QStringList uids = uidsOf(cards);
    ASSERT_EQ(uids.size(), 7);
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 7) << "equal records still get UIDs of their own";
    // Another record changes only its own UID.
    QByteArray changed = book;
    // This replaces four bytes at the start of the seventh record's encoding. The test then
    // requires that only the seventh UID changes.
    changed.replace(6 * kAddressRecordLength, 4, "Just");
    const QStringList after = uidsOf(WriteVCards(changed));
    EXPECT_EQ(after.mid(0, 6), uids.mid(0, 6));
    EXPECT_NE(after[6], uids[6]);
}

// Each UID is the name-based (version 5) UID of the card's lines in the program's own name space,
// with "#n" after the lines of the n-th card equal to one before it.
TEST(VCardWrite, UidsAreNameBasedOnTheCardsLines)
{
    // This is the fixed name space the writer is expected to hash under; the test takes it as
    // given.
    const QUuid space = QUuid::fromString(u"6b1d3f0e-52a4-4c1e-9a57-1c0f7e553a21");
    const QByteArray cards = WriteVCards(Book());
    const QByteArray uidLine = "\r\nUID:urn:uuid:";
    std::map<QByteArray, int> before;
    int checked = 0;
    for (qsizetype at = cards.indexOf(uidLine); at >= 0; at = cards.indexOf(uidLine, at + 1)) {
        // The card's lines after the UID line start just past the CRLF that ends it, and the body
        // runs up to END:VCARD.
        const qsizetype lines = cards.indexOf("\r\n", at + uidLine.size()) + 2;
        const QByteArray body = cards.mid(lines, cards.indexOf("END:VCARD\r\n", lines) - lines);
        // before counts earlier cards with the same body. The first such card hashes the bare
        // body, the second hashes body + "#1", and so on, which keeps UIDs of equal records
        // distinct.
        const int n = before[body]++;
        const QUuid expected = QUuid::createUuidV5(space, n == 0 ? body : body + '#' + QByteArray::number(n));
        EXPECT_EQ(cards.mid(at + uidLine.size(), 36), expected.toByteArray(QUuid::WithoutBraces)) << body.constData();
        ++checked;
    }
    EXPECT_EQ(checked, 7);
    // The seven cards have only five distinct bodies, because of the two pairs of equal records.
    EXPECT_EQ(before.size(), 5u) << "the book holds two pairs of equal records";
}

TEST(VCardWrite, AnotherProgramReadsTheCards)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess check;
    // vobject parses with validation and prints three lines: the number of cards; card 0's family
    // name, its city and the count of newlines in its note; and the first three characters of card
    // 3's FN.
    check.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import sys, vobject\n"
                                        "cards = list(vobject.readComponents(sys.stdin.read(), validate=True))\n"
                                        "print(len(cards))\n"
                                        "print(cards[0].n.value.family, cards[0].adr.value.city, cards[0].note.value.count(chr(10)))\n"
                                        "print(cards[3].fn.value[:3])\n")});
    ASSERT_TRUE(check.waitForStarted()) << "python3-vobject is part of the set-up";
    check.write(WriteVCards(Book()));
    check.closeWriteChannel();
    ASSERT_TRUE(check.waitForFinished(60000));
    const QString out = QString::fromUtf8(check.readAllStandardOutput());
    ASSERT_EQ(check.exitCode(), 0) << check.readAllStandardError().constData();
    // Card 0's note holds four CRLFs, which read back as four newlines. Card 3's FN begins with
    // its first name of é characters.
    EXPECT_EQ(out, QStringLiteral("7\nSmith Leeds 4\néé\u00e9\n"));
}
