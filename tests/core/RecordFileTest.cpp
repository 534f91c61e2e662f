// The record files: reading and writing records at their offsets, the journal that makes each
// write whole or absent, replacing a file whole, scratch files, planted links and what a fault of
// the disk leaves behind.
#include "shell/RecordFile.h"
#include "support/Faults.h"
#include "support/FolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr std::array<int, 3> kWidths{5, 3, 2};

using RecordFileTest = FolderFixture;

const QString kTest = QStringLiteral("Test.Dat");
} // namespace

TEST(RecordCodec, CutsPadsAndDropsZeroBytes)
{
    const QByteArray bytes = EncodeRecord({QStringLiteral("abcdefg"), QStringLiteral("x"), QString()}, kWidths);
    EXPECT_EQ(bytes, QByteArray("abcdex    "));
    EXPECT_EQ(RecordLength(kWidths), 10);
    EXPECT_EQ(DecodeRecord(QByteArray("ab\0cdxyzpq", 10), kWidths), (QStringList{"abcd", "xyz", "pq"}));
    // A short buffer reads as if padded with zero bytes.
    EXPECT_EQ(DecodeRecord(QByteArray("ab"), kWidths), (QStringList{"ab", "", ""}));
    // The euro sign and curly quotes are single bytes of the code page.
    const QString text = QString::fromUtf8("€“”");
    EXPECT_EQ(EncodeRecord({text, {}, {}}, kWidths).left(3), QByteArray("\x80\x93\x94"));
    EXPECT_EQ(DecodeRecord(EncodeRecord({text, {}, {}}, kWidths), kWidths).first(), text + QStringLiteral("  "));
}

TEST_F(RecordFileTest, CreatesReadsAndWritesRecordsAtTheirOffsets)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    EXPECT_TRUE(fileExists(QStringLiteral("Test.Dat")));
    EXPECT_EQ(cRecordFile::length(QStringLiteral("Test.Dat")), 0);
    EXPECT_EQ(file.read(1), QByteArray(10, '\0'));

    ASSERT_TRUE(file.write(1, QByteArray("0123456789")));
    EXPECT_EQ(cRecordFile::length(QStringLiteral("Test.Dat")), 10);
    // Writing beyond the end fills the gap with zero bytes.
    ASSERT_TRUE(file.write(3, QByteArray("abcdefghij")));
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("0123456789") + QByteArray(10, '\0') + "abcdefghij");
    EXPECT_EQ(file.read(3), QByteArray("abcdefghij"));
    EXPECT_EQ(file.read(4), QByteArray(10, '\0'));
    EXPECT_FALSE(file.write(2, QByteArray("short")));
}

// A link someone placed under a scratch file's name, pointing at a file of the user's elsewhere,
// is never written through: it is removed and the name made afresh; should it be placed again
// between the two, the save fails and leaves both files alone.
TEST_F(RecordFileTest, AScratchFileNeverFollowsALinkPlantedUnderItsName)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    const QByteArray outsideBytes("the user's own file, outside the folder");
    const struct {
        const char* what;
        QString scratch;
        cRecordFile::Durability durability;
    } cases[] = {
        {"a journal", cRecordFile::journalName(kTest), cRecordFile::Durability::Journaled},
        {"Records.Tmp", QStringLiteral("Records.Tmp"), cRecordFile::Durability::Scratch},
    };
    for (const auto& c : cases) {
        for (const bool plantedAgain : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (plantedAgain ? ", planted again" : ""));
            QFile::remove(c.scratch);
            {
                QFile f(outside);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(outsideBytes);
            }
            const QString name = c.durability == cRecordFile::Durability::Scratch ? c.scratch : kTest;
            writeFile(kTest, QByteArray("oldoldold1"));
            cRecordFile file;
            if (c.durability == cRecordFile::Durability::Journaled) {
                ASSERT_TRUE(file.open(kTest, 10));
            }
            Plant(outside, c.scratch);
            if (plantedAgain)
                faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& path) {
                    if (op == FileOp::Open && path == c.scratch)
                        Plant(outside, path);
                    return false;
                }});
            Result<void> saved = file.isOpen() ? Result<void>() : file.open(name, 10, c.durability);
            if (saved)
                saved = file.write(1, QByteArray("newnewnew1"));
            faults.reset();
            EXPECT_EQ(saved.ok(), !plantedAgain);
            if (plantedAgain) {
                EXPECT_FALSE(saved.failure().text.isEmpty());
            }
            QFile f(outside);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), outsideBytes);
            EXPECT_EQ(readFile(kTest), QByteArray(plantedAgain || name != kTest ? "oldoldold1" : "newnewnew1"));
            if (!plantedAgain) {
                EXPECT_FALSE(IsLink(c.scratch));
            }
        }
    }
}

// A journal that cannot be made is named in the failure, as the thing in the way: a folder put
// under its name while the file was open leaves the data file as it was.
TEST_F(RecordFileTest, AJournalThatCannotBeMadeIsNamed)
{
    writeFile(kTest, QByteArray("oldoldold1"));
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    ASSERT_TRUE(QDir().mkdir(cRecordFile::journalName(kTest)));
    const Result<void> written = file.write(1, QByteArray("newnewnew1"));
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.failure().text.startsWith(QStringLiteral("its journal Test.Dat-journal cannot be made: ")))
        << written.failure().text.toStdString();
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1"));
    EXPECT_EQ(file.read(1), QByteArray("oldoldold1"));
}

// Only a journal that this program made for this very file, in a state that the write it undoes
// can have left, is played back. Any other is set aside under a name of its own, and the file is
// left exactly as it is.
TEST_F(RecordFileTest, AJournalThatDoesNotFitTheFileIsSetAsideNotPlayedBack)
{
    const QString journal = cRecordFile::journalName(kTest);
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a forged journal of the older form: offset 0, old size 0, a right checksum",
         [&] {
             writeFile(kTest, QByteArray("0123456789").repeated(5));
             QByteArray forged("TOLVAJN1");
             forged.append(QByteArray(24, '\0'));
             quint64 h = 1469598103934665603ull;
             for (char b : forged)
                 h = (h ^ static_cast<unsigned char>(b)) * 1099511628211ull;
             for (int i = 0; i < 8; ++i)
                 forged.append(char((h >> (8 * i)) & 0xFF));
             ASSERT_EQ(forged.size(), 40);
             writeFile(journal, forged);
         }},
        {"the journal of another file",
         [&] {
             LeaveACrashJournal(QStringLiteral("Other.Dat"));
             writeFile(kTest, QByteArray("0123456789").repeated(2));
             ASSERT_TRUE(QFile::rename(cRecordFile::journalName(QStringLiteral("Other.Dat")), journal));
         }},
        {"a file put back from a backup after the crash",
         [&] {
             LeaveACrashJournal(kTest);
             writeFile(QStringLiteral("Backup.Dat"), QByteArray("backupbak1backupbak2"));
             ASSERT_TRUE(::rename("Backup.Dat", "Test.Dat") == 0);
         }},
        {"a file copied back into place, larger than the write could make it",
         [&] {
             LeaveACrashJournal(kTest);
             QFile f(kTest);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); // the same inode
             f.write(QByteArray("backupbak1backupbak2backupbak3"));
         }},
        {"a link placed under the journal's name",
         [&] {
             writeFile(kTest, QByteArray("0123456789"));
             writeFile(QStringLiteral("Target.txt"), QByteArray("target"));
             Plant(QStringLiteral("Target.txt"), journal);
         }},
        {"a journal of someone else's",
         [&] {
             LeaveACrashJournal(kTest);
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(QFile::encodeName(journal).constData(), 65534, 65534), 0);
             else
                 ::unlink(QFile::encodeName(journal).constData()); // only root can give a file away
         }},
    };
    int setAside = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        if (!IsLink(journal) && !fileExists(journal))
            continue;
        const QByteArray fileBefore = readFile(kTest);
        const QByteArray journalBefore = IsLink(journal) ? QByteArray() : readFile(journal);
        cRecordFile file;
        ASSERT_TRUE(file.open(kTest, 10));
        file.close();
        ++setAside;
        const QString expected = journal + QStringLiteral(".set-aside") +
                                 (setAside > 1 ? QStringLiteral("-%1").arg(setAside) : QString());
        EXPECT_EQ(file.journalSetAside(), expected);
        EXPECT_EQ(readFile(kTest), fileBefore);
        EXPECT_FALSE(fileExists(journal) || IsLink(journal));
        if (journalBefore.isEmpty()) {
            EXPECT_TRUE(IsLink(expected));
        } else {
            EXPECT_EQ(readFile(expected), journalBefore);
        }
    }
    EXPECT_EQ(readFile(QStringLiteral("Target.txt")), QByteArray("target"));
}

TEST_F(RecordFileTest, FailuresAreReportedAndLeaveTheFileAsItWas)
{
    writeFile(QStringLiteral("Test.Dat"), QByteArray("0123456789"));
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Write; }});
    const Result<void> written = file.write(1, QByteArray("abcdefghij"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().text, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(written.failure().error, ENOSPC);
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("0123456789"));

    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Open; }});
    cRecordFile other;
    EXPECT_FALSE(other.open(QStringLiteral("Other.Dat"), 10));
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(other.read(1), QByteArray(10, '\0')); // a file that never opened reads empty
    EXPECT_FALSE(other.write(1, QByteArray(10, 'x')));
}

// The time a file was last changed, as its open finds it, tells how long ago it was last written;
// a touch sets it without changing a byte, and fails under the disk's faults like a write.
TEST_F(RecordFileTest, TheTimeOfTheLastChangeIsFoundAtOpenAndSetByATouch)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    EXPECT_FALSE(file.modifiedWhenOpened().isValid()); // made by this open
    ASSERT_TRUE(file.write(1, QByteArray("0123456789")));

    const QDateTime noon(QDate(2024, 3, 15), QTime(12, 0, 0, 250));
    ASSERT_TRUE(file.touch(noon));
    EXPECT_EQ(QFileInfo(path(kTest)).lastModified(), noon);
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Write; }});
    const Result<void> touched = file.touch(noon.addDays(1));
    ASSERT_FALSE(touched);
    EXPECT_EQ(touched.failure().error, ENOSPC);
    faults.reset();
    EXPECT_EQ(readFile(kTest), QByteArray("0123456789"));

    // A journal played back at the open changes the file: the time found is the one from before.
    cRecordFile reopened;
    ASSERT_TRUE(reopened.open(kTest, 10));
    EXPECT_EQ(reopened.modifiedWhenOpened(), noon);
    faults.emplace(FileFaults::Plan{.writeLimit = DiskFullAfter(kTest, 4)});
    EXPECT_FALSE(reopened.write(1, QByteArray("abcdefghij")));
    faults.reset();
    reopened.close();
    ASSERT_TRUE(fileExists(cRecordFile::journalName(kTest)));
    ASSERT_TRUE(file.touch(noon.addDays(-1)));
    file.close();
    cRecordFile played;
    ASSERT_TRUE(played.open(kTest, 10));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(kTest)));
    EXPECT_EQ(readFile(kTest), QByteArray("0123456789"));
    EXPECT_EQ(played.modifiedWhenOpened(), noon.addDays(-1));
}

TEST_F(RecordFileTest, ReplaceIsAtomicAndKeepsTheOldFileWhenItFails)
{
    writeFile(QStringLiteral("Old.Dat"), QByteArray("old"));
    writeFile(QStringLiteral("New.Tmp"), QByteArray("new"));
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Rename; }});
    const Result<void> refused = cRecordFile::replace(QStringLiteral("New.Tmp"), QStringLiteral("Old.Dat"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().error, EACCES);
    EXPECT_EQ(readFile(QStringLiteral("Old.Dat")), QByteArray("old"));

    faults.reset();
    EXPECT_TRUE(cRecordFile::replace(QStringLiteral("New.Tmp"), QStringLiteral("Old.Dat")));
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
    EXPECT_FALSE(file.write(2, QByteArray("newnewnew2")));
    faults.emplace(FileFaults::Plan{.writeLimit = NextWriteCutAfter("Test.Dat", 4)});
    EXPECT_FALSE(file.write(3, QByteArray("newnewnew3"))); // beyond the end: the file keeps its size
    faults.reset();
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
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("newnldold1"));
    ASSERT_TRUE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));

    // A journal that cannot be read is no journal cut short: the open fails and the journal stays
    // for the next one, which puts the old record back.
    {
        FailingFile unreadable(FileOp::Read, cRecordFile::journalName(QStringLiteral("Test.Dat")));
        cRecordFile file;
        const Result<void> opened = file.open(QStringLiteral("Test.Dat"), 10);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.failure().error, EIO);
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("newnldold1"));
    ASSERT_TRUE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));

    cRecordFile reopened;
    ASSERT_TRUE(reopened.open(QStringLiteral("Test.Dat"), 10));
    EXPECT_EQ(reopened.read(1), QByteArray("oldoldold1"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
}

TEST_F(RecordFileTest, AJournalCutShortIsIgnoredBecauseTheFileWasNotTouched)
{
    writeFile(QStringLiteral("Test.Dat"), QByteArray("0123456789"));
    writeFile(cRecordFile::journalName(QStringLiteral("Test.Dat")), QByteArray("TOLVAJN2\x00\x00", 10));
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Test.Dat"), 10));
    EXPECT_EQ(file.read(1), QByteArray("0123456789"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
}

// A write handed over in blocks is one write: until it ends, a full disk in a later block, a close
// or a crash leaves the old records.
TEST_F(RecordFileTest, AWriteInBlocksIsOneWrite)
{
    const QString journal = cRecordFile::journalName(kTest);
    writeFile(kTest, QByteArray("oldoldold1"));
    {
        cRecordFile file;
        ASSERT_TRUE(file.open(kTest, 10));
        ASSERT_TRUE(file.beginWrite(2, 3));
        EXPECT_TRUE(fileExists(journal));
        ASSERT_TRUE(file.writeMore(QByteArray("newnewnew2newnewnew3")));
        ASSERT_TRUE(file.writeMore(QByteArray("newnewnew4")));
        ASSERT_TRUE(file.endWrite());
        EXPECT_FALSE(fileExists(journal));
    }
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1newnewnew2newnewnew3newnewnew4"));

    writeFile(kTest, QByteArray("oldoldold1"));
    {
        cRecordFile file;
        ASSERT_TRUE(file.open(kTest, 10));
        FileFaults full({.writeLimit = DiskFullAfter(kTest, 20)});
        ASSERT_TRUE(file.beginWrite(2, 3));
        ASSERT_TRUE(file.writeMore(QByteArray("newnewnew2newnewnew3")));
        EXPECT_FALSE(file.writeMore(QByteArray("newnewnew4")));
        EXPECT_FALSE(file.endWrite()) << "nothing is left to end";
    }
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1"));
    EXPECT_FALSE(fileExists(journal));

    {
        cRecordFile file;
        ASSERT_TRUE(file.open(kTest, 10));
        ASSERT_TRUE(file.beginWrite(2, 3));
        ASSERT_TRUE(file.writeMore(QByteArray("newnewnew2")));
    } // closed before the end
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1"));
    EXPECT_FALSE(fileExists(journal));

    // The process ends in the middle of the write: the next open plays its journal back.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cRecordFile file;
        if (!file.open(kTest, 10) || !file.beginWrite(2, 3) || !file.writeMore(QByteArray("newnewnew2")))
            _exit(1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1newnewnew2"));
    ASSERT_TRUE(fileExists(journal));
    cRecordFile reopened;
    ASSERT_TRUE(reopened.open(kTest, 10));
    EXPECT_TRUE(reopened.journalSetAside().isEmpty());
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1"));
    EXPECT_FALSE(fileExists(journal));
}

// Each block asks the disk to start on it at once; should that ask fail, the write goes on as
// before, and the sync at its end is what tells whether the records reached the disk. A sync along
// the way that fails ends the write as a failed block does.
TEST_F(RecordFileTest, TheDisksWorkAlongAWriteInBlocks)
{
    writeFile(kTest, QByteArray("oldoldold1"));
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    int hints = 0;
    faults.emplace(FileFaults::Plan{.fail = [&](FileOp op, const QString& path) {
        hints += op == FileOp::Writeback && path == kTest;
        return op == FileOp::Writeback;
    }});
    ASSERT_TRUE(file.beginWrite(2, 3));
    EXPECT_TRUE(file.writeMore(QByteArray("newnewnew2newnewnew3")));
    EXPECT_TRUE(file.writeMore(QByteArray("newnewnew4")));
    EXPECT_TRUE(file.endWrite());
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1newnewnew2newnewnew3newnewnew4"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(kTest)));

    // Only that sync fails: putting the old records back syncs again.
    faults.emplace(FileFaults::Plan{.fail = [failed = false](FileOp op, const QString& path) mutable {
        return op == FileOp::Sync && path == kTest && !std::exchange(failed, true);
    }});
    ASSERT_TRUE(file.beginWrite(2, 3));
    ASSERT_TRUE(file.writeMore(QByteArray("xxxxxxxxx2")));
    EXPECT_FALSE(file.syncWritten());
    EXPECT_FALSE(file.writeMore(QByteArray("xxxxxxxxx3"))) << "the write has ended";
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1newnewnew2newnewnew3newnewnew4"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(kTest)));
}

TEST_F(RecordFileTest, ScratchFilesKeepNoJournal)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Records.Tmp"), 10, cRecordFile::Durability::Scratch));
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
    EXPECT_EQ(readFile(cRecordFile::journalName(QStringLiteral("Test.Dat"))).mid(56, 10), QByteArray("oldoldold1"));

    faults.reset(); // room again
    EXPECT_TRUE(file.write(2, QByteArray("newnewnew2")));
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("oldoldold1newnewnew2"));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
}

// A journal whose removal is not on the disk yet can come back at a power cut and be played back
// over the write it was for: the write counts only once the folder is on the disk without it.
TEST_F(RecordFileTest, AWriteCountsOnlyOnceTheRemovalOfItsJournalIsOnTheDisk)
{
    const QString journal = cRecordFile::journalName(kTest);
    const QString folder = QDir::currentPath();
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    ASSERT_TRUE(file.write(1, QByteArray("oldoldold1")));

    // The folder cannot be made durable once the record is on the disk and its journal gone: the
    // write fails, and the file keeps the record before it.
    faults.emplace(FileFaults::Plan{.fail = [&, synced = false, removed = false](FileOp op, const QString& path) mutable {
        synced = synced || (op == FileOp::Sync && path == kTest);
        removed = removed || (synced && op == FileOp::Remove && path == journal);
        return removed && op == FileOp::Sync && path == folder;
    }});
    const Result<void> written = file.write(1, QByteArray("newnewnew1"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().error, EIO);
    faults.reset();
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1"));
    EXPECT_EQ(file.read(1), QByteArray("oldoldold1"));
    EXPECT_FALSE(fileExists(journal));

    ASSERT_TRUE(file.write(1, QByteArray("newnewnew1")));
    EXPECT_EQ(readFile(kTest), QByteArray("newnewnew1"));
}

// A whole new content put in place of the file goes through no journal, and the old copy's bytes
// are overwritten before its blocks are let go. Through a symbolic link, the file it leads to is
// replaced; a file with a second name (a hard link) is not replaced at all.
TEST_F(RecordFileTest, ReplaceWholeKeepsNoJournalAndWipesTheOldCopy)
{
    writeFile(kTest, QByteArray("clearnote1clearnote2"));
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    const int oldCopy = ::open(QFile::encodeName(kTest).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(oldCopy, 0);
    QStringList touched;
    faults.emplace(FileFaults::Plan{.fail = [&](FileOp, const QString& path) {
        touched.append(path);
        return false;
    }});
    ASSERT_TRUE(file.replaceWhole(QByteArray("sealedsea1")));
    faults.reset();
    EXPECT_TRUE(touched.filter(QStringLiteral("-journal")).isEmpty()) << touched.join(' ').toStdString();
    EXPECT_TRUE(touched.contains(QStringLiteral("Test.Tmp"))) << touched.join(' ').toStdString();
    EXPECT_EQ(readFile(kTest), QByteArray("sealedsea1"));
    EXPECT_EQ(file.read(1), QByteArray("sealedsea1"));
    EXPECT_EQ(ModeOf(kTest) & 0777, 0600u);
    EXPECT_FALSE(fileExists(QStringLiteral("Test.Tmp")));
    QByteArray old(20, 'x');
    EXPECT_EQ(::pread(oldCopy, old.data(), size_t(old.size()), 0), 20);
    EXPECT_EQ(old, QByteArray(20, '\0'));
    ::close(oldCopy);

    // The file goes on as the data file: a write in place works on the new copy.
    ASSERT_TRUE(file.write(1, QByteArray("writtenin1")));
    EXPECT_EQ(readFile(kTest), QByteArray("writtenin1"));

    ASSERT_EQ(::link("Test.Dat", "Second.Dat"), 0);
    const Result<void> replaced = file.replaceWhole(QByteArray("replaced1."));
    ASSERT_FALSE(replaced);
    EXPECT_TRUE(replaced.failure().text.contains(QStringLiteral("hard link")));
    EXPECT_EQ(readFile(kTest), QByteArray("writtenin1"));
    EXPECT_EQ(readFile(QStringLiteral("Second.Dat")), QByteArray("writtenin1"));
    EXPECT_FALSE(fileExists(QStringLiteral("Test.Tmp")));

    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("Real.Dat"));
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("oldoldold1");
    }
    Plant(real, QStringLiteral("Linked.Dat"));
    cRecordFile linked;
    ASSERT_TRUE(linked.open(QStringLiteral("Linked.Dat"), 10));
    ASSERT_TRUE(linked.replaceWhole(QByteArray("replaced1.")));
    EXPECT_TRUE(IsLink(QStringLiteral("Linked.Dat")));
    EXPECT_EQ(readFile(QStringLiteral("Linked.Dat")), QByteArray("replaced1."));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("Real.Tmp"))));
    EXPECT_FALSE(fileExists(QStringLiteral("Linked.Tmp")));
    ASSERT_TRUE(linked.write(1, QByteArray("writtenin2")));
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("writtenin2"));
}

// Should a step of the replacement fail, the file is as it was and no scratch file stays.
TEST_F(RecordFileTest, ReplaceWholeThatFailsLeavesTheFileAsItWas)
{
    const QString scratch = cRecordFile::scratchName(kTest);
    ASSERT_EQ(scratch, QStringLiteral("Test.Tmp"));
    const struct {
        const char* what;
        FileFaults::Plan plan;
    } cases[] = {
        {"the data file cannot be written", {.fail = [](FileOp op, const QString& p) { return op == FileOp::Write && p == kTest; }}},
        {"the scratch file cannot be made", {.fail = [&](FileOp op, const QString& p) { return op == FileOp::Open && p == scratch; }}},
        {"the disk fills", {.writeLimit = NextWriteCutAfter(scratch, 4)}},
        {"the scratch file cannot be made durable", {.fail = [&](FileOp op, const QString& p) { return op == FileOp::Sync && p == scratch; }}},
        {"the rename fails", {.fail = [](FileOp op, const QString&) { return op == FileOp::Rename; }}},
    };
    writeFile(kTest, QByteArray("oldoldold1"));
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        faults.emplace(c.plan);
        const Result<void> replaced = file.replaceWhole(QByteArray("newnewnew1"));
        faults.reset();
        ASSERT_FALSE(replaced);
        EXPECT_FALSE(replaced.failure().text.isEmpty());
        EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1"));
        EXPECT_EQ(file.read(1), QByteArray("oldoldold1"));
        EXPECT_FALSE(fileExists(scratch));
    }
    // What stands in the way is named: a folder under the scratch file's name, not the data file,
    // is what cannot be used.
    ASSERT_TRUE(QDir().mkdir(scratch));
    const Result<void> blocked = file.replaceWhole(QByteArray("newnewnew1"));
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.failure().text.startsWith(QStringLiteral("Test.Tmp cannot be created: "))) << blocked.failure().text.toStdString();
    EXPECT_EQ(readFile(kTest), QByteArray("oldoldold1"));
    ASSERT_TRUE(QDir().rmdir(scratch));

    ASSERT_TRUE(file.replaceWhole(QByteArray("newnewnew1")));
    EXPECT_EQ(readFile(kTest), QByteArray("newnewnew1"));
}

// The file open is the one replaced: should its name lead somewhere else by now (a link put in
// its place while the program ran, as someone who can write into the folder may, or the user's
// own), nothing there is touched and the file open stays as it was.
TEST_F(RecordFileTest, ReplaceWholeRefusesANameThatNoLongerLeadsToTheFileOpen)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    const QByteArray outsideBytes("the user's own file, outside the folder");
    for (const bool theirs : {false, true}) {
        SCOPED_TRACE(theirs ? "another user's link" : "the user's own link");
        {
            QFile f(outside);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(outsideBytes);
        }
        writeFile(kTest, QByteArray("clearnote1"));
        cRecordFile file;
        ASSERT_TRUE(file.open(kTest, 10));
        ASSERT_TRUE(QFile::rename(kTest, QStringLiteral("Moved.Dat")));
        Plant(outside, kTest);
        if (theirs && (::geteuid() != 0 || ::lchown(QFile::encodeName(kTest).constData(), 65534, 65534) != 0)) {
            std::cout << "skipped another user's link: only root can make one\n";
            continue;
        }
        const Result<void> replaced = file.replaceWhole(QByteArray("sealedsea1"));
        EXPECT_FALSE(replaced);
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), outsideBytes);
        EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("outside.txt.Tmp"))));
        EXPECT_EQ(readFile(QStringLiteral("Moved.Dat")), QByteArray("clearnote1"));
        EXPECT_EQ(file.read(1), QByteArray("clearnote1"));
        file.close();
        ::unlink(QFile::encodeName(kTest).constData());
        ::unlink("Moved.Dat");
    }
}

// A write in place goes where the name leads only while that is the file open: once another
// file, a link or nothing stands under the name (a copy put back, a sync tool's rename, the file
// deleted), the write would go into a file no name reaches and be lost at the end. It fails with
// the reason instead, and what stands under the name now is left alone. Another name of the same
// file (a hard link) is no change.
TEST_F(RecordFileTest, AWriteFailsOnceTheNameNoLongerLeadsToTheFileOpen)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    const struct {
        const char* what;
        std::function<void()> change;
        bool written;
    } cases[] = {
        {"another file renamed into its place",
         [&] {
             writeFile(QStringLiteral("Other.Dat"), QByteArray("otherfile1"));
             ASSERT_EQ(::rename("Other.Dat", "Test.Dat"), 0);
         },
         false},
        {"a link to a file elsewhere", [&] { ::unlink("Test.Dat"); Plant(outside, kTest); }, false},
        {"nothing", [&] { ::unlink("Test.Dat"); }, false},
        {"a second name", [&] { ASSERT_EQ(::link("Test.Dat", "Second.Dat"), 0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(outside);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("outside");
        }
        ::unlink("Second.Dat");
        writeFile(kTest, QByteArray("oldoldold1"));
        cRecordFile file;
        ASSERT_TRUE(file.open(kTest, 10));
        const QByteArray there = (c.change(), fileExists(kTest) ? readFile(kTest) : QByteArray());
        const Result<void> written = file.write(1, QByteArray("newnewnew1"));
        EXPECT_EQ(written.ok(), c.written);
        if (!written) {
            EXPECT_TRUE(written.failure().text.contains(QStringLiteral("no longer leads to the file the program opened")))
                << written.failure().text.toStdString();
            EXPECT_EQ(fileExists(kTest) ? readFile(kTest) : QByteArray(), there);
        } else {
            EXPECT_EQ(readFile(QStringLiteral("Second.Dat")), QByteArray("newnewnew1"));
        }
        EXPECT_FALSE(fileExists(cRecordFile::journalName(kTest)));
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("outside"));
        file.close();
        ::unlink("Test.Dat");
    }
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

    ASSERT_TRUE(cRecordFile::replace(QStringLiteral("New.Tmp"), QStringLiteral("Test.Dat")));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(QStringLiteral("Test.Dat"))));
    cRecordFile reopened;
    ASSERT_TRUE(reopened.open(QStringLiteral("Test.Dat"), 10));
    EXPECT_EQ(readFile(QStringLiteral("Test.Dat")), QByteArray("replaced12replaced34"));
}

// A read error is no blank record: the records it kept from being read are known as such, the
// reason is kept, and they are not written over until a later read gets them whole. The end of
// the file is no error.
TEST_F(RecordFileTest, RecordsThatCouldNotBeReadAreNotWrittenOver)
{
    writeFile(kTest, QByteArray("record0001record0002record0003"));
    cRecordFile file;
    ASSERT_TRUE(file.open(kTest, 10));
    EXPECT_EQ(file.read(5, 2), QByteArray(20, '\0')); // past the end
    EXPECT_TRUE(file.wasRead(1, 10));

    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Read; }});
    const Result<QByteArray> failed = file.read(2, 2);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.failure().text, QString::fromLocal8Bit(std::strerror(EIO)));
    QByteArray walked("leftover");
    EXPECT_FALSE(file.read(2, 2, walked));
    EXPECT_EQ(walked, QByteArray(20, '\0')); // a walk goes on over blank records
    EXPECT_FALSE(file.wasRead(2));
    EXPECT_FALSE(file.wasRead(3));
    EXPECT_FALSE(file.wasRead(1, 2));
    EXPECT_EQ(file.wasRead(1, 2).failure().error, EIO);
    EXPECT_TRUE(file.wasRead(1));
    EXPECT_TRUE(file.wasRead(4));
    // A journaled write needs the old bytes: it fails while they cannot be read.
    EXPECT_FALSE(file.write(1, QByteArray("newrecord1")));
    EXPECT_FALSE(fileExists(cRecordFile::journalName(kTest)));
    faults.reset();

    EXPECT_FALSE(file.write(2, QByteArray("newrecord2")));
    const Result<void> over = file.write(1, QByteArray("newrecord1newrecord2"));
    ASSERT_FALSE(over);
    EXPECT_TRUE(over.failure().text.contains(QStringLiteral("could not be read")));
    EXPECT_EQ(readFile(kTest), QByteArray("record0001record0002record0003"));
    EXPECT_TRUE(file.write(4, QByteArray("newrecord4")));

    EXPECT_EQ(file.read(2), QByteArray("record0002"));
    EXPECT_TRUE(file.wasRead(2));
    EXPECT_FALSE(file.wasRead(3));
    EXPECT_TRUE(file.write(2, QByteArray("newrecord2")));
    EXPECT_EQ(readFile(kTest), QByteArray("record0001newrecord2record0003newrecord4"));
}
