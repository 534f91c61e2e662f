/*
 * Tests the fixed-width record codec and cRecordFile, whose records have a set length and are
 * numbered from 1. Files are created for the owner alone. A failed operation is reported and
 * leaves the file unchanged, and replace swaps files atomically. Before a write, the old record
 * goes to a journal, which undoes a torn write, is played back at the next open or before the next
 * write, and is ignored when cut short. Faults come from the fixture's faults object, which fails
 * chosen file operations or limits how many bytes a write puts down.
 */
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Faults.h"

#include <QFile>
#include <array>
#include <sys/stat.h>

namespace {
// Three fields of 5, 3 and 2 bytes, so a record is 10 bytes long.
constexpr std::array<int, 3> kWidths{5, 3, 2};

using RecordFileTest = AppFixture;
} // namespace

TEST(RecordCodec, CutsPadsAndDropsZeroBytes)
{
    // "abcdefg" is cut to its first 5 bytes, "x" is padded with spaces to 3, and the empty field
    // becomes 2 spaces.
    const QByteArray bytes = EncodeRecord({QStringLiteral("abcdefg"), QStringLiteral("x"), QString()}, kWidths);
    EXPECT_EQ(bytes, QByteArray("abcdex    "));
    EXPECT_EQ(RecordLength(kWidths), 10);
    // The zero byte inside the first field is dropped, so its 5 bytes "ab\0cd" decode as "abcd".
    EXPECT_EQ(DecodeRecord(QByteArray("ab\0cdxyzpq", 10), kWidths), (QStringList{"abcd", "xyz", "pq"}));
    // A short buffer reads as if padded with zero bytes.
    EXPECT_EQ(DecodeRecord(QByteArray("ab"), kWidths), (QStringList{"ab", "", ""}));
    // The euro sign and curly quotes are single bytes of the code page.
    const QString text = QString::fromUtf8("€“”");
    EXPECT_EQ(EncodeRecord({text, {}, {}}, kWidths).left(3), QByteArray("\x80\x93\x94"));
    // Decoding gives the three characters back, followed by the two spaces that padded the 5-byte
    // field.
    EXPECT_EQ(DecodeRecord(EncodeRecord({text, {}, {}}, kWidths), kWidths).first(), text + QStringLiteral("  "));
}

TEST_F(RecordFileTest, CreatesReadsAndWritesRecordsAtTheirOffsets)
{
    cRecordFile file;
    // Opening a missing file creates it empty; 10 is the record length.
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    EXPECT_TRUE(fileExists(QStringLiteral("Test.Dat")));
    EXPECT_EQ(cRecordFile::length(QStringLiteral("Test.Dat")), 0);
    // Record 1 of an empty file reads as 10 zero bytes.
    EXPECT_EQ(file.read(1), QByteArray(10, '\0'));

    // Record n lies at offset (n-1)*10, so record 1 fills bytes 0 to 9.
    ASSERT_TRUE(file.write(1, QByteArray("0123456789")));
    EXPECT_EQ(cRecordFile::length(QStringLiteral("Test.Dat")), 10);
    // Writing beyond the end fills the gap with zero bytes.
    ASSERT_TRUE(file.write(3, QByteArray("abcdefghij")));
    // Record 3 starts at offset 20, so bytes 10 to 19 are zero-filled.
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("0123456789") + QByteArray(10, '\0') + "abcdefghij");
    EXPECT_EQ(file.read(3), QByteArray("abcdefghij"));
    // Record 4 lies past the end and reads as zeros.
    EXPECT_EQ(file.read(4), QByteArray(10, '\0'));
    // A buffer shorter than the record length is refused.
    EXPECT_FALSE(file.write(2, QByteArray("short")));
}

TEST_F(RecordFileTest, OwnerOnlyFilesAreCreatedPrivate)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Private.Dat"), 10));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("Private.Dat"))).constData(), &st), 0);
    // The mode bits must be exactly 0600: read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RecordFileTest, FailuresAreReportedAndLeaveTheFileAsItWas)
{
    writeFile(QStringLiteral("Test.Dat"), QByteArray("0123456789"));
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    // From here on every Write fails; the call must return false and set an error text.
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Write; }});
    EXPECT_FALSE(file.write(1, QByteArray("abcdefghij")));
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("0123456789"));

    // emplace replaces the earlier plan, so now only opening fails.
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Open; }});
    cRecordFile other;
    EXPECT_FALSE(other.open(QStringLiteral("Other.Dat"), 10));
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(other.read(1), QByteArray(10, '\0')); // a file that never opened reads empty
    // Writing through a file that never opened is refused.
    EXPECT_FALSE(other.write(1, QByteArray(10, 'x')));
}

TEST_F(RecordFileTest, ReplaceIsAtomicAndKeepsTheOldFileWhenItFails)
{
    writeFile(QStringLiteral("Old.Dat"), QByteArray("old"));
    writeFile(QStringLiteral("New.Tmp"), QByteArray("new"));
    // Only renames fail, so New.Tmp cannot be moved over Old.Dat and the old bytes stay.
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Rename; }});
    QString error;
    EXPECT_FALSE(cRecordFile::replace(QStringLiteral("New.Tmp"), QStringLiteral("Old.Dat"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("Old.Dat")), QByteArray("old"));

    faults.reset();
    // With faults gone the rename succeeds; Old.Dat holds the new bytes and New.Tmp is gone.
    EXPECT_TRUE(cRecordFile::replace(QStringLiteral("New.Tmp"), QStringLiteral("Old.Dat"), &error));
    EXPECT_EQ(readFile(QStringLiteral("Old.Dat")), QByteArray("new"));
    EXPECT_FALSE(fileExists(QStringLiteral("New.Tmp")));
}

TEST_F(RecordFileTest, AWriteCutShortLeavesTheOldRecordWhole)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    ASSERT_TRUE(file.write(1, QByteArray("oldoldold1")));
    ASSERT_TRUE(file.write(2, QByteArray("oldoldold2")));
    // Each write to the data file stops after 4 bytes; the undoing that follows has room.
    faults.emplace(FileFaults::Plan{.writeLimit = NextWriteCutAfter("Test.Dat", 4)});
    // Record 2 lies inside the file, and its 4 torn bytes are put back from the journal.
    EXPECT_FALSE(file.write(2, QByteArray("newnewnew2")));
    faults.emplace(FileFaults::Plan{.writeLimit = NextWriteCutAfter("Test.Dat", 4)});
    EXPECT_FALSE(file.write(3, QByteArray("newnewnew3"))); // beyond the end: the file keeps its size
    faults.reset();
    // Both torn writes were undone and the journal was removed, so the file is back to its 20
    // bytes.
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("oldoldold1oldoldold2"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
}

TEST_F(RecordFileTest, AJournalLeftByACrashIsPlayedBackAtTheNextOpen)
{
    {
        cRecordFile file;
        ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
        ASSERT_TRUE(file.write(1, QByteArray("oldoldold1")));
        // The disk fills after 4 bytes and stays full, so even putting the old record back fails,
        // as if the power had gone in the middle of the write.
        faults.emplace(FileFaults::Plan{.writeLimit = DiskFullAfter("Test.Dat", 4)});
        EXPECT_FALSE(file.write(1, QByteArray("newnewnew1")));
        faults.reset();
    }
    // Only 4 bytes of the new record reached the disk: "newn" over "oldo", then the rest of the
    // old record.
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("newnldold1"));
    // The failed undo leaves the journal in place, still holding the old record.
    ASSERT_TRUE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));

    cRecordFile reopened;
    // Opening plays the journal back and then removes it, so record 1 is whole again.
    ASSERT_TRUE(reopened.open(QStringLiteral("Test.Dat"), 10));
    EXPECT_EQ(reopened.read(1), QByteArray("oldoldold1"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
}

TEST_F(RecordFileTest, AJournalCutShortIsIgnoredBecauseTheFileWasNotTouched)
{
    writeFile(QStringLiteral("Test.Dat"), QByteArray("0123456789"));
    // The journal is cut short after 10 bytes and holds no whole old record. Opening must leave
    // the data alone and delete the journal.
    writeFile(cRecordFile::journalName(QStringLiteral("Test.Dat")), QByteArray("TOLVAJN2\x00\x00", 10));
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    EXPECT_EQ(file.read(1), QByteArray("0123456789"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
}

TEST_F(RecordFileTest, ScratchFilesKeepNoJournal)
{
    cRecordFile file;
    // A scratch file is opened without a journal.
    ASSERT_TRUE(file.open(QStringLiteral("Records.Tmp"), 10, cRecordFile::Durability::Scratch));
    // Every sync fails, and so does any path ending in -journal, so the write can pass only if it
    // uses neither.
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString& path) {
        return op == FileOp::Sync || path.endsWith(QLatin1String("-journal"));
    }});
    EXPECT_TRUE(file.write(1, QByteArray("0123456789")));
}

TEST_F(RecordFileTest, AWriteThatCouldNotBeUndoneIsUndoneBeforeTheNextOne)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    ASSERT_TRUE(file.write(1, QByteArray("oldoldold1")));
    ASSERT_TRUE(file.write(2, QByteArray("oldoldold2")));
    // The disk fills after 4 bytes and stays full: the write and its undoing both fail.
    faults.emplace(FileFaults::Plan{.writeLimit = DiskFullAfter("Test.Dat", 4)});
    EXPECT_FALSE(file.write(1, QByteArray("newnewnew1")));
    EXPECT_EQ(file.read(1), QByteArray("oldoldold1")); // the program sees the old record
    EXPECT_FALSE(file.write(2, QByteArray("newnewnew2"))); // still full: refused, journal kept
    ASSERT_TRUE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
    // The journal still holds the old record, which the pending undo will write back.
    EXPECT_EQ(readFile(cRecordFile::journalName(QStringLiteral("Test.Dat"))).mid(56, 10), QByteArray("oldoldold1"));

    faults.reset(); // room again
    // With room again, the pending undo runs first and then the new record 2 is written, and the
    // journal goes.
    EXPECT_TRUE(file.write(2, QByteArray("newnewnew2")));
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("oldoldold1newnewnew2"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
}

TEST_F(RecordFileTest, ReplacePlaysBackTheJournalOfTheFileItReplacesFirst)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    ASSERT_TRUE(file.write(1, QByteArray("oldoldold1")));
    faults.emplace(FileFaults::Plan{.writeLimit = DiskFullAfter("Test.Dat", 4)});
    EXPECT_FALSE(file.write(1, QByteArray("newnewnew1"))); // its undoing failed too: a journal stays
    faults.reset();
    writeFile(QStringLiteral("New.Tmp"), QByteArray("replaced12replaced34"));

    QString error;
    // replace plays back the stale journal and removes it before the swap, so a later open cannot
    // write the old record over the replacement.
    ASSERT_TRUE(cRecordFile::replace(QStringLiteral("New.Tmp"), QStringLiteral("Test.Dat"), &error));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
    cRecordFile reopened;
    ASSERT_TRUE(reopened.open(QStringLiteral("Test.Dat"), 10));
    // The replacement is kept byte for byte, and the reopen finds no journal to apply.
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("replaced12replaced34"));
}
