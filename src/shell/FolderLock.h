#pragma once
// Never two writers on one data folder: the windows hold the folder's lock for as long as they run,
// and a terminal command that reads or writes the folder's files takes it for its own run, or is
// refused. The locks lie in the user's runtime folder, named by the user's number and the data
// folder's device and inode, so that every name of one folder (links, bind mounts) finds the same.

#include "Result.h"

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where the user's locks and sockets lie: the runtime folder, where no one else can place a file;
// in a session without one, a folder of the user's own that the program makes in the temporary
// folder ("/tmp/tolva-1000"), since a name straight in the shared folder could be taken by anyone
// first. It fails when something that is not the user's alone stands under that name.
Result<QString> RuntimeFolder();

// What every name of the folder shares, for the files and sockets that stand for it: the runtime
// folder's path with the user's number and the folder's device and inode
// (".../tolva-1000-folder-2049-131"); empty when the folder is none, or there is no runtime folder.
QString FolderKey(const QString& folder);

class cFolderLock {
public:
    explicit cFolderLock(const QString& folder);
    ~cFolderLock();
    cFolderLock(const cFolderLock&) = delete;
    cFolderLock& operator=(const cFolderLock&) = delete;

    enum class Take { Taken, WindowsRunning, CommandRunning, NoFolder, NoLockPlace };
    // For a command: the folder is ours until this object goes, unless the windows or another
    // command work on it.
    Take TakeForCommand();
    // For the windows: holds the folder while no other copy does (a second copy still runs, as it
    // always has, and says so), and first waits for a command at work on the folder to end, asking
    // `keepWaiting` between tries (the windows turn their event loop there, so that an end request
    // is answered meanwhile) and giving up when it says no. False when another copy of the program
    // holds the folder, or the wait was given up.
    bool HoldForWindows(const std::function<bool()>& keepWaiting = {});
    // Why the locks have no place (NoLockPlace).
    const std::optional<Failure>& noPlace() const { return noPlace_; }

private:
    std::unique_ptr<QLockFile> windows_;
    std::unique_ptr<QLockFile> command_;
    std::optional<Failure> noPlace_;
};
