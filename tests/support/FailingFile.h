#pragma once
// Makes one kind of operation on one data file fail while it lives, as a full or broken disk
// would.

#include "shell/RecordFile.h"

#include <QString>

class FailingFile {
public:
    FailingFile(FileOp failing, const QString& file)
    {
        FileFaults::hook = [failing, file](FileOp op, const QString& path) { return op == failing && path == file; };
    }
    ~FailingFile() { FileFaults::hook = nullptr; }
    FailingFile(const FailingFile&) = delete;
    FailingFile& operator=(const FailingFile&) = delete;
};
