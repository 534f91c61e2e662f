/*
 * Tests BookRecords, which keeps the current record number and the count of fixed-length records
 * in a file of a given byte length, and PrivatePage, which seals and unseals the hidden notes
 * field with a password. BookRecords is opened or resized from a byte length, then moved, added to
 * and removed from. PrivatePage reads the stored password field first; Choose or Try supplies the
 * password, and Seal then Written store the notes sealed.
 */
#include "addressbook/BookModel.h"

#include "shell/RecordFile.h"

#include <gtest/gtest.h>

namespace {
// Opens a book on a file of exactly that many records; the product is taken in qint64 so that
// large counts cannot overflow an int.
BookRecords Opened(int records)
{
    BookRecords book;
    book.Open(qint64(records) * kAddressRecordLength);
    return book;
}

// Encodes a notes text with the width of the last hidden field, the form that Seal and Unseal
// take.
QByteArray NotesField(const QString& notes)
{
    return EncodeRecord({notes}, FieldWidths(kHiddenWidths).last(1));
}
} // namespace

TEST(BookRecords, OpeningShowsTheFirstOfTheRecordsTheFileHolds)
{
    const struct {
        qint64 bytes;
        int count;
    } cases[] = {{0, 1}, {kAddressRecordLength, 1}, {3 * kAddressRecordLength, 3},
                 {2 * kAddressRecordLength - 100, 2}, {kAddressRecordLength + 100, 1}};
    // An empty file still holds one record, a length rounds to the nearest whole record, and Open
    // shows record 1 even after an earlier MoveTo.
    for (const auto& c : cases) {
        BookRecords book;
        book.MoveTo(1);
        book.Open(c.bytes);
        EXPECT_EQ(book.current(), 1) << c.bytes;
        EXPECT_EQ(book.count(), c.count) << c.bytes;
    }
    EXPECT_EQ(Opened(10).NumberText(), " 1 /  10");
}

TEST(BookRecords, NextAndPreviousStopAtTheEnds)
{
    BookRecords book = Opened(3);
    EXPECT_TRUE(book.AtFirst());
    // Previous at the first record and Next at the last leave the number unchanged.
    book.Previous();
    EXPECT_EQ(book.current(), 1);
    book.Next();
    book.Next();
    EXPECT_TRUE(book.AtLast());
    EXPECT_FALSE(book.AtFirst());
    book.Next();
    EXPECT_EQ(book.current(), 3);
    EXPECT_EQ(book.NumberText(), " 3 /  3");

    // A book of one record is at both ends.
    const BookRecords one = Opened(0);
    EXPECT_TRUE(one.AtFirst() && one.AtLast());

    // Only a record the book holds can be moved to.
    for (int outside : {0, -1, 4})
        EXPECT_FALSE(book.MoveTo(outside)) << outside;
    EXPECT_EQ(book.current(), 3);
    EXPECT_TRUE(book.MoveTo(2));
    EXPECT_EQ(book.current(), 2);
}

TEST(BookRecords, NewAddsABlankRecordAtTheEndUpToTheMost)
{
    BookRecords book = Opened(2);
    AddressRecord typed;
    typed.LastName = QStringLiteral("Smith");
    typed.AlarmDate = QStringLiteral("15/03/2024");
    // The new record is blank, not a copy of the one kept before Add.
    book.Keep(typed);
    book.Add();
    EXPECT_EQ(book.current(), 3);
    EXPECT_EQ(book.count(), 3);
    EXPECT_EQ(book.record().Encode(), AddressRecord().Encode());

    // The book is full once its count reaches kMostRecords.
    EXPECT_FALSE(Opened(kMostRecords - 1).Full());
    EXPECT_TRUE(Opened(kMostRecords).Full());
}

TEST(BookRecords, DeleteKeepsOneRecordAndTheNumberOnScreenWherePossible)
{
    const struct {
        int count, current;
        int countAfter, currentAfter;
    } cases[] = {
        {1, 1, 1, 1}, // the only record: a blank one stays
        {4, 2, 3, 2}, // the record that followed takes its number
        {3, 3, 2, 2}, // the last: the one before it
        {2, 1, 1, 1},
    };
    for (const auto& c : cases) {
        BookRecords book = Opened(c.count);
        ASSERT_TRUE(book.MoveTo(c.current));
        // Remove keeps at least one record and moves to the previous one only when the last record
        // went.
        book.Remove();
        EXPECT_EQ(book.count(), c.countAfter) << c.count << " " << c.current;
        EXPECT_EQ(book.current(), c.currentAfter) << c.count << " " << c.current;
    }
}

TEST(BookRecords, AGrownFileIsCountedAgainAndKeepsTheRecordOnScreen)
{
    BookRecords book = Opened(3);
    book.MoveTo(2);
    // Resize recounts the records and keeps the current number while the file still holds it;
    // otherwise the current record becomes the last one.
    book.Resize(7 * kAddressRecordLength);
    EXPECT_EQ(book.current(), 2);
    EXPECT_EQ(book.count(), 7);
    book.MoveTo(7);
    book.Resize(4 * kAddressRecordLength);
    EXPECT_EQ(book.current(), 4);
}

TEST(PrivatePage, AChosenPasswordSealsTheNotesAndOnlyItOpensThem)
{
    PrivatePage page;
    page.Read(QString());
    EXPECT_FALSE(page.HasPassword());
    EXPECT_FALSE(page.HoldsPassword());
    EXPECT_FALSE(page.SaveWanted());
    // With no password, Seal fails.
    EXPECT_FALSE(page.Seal(NotesField(QStringLiteral("x")))); // nothing to seal with

    QString chosen = QStringLiteral("Open Sesame");
    // Choose wipes the string it is given, and SaveWanted asks for the new password to be stored.
    page.Choose(chosen);
    EXPECT_TRUE(chosen.isEmpty()); // wiped
    EXPECT_TRUE(page.SaveWanted());
    const QByteArray notes = NotesField(QStringLiteral("bank PIN 4711"));
    // A sealed record is the whole hidden-record length, and neither the notes nor the password
    // appear in it.
    const Result<QByteArray> sealed = page.Seal(notes);
    ASSERT_TRUE(sealed);
    const QByteArray& record = *sealed;
    ASSERT_EQ(record.size(), kHiddenRecordLength);
    EXPECT_FALSE(record.contains("4711"));
    EXPECT_FALSE(record.contains("Sesame"));
    const Result<QByteArray> again = page.Seal(notes);
    ASSERT_TRUE(again);
    EXPECT_NE(*again, record); // a fresh salt each time
    // Written takes the stored record; the page then has a password and counts as sealed.
    page.Written(record);
    EXPECT_TRUE(page.HasPassword());
    EXPECT_TRUE(page.Sealed());

    // Read back at the next start: the field alone, no password held, nothing unsealed.
    PrivatePage next;
    // The next start reads only the first kHiddenPasswordWidth bytes, trimmed. Unseal fails until
    // Try matches exactly, case and trailing blank included; Try wipes the typed string whether it
    // matches or not.
    next.Read(QString::fromLatin1(record.left(kHiddenPasswordWidth)).trimmed());
    EXPECT_TRUE(next.Sealed());
    EXPECT_FALSE(next.Unseal(record.mid(kHiddenPasswordWidth)));
    for (const char* wrong : {"open sesame", "Open Sesame ", ""}) {
        QString typed = QString::fromLatin1(wrong);
        EXPECT_FALSE(next.Try(typed)) << wrong;
        EXPECT_TRUE(typed.isEmpty());
        EXPECT_FALSE(next.HoldsPassword()) << wrong;
    }
    QString typed = QStringLiteral("Open Sesame");
    ASSERT_TRUE(next.Try(typed));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_TRUE(next.HoldsPassword());
    EXPECT_EQ(next.Unseal(record.mid(kHiddenPasswordWidth)), notes);

    // Release drops the held password, so Unseal fails again.
    next.Release();
    EXPECT_FALSE(next.HoldsPassword());
    EXPECT_FALSE(next.Unseal(record.mid(kHiddenPasswordWidth)));
}

TEST(PrivatePage, AnOlderFilesClearFormsOpenWithTheirPassword)
{
    const QByteArray notes = NotesField(QStringLiteral("old notes"));
    const Result<QString> verifier = MakeVerifier(QStringLiteral("plain"));
    ASSERT_TRUE(verifier);
    // An older file's password field holds either the plain password or a verifier made by
    // MakeVerifier. Either opens with the password, its notes read unchanged, and the first Seal
    // and Written turn the page sealed.
    for (const QString& field : {QStringLiteral("plain"), *verifier}) {
        PrivatePage page;
        page.Read(field);
        EXPECT_TRUE(page.HasPassword());
        EXPECT_FALSE(page.Sealed());
        EXPECT_EQ(page.Unseal(notes), notes); // in the clear, password or not
        QString typed = QStringLiteral("plain");
        EXPECT_TRUE(page.Try(typed)) << field.toStdString();
        // Sealed by the first save.
        const Result<QByteArray> sealed = page.Seal(notes);
        ASSERT_TRUE(sealed);
        page.Written(*sealed);
        EXPECT_TRUE(page.Sealed());
    }
}

TEST(PrivatePage, ThePasswordStaysOnlyWhileThePageIsOpen)
{
    PrivatePage page;
    EXPECT_FALSE(page.IsOpen());
    // ReleaseAfterSave is true exactly while the page is closed.
    EXPECT_TRUE(page.ReleaseAfterSave());
    page.Open();
    EXPECT_TRUE(page.IsOpen());
    EXPECT_FALSE(page.ReleaseAfterSave());
    page.Close();
    EXPECT_FALSE(page.IsOpen());
    EXPECT_TRUE(page.ReleaseAfterSave());
}
