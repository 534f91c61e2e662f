/*
 * Runs each test in its own temporary folder, made current for the test. The current folder from
 * before is put back afterwards. Every file helper names files relative to that folder.
 */
#include "FolderFixture.h"

#include <QDir>
#include <QFile>

FolderFixture::FolderFixture() : previousFolder_(QDir::currentPath())
{
    EXPECT_TRUE(folder_.isValid());
    QDir::setCurrent(folder_.path());
}

FolderFixture::~FolderFixture()
{
    // Planned disk faults are dropped before the folder is switched back, so none outlives the
    // test.
    faults.reset();
    QDir::setCurrent(previousFolder_);
}

QString FolderFixture::path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

QByteArray FolderFixture::readFile(const QString& name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void FolderFixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool FolderFixture::fileExists(const QString& name) const { return QFile::exists(path(name)); }
