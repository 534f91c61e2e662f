#pragma once
// A tiny tmpfs of our own over a folder, so that a full disk and a read-only disk are real. It
// needs the right to mount (root); a test skips itself when mounted() is false.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <sys/mount.h>

class SmallDisk {
public:
    // Mounts the disk over the folder and makes it the working folder.
    explicit SmallDisk(const QString& folder, const char* size = "size=64k")
        : folder_(QFile::encodeName(folder)), previous_(QDir::currentPath())
    {
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, size) == 0;
        if (mounted_)
            QDir::setCurrent(folder); // entered again, so the working folder is the disk's own
    }
    ~SmallDisk()
    {
        if (!mounted_)
            return;
        // Detached: files still open keep it alive until they close.
        ::umount2(folder_.constData(), MNT_DETACH);
        QDir::setCurrent(previous_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

    // Writes a file of that name in the working folder until no byte more fits.
    static void Fill(const QString& name = QStringLiteral("filler"))
    {
        QFile filler(name);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
    }
    // Remounts the disk read-only; false when files are still open for writing on it.
    bool makeReadOnly()
    {
        return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray folder_;
    QString previous_;
    bool mounted_ = false;
};
