// An older Hidden.Dat sealed on a real ext4 file system: afterwards no block of the disk, in use or
// free, holds its clear password or notes. The disk is an image file mounted through a loop device,
// which needs root with the right to mount; elsewhere the test skips itself and says why.
#include "BookFixture.h"

#include "addressbook/HiddenPassword.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// An ext4 file system in an image file, mounted on a folder beside it.
class LoopDisk {
public:
    explicit LoopDisk(const QString& folder)
        : image_(QDir(folder).filePath(QStringLiteral("disk.img"))),
          mountPoint_(QDir(folder).filePath(QStringLiteral("mnt")))
    {
        QDir().mkpath(mountPoint_);
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(16) << 20)) {
            why_ = QStringLiteral("the image file cannot be made");
            return;
        }
        image.close();
        if (run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image_}))
            mount();
    }
    ~LoopDisk()
    {
        if (mounted_)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint_});
    }
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    bool mount()
    {
        mounted_ = run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image_, mountPoint_});
        return mounted_;
    }
    // Unmounts, so that every block the file system holds reaches the image.
    bool unmount()
    {
        mounted_ = !run(QStringLiteral("umount"), {mountPoint_});
        return !mounted_;
    }
    bool mounted() const { return mounted_; }
    const QString& mountPoint() const { return mountPoint_; }
    const QString& why() const { return why_; }
    // Every byte of the device.
    QByteArray raw() const
    {
        QFile image(image_);
        return image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
    }

private:
    bool run(const QString& program, const QStringList& arguments)
    {
        const QString path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                       QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (path.isEmpty()) {
            why_ = program + QStringLiteral(" is not installed");
            return false;
        }
        QProcess process;
        process.start(path, arguments);
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            why_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            return false;
        }
        return true;
    }

    QString image_;
    QString mountPoint_;
    QString why_;
    bool mounted_ = false;
};

using SecretDisk = BookTest;
} // namespace

TEST_F(SecretDisk, NoBlockHoldsTheClearPasswordOrNotesOnceAnOlderFileIsSealed)
{
    QTemporaryDir work;
    LoopDisk disk(work.path());
    if (!disk.mounted())
        GTEST_SKIP() << "cannot loop-mount an ext4 file system here (it needs root with the right to mount): "
                     << disk.why().toStdString();
    const QByteArray password = "Open Sesame 2718";
    const QByteArray notes = "bank PIN 4711, the safe code 90210";
    {
        QFile hidden(QDir(disk.mountPoint()).filePath(QStringLiteral("Hidden.Dat")));
        ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
        hidden.write(EncodeRecord({QString::fromLatin1(password), QString::fromLatin1(notes)}, kHiddenWidths));
    }
    // The scan finds them while the older file holds them.
    ASSERT_TRUE(disk.unmount());
    const QByteArray before = disk.raw();
    ASSERT_TRUE(before.contains(password) && before.contains(notes));
    ASSERT_TRUE(disk.mount());

    // The page opens on the disk, which seals the file, and is finished with a save of its own.
    QDir::setCurrent(disk.mountPoint());
    platform.answerInput(QString::fromLatin1(password));
    choose("MnuSecret");
    EXPECT_EQ(takeShown().size(), 1u);
    EXPECT_EQ(notesBox("TxtSecret").toPlainText(), QString::fromLatin1(notes));
    click("CmdDeleteAlarm");
    EXPECT_TRUE(takeShown().empty());
    restart(); // the files close
    const QByteArray sealed = readFile(QDir(disk.mountPoint()).filePath(QStringLiteral("Hidden.Dat")));
    QDir::setCurrent(work.path());

    ASSERT_TRUE(disk.unmount());
    const QByteArray after = disk.raw();
    ASSERT_EQ(after.size(), before.size());
    for (const QByteArray& clear : {password, notes, QByteArray("Sesame"), QByteArray("4711"), QByteArray("90210")})
        EXPECT_FALSE(after.contains(clear)) << clear.constData();
    ASSERT_EQ(sealed.size(), 5025);
    EXPECT_TRUE(IsSealed(QString::fromLatin1(sealed.left(25)).trimmed()));
}
