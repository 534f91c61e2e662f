// Several records in one read or write: the same bytes as record by record, zero bytes past the
// end, and no partial record ever written.
#include "shell/RecordFile.h"
#include "support/FolderFixture.h"

#include <gtest/gtest.h>

class RecordBlocks : public FolderFixture {};

TEST_F(RecordBlocks, ManyRecordsReadAndWriteAsOneRecordAtATime)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Block.Dat"), 4));
    ASSERT_TRUE(file.write(2, QByteArray("bbbbcccc")));     // records 2 and 3 at once
    ASSERT_TRUE(file.write(1, QByteArray("aaaa")));
    EXPECT_EQ(readFile(QStringLiteral("Block.Dat")), QByteArray("aaaabbbbcccc"));
    EXPECT_EQ(file.read(2, 2), QByteArray("bbbbcccc"));
    EXPECT_EQ(file.read(3), QByteArray("cccc"));
    // Past the end everything reads as zero bytes, also inside the last record asked for.
    EXPECT_EQ(file.read(3, 3), QByteArray("cccc") + QByteArray(8, '\0'));
    EXPECT_EQ(file.read(9, 2), QByteArray(8, '\0'));
    EXPECT_EQ(file.read(1, 0), QByteArray());

    // Only whole records are written.
    EXPECT_FALSE(file.write(1, QByteArray("aaaab")));
    EXPECT_FALSE(file.write(1, QByteArray()));
    EXPECT_FALSE(file.write(0, QByteArray("aaaa")));
    EXPECT_EQ(readFile(QStringLiteral("Block.Dat")), QByteArray("aaaabbbbcccc"));
}

TEST_F(RecordBlocks, AShortFileReadsItsTailAsZeroBytes)
{
    writeFile(QStringLiteral("Odd.Dat"), QByteArray("abcdef"));
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Odd.Dat"), 4));
    EXPECT_EQ(file.read(1, 2), QByteArray("abcdef") + QByteArray(2, '\0'));
    EXPECT_EQ(file.read(2), QByteArray("ef") + QByteArray(2, '\0'));
}

TEST_F(RecordBlocks, AFailedJournaledWriteOfSeveralRecordsLeavesTheOldOnes)
{
    writeFile(QStringLiteral("Many.Dat"), QByteArray("aaaabbbb"));
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Many.Dat"), 4));
    // The disk fills up halfway through the new records 2 to 4.
    faults.emplace(FileFaults::Plan{.writeLimit = [](const QString& p) { return p == QLatin1String("Many.Dat") ? 6 : -1; }});
    EXPECT_FALSE(file.write(2, QByteArray("xxxxyyyyzzzz")));
    faults.reset();
    EXPECT_EQ(readFile(QStringLiteral("Many.Dat")), QByteArray("aaaabbbb"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Many.Dat"))));
    ASSERT_TRUE(file.write(2, QByteArray("xxxxyyyyzzzz")));
    EXPECT_EQ(readFile(QStringLiteral("Many.Dat")), QByteArray("aaaaxxxxyyyyzzzz"));
}
