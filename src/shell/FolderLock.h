#pragma once
// Never two writers on one data folder: the windows hold the folder's lock for as long as they run,
// and a terminal command that reads or writes the folder's files takes it for its own run, or is
// refused. The locks lie in the user's runtime folder, named by the user's number and the data
// folder's device and inode, so that every name of one folder (links, bind mounts) finds the same.

#include <QLockFile>
#include <QString>
#include <memory>

// What every name of the folder shares, for the files and sockets that stand for it: the runtime
// folder's path with the user's number and the folder's device and inode
// (".../tolva-1000-folder-2049-131"); empty when the folder is none.
QString FolderKey(const QString& folder);

class cFolderLock {
public:
    explicit cFolderLock(const QString& folder);
    ~cFolderLock();
    cFolderLock(const cFolderLock&) = delete;
    cFolderLock& operator=(const cFolderLock&) = delete;

    enum class Take { Taken, WindowsRunning, CommandRunning, NoFolder };
    // For a command: the folder is ours until this object goes, unless the windows or another
    // command work on it.
    Take TakeForCommand();
    // For the windows: holds the folder while no other copy does (a second copy still runs, as it
    // always has, and says so), and first waits for a command at work on the folder to end. False
    // when another copy of the program holds it.
    bool HoldForWindows();

private:
    std::unique_ptr<QLockFile> windows_;
    std::unique_ptr<QLockFile> command_;
};
