// Whatever stops the program mid-save, each record reads back as one version that was saved,
// never a mix of two and never nothing: a child process saves in a loop and is killed at random
// moments, and each time the files are opened again as the program would.

#include "shell/RecordFile.h"
#include "support/AppFixture.h"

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

[[noreturn]] void SaveForever()
{
    cRecordFile files[std::size(kFiles)];
    for (size_t i = 0; i < std::size(kFiles); ++i)
        if (!files[i].open(QString::fromLatin1(kFiles[i].name), kFiles[i].length))
            _exit(2);
    for (int v = 1;; ++v)
        for (size_t i = 0; i < std::size(kFiles); ++i)
            if (!files[i].write(1 + v % 3, Version(v, kFiles[i].length)))
                _exit(3);
}
} // namespace

using Durability = AppFixture;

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
    int newest = 0; // the test means something only if the child got to save
    for (int round = 0; round < 100; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever();
        usleep(useconds_t(microseconds(pick)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself: " << WEXITSTATUS(status);

        for (const DataFile& f : kFiles) {
            cRecordFile file;
            ASSERT_TRUE(file.open(QString::fromLatin1(f.name), f.length)) << f.name;
            EXPECT_EQ(file.sizeInBytes(), 3 * f.length) << f.name;
            for (int n = 1; n <= 3; ++n) {
                const QByteArray record = file.read(n);
                ASSERT_TRUE(IsAVersion(record, f.length)) << f.name << " record " << n << " round " << round;
                newest = std::max(newest, record.left(8).toInt());
            }
        }
    }
    EXPECT_GT(newest, 0);
}

#include "SmallDisk.h"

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
    EXPECT_FALSE(file.write(1, Version(2, 3950)));
    EXPECT_FALSE(file.errorString().isEmpty());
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
    EXPECT_FALSE(file.open(QStringLiteral("Clock.Dat"), 75));
    EXPECT_TRUE(file.errorString().contains(QString::fromLocal8Bit(std::strerror(EROFS))));
    EXPECT_FALSE(file.write(1, Version(2, 75)));
    QFile stored(QStringLiteral("Clock.Dat"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), Version(1, 75));
}
