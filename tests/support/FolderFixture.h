#pragma once
// A fresh working folder, current while the test runs, and the faults of the disk in force. The
// tests of the core start here; the window tests' AppFixture builds on it.

#include "shell/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

class FolderFixture : public ::testing::Test {
protected:
    FolderFixture();
    ~FolderFixture() override;

    // Files of the working folder.
    QByteArray readFile(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    bool fileExists(const QString& name) const;
    QString path(const QString& name) const;

    // The faults of the disk in force, while set; a test sets and clears them with emplace and reset.
    std::optional<FileFaults> faults;

private:
    QTemporaryDir folder_;
    QString previousFolder_;
};
