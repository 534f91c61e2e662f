// Whatever stops the program mid-save, each record reads back as one version that was saved,
// never a mix of two and never nothing: a child process saves in a loop and is killed at random
// moments, and at the two moments a journal stands beside a whole file (once it is on the disk
// before the write, and after the write before it is removed); each time the files are opened
// again as the program would, and each journal left is this program's own and played back.

#include "shell/RecordFile.h"
#include "support/FolderFixture.h"
#include "support/TalkingChild.h"

#include <algorithm>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct DataFile {
    const char* name;
    int length;
};
// The record lengths of the program's files.
constexpr DataFile kFiles[] = {{"Records.Dat", 2905}, {"Hidden.Dat", 5025}, {"Clock.Dat", 75},
                               {"Planner.Dat", 3950}, {"Football.Dat", 300}};

// Version v of a record: its number in the first bytes, then one letter throughout.
QByteArray Version(int v, int length)
{
    QByteArray record = QByteArray::number(v).rightJustified(8, '0');
    record.append(QByteArray(length - 8, char('A' + v % 26)));
    return record;
}

bool IsAVersion(const QByteArray& record, int length)
{
    bool ok = false;
    const int v = record.left(8).toInt(&ok);
    return ok && record == Version(v, length);
}

// Where the saving process is stopped.
enum class Stop {
    AtRandom,
    // The journal is on the disk, the record not yet written.
    BetweenJournalAndWrite,
    // The record is written, its journal not yet removed.
    BeforeTheJournalIsRemoved,
};

// Saves versions in turn into every file, telling `tell` once the files are open and, at random
// stops, once the first version stands in every file. Stopped at a point, it says so when it gets
// there on its `saves`-th write and waits to be killed.
[[noreturn]] void SaveForever(int tell, Stop stop, int saves)
{
    cRecordFile files[std::size(kFiles)];
    for (size_t i = 0; i < std::size(kFiles); ++i)
        if (!files[i].open(QString::fromLatin1(kFiles[i].name), kFiles[i].length))
            _exit(2);
    auto reached = [tell, left = saves](bool atThePoint) mutable {
        if (atThePoint && --left == 0) {
            (void)!::write(tell, "!", 1);
            for (;;)
                ::pause();
        }
    };
    auto isDataFile = [](const QString& path) {
        return std::any_of(std::begin(kFiles), std::end(kFiles), [&](const DataFile& f) { return path == f.name; });
    };
    // The fault seam sees each step; it only watches here and never makes one fail.
    FileFaults watch({.fail = [&](FileOp op, const QString& path) {
                          reached(stop == Stop::BeforeTheJournalIsRemoved && op == FileOp::Remove &&
                                  path.endsWith(QLatin1String("-journal")));
                          return false;
                      },
                      .writeLimit = [&](const QString& path) -> qint64 {
                          reached(stop == Stop::BetweenJournalAndWrite && isDataFile(path));
                          return -1;
                      }});
    (void)!::write(tell, "o", 1);
    for (int v = 1;; ++v) {
        for (size_t i = 0; i < std::size(kFiles); ++i)
            if (!files[i].write(1 + v % 3, Version(v, kFiles[i].length)))
                _exit(3);
        if (v == 1 && stop == Stop::AtRandom)
            (void)!::write(tell, "s", 1);
    }
}
} // namespace

using Durability = FolderFixture;

TEST_F(Durability, KilledMidSaveEveryRecordIsOneSavedVersion)
{
    // Every record starts out as version 0.
    for (const DataFile& f : kFiles) {
        cRecordFile file;
        ASSERT_TRUE(file.open(QString::fromLatin1(f.name), f.length));
        for (int n = 1; n <= 3; ++n)
            ASSERT_TRUE(file.write(n, Version(0, f.length)));
    }
    std::mt19937 pick(20240315);
    std::uniform_int_distribution<int> microseconds(0, 15000);
    std::uniform_int_distribution<int> saves(1, 20);
    int newest = 0; // the test means something only if the child got to save
    const struct {
        Stop stop;
        int kills;
    } runs[] = {{Stop::AtRandom, 100}, {Stop::BetweenJournalAndWrite, 30}, {Stop::BeforeTheJournalIsRemoved, 30}};
    for (const auto& run : runs) {
        for (int round = 0; round < run.kills; ++round) {
            const TalkingChild child = ForkTalkingChild([&](int tell) { SaveForever(tell, run.stop, saves(pick)); });
            ASSERT_GE(child.pid, 0);
            char said = 0;
            ASSERT_EQ(::read(child.said, &said, 1), 1) << "the saving process could not open its files";
            if (run.stop == Stop::AtRandom) {
                // Every other kill lands after the first save, so that later saves are cut short
                // however slowly a loaded machine saves; the others may land before any.
                if (round % 2) {
                    ASSERT_EQ(::read(child.said, &said, 1), 1) << "the saving process stopped before its first save";
                }
                usleep(useconds_t(microseconds(pick)));
            }
            else
                ASSERT_EQ(::read(child.said, &said, 1), 1) << "the saving process stopped before the point";
            ::kill(child.pid, SIGKILL);
            ::close(child.said);
            int status = 0;
            ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself: " << WEXITSTATUS(status);

            for (const DataFile& f : kFiles) {
                cRecordFile file;
                ASSERT_TRUE(file.open(QString::fromLatin1(f.name), f.length)) << f.name;
                EXPECT_TRUE(file.journalSetAside().isEmpty()) << f.name << ": its own journal was refused";
                EXPECT_EQ(file.sizeInBytes(), 3 * f.length) << f.name;
                for (int n = 1; n <= 3; ++n) {
                    const Result<QByteArray> record = file.read(n);
                    ASSERT_TRUE(record) << f.name << " record " << n << ": " << record.failure().text.toStdString();
                    ASSERT_TRUE(IsAVersion(*record, f.length)) << f.name << " record " << n << " round " << round;
                    newest = std::max(newest, record->left(8).toInt());
                }
            }
        }
    }
    EXPECT_GT(newest, 0);
}

#include "support/SmallDisk.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <QTemporaryDir>
#include <optional>

namespace {
class OnASmallDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        disk_.emplace(folder_.path());
        if (!disk_->mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    void TearDown() override { disk_.reset(); }
    QTemporaryDir folder_;
    std::optional<SmallDisk> disk_;
};
} // namespace

TEST_F(OnASmallDisk, AFullDiskRefusesTheWriteAndKeepsTheOldRecord)
{
    cRecordFile file;
    ASSERT_TRUE(file.open(QStringLiteral("Planner.Dat"), 3950));
    ASSERT_TRUE(file.write(1, Version(1, 3950)));
    SmallDisk::Fill();
    const Result<void> written = file.write(1, Version(2, 3950));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().error, ENOSPC);
    EXPECT_FALSE(file.write(2, Version(2, 3950)));
    file.close();
    QFile::remove(QStringLiteral("filler"));
    ASSERT_TRUE(file.open(QStringLiteral("Planner.Dat"), 3950));
    EXPECT_EQ(file.sizeInBytes(), 3950);
    EXPECT_EQ(file.read(1), Version(1, 3950));
}

TEST_F(OnASmallDisk, AReadOnlyDiskRefusesToOpenAndKeepsTheOldRecord)
{
    {
        cRecordFile file;
        ASSERT_TRUE(file.open(QStringLiteral("Clock.Dat"), 75));
        ASSERT_TRUE(file.write(1, Version(1, 75)));
    }
    ASSERT_TRUE(disk_->makeReadOnly());
    cRecordFile file;
    const Result<void> opened = file.open(QStringLiteral("Clock.Dat"), 75);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.failure().text.contains(QString::fromLocal8Bit(std::strerror(EROFS))));
    EXPECT_FALSE(file.write(1, Version(2, 75)));
    QFile stored(QStringLiteral("Clock.Dat"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), Version(1, 75));
}
