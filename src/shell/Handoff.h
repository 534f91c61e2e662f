#pragma once
// vCard files handed to the program that already runs on a data folder. A terminal import or a
// second start with files (open-with) finds the folder's lock held by the windows; rather than
// write the book beside them (never two writers on one file), it sends the files' bytes to the
// running program, which imports them into its book as a drop does and shows the report.
//
// The way is a local socket in the user's runtime folder, named after the data folder as its lock
// is (FolderKey), so every name of one folder finds it. Only the holder of the folder's lock
// listens. Each end checks that the other is the same user (SO_PEERCRED). A message is at most
// kHandoffMostBytes and must arrive within kHandoffTimeoutMs; the program answers as soon as it
// has the files, before it imports them (its book may still be loading, or a box may stand).

#include "exchange/BookExchange.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

inline constexpr qint64 kHandoffMostBytes = 64 * 1024 * 1024;
inline constexpr int kHandoffTimeoutMs = 10'000;

// The socket's name for the data folder; empty when the folder is none.
QString HandoffSocketName(const QString& folder);

// The running program's end. Plain POSIX sockets watched by the event loop, not Qt Network: that
// module and the libraries it pulls in would be loaded at every start, before the first window,
// for a socket that is only listened on once the welcome screen is on show.
class cHandoffServer : public QObject {
public:
    // `receive` runs on this thread with the files of each message taken, from the event loop
    // (never within the socket's own handling), after the sender has had its answer.
    using Receive = std::function<void(const QList<ImportSource>& files)>;
    cHandoffServer(const QString& folder, Receive receive, int timeoutMs = kHandoffTimeoutMs);
    // Listens, or says why it cannot. Call it only while holding the folder's lock: a socket of
    // that name is taken to be left over from a run that ended without removing it.
    Result<void> Listen();
    // Stops listening and removes the socket.
    ~cHandoffServer() override;

private:
    class Connection;
    void Accept();
    // What the sender has sent so far: nothing yet to answer, or the answer and the files.
    void Take(Connection& connection);

    QString folder_;
    Receive receive_;
    int timeoutMs_;
    int listening_ = -1;
    QString socketPath_;
    QSocketNotifier* acceptor_ = nullptr;
};

// The sending end: hands the files to the program running on the folder and waits for its answer.
// It fails, with the reason in words for the user, when the program did not take them.
Result<void> HandOver(const QString& folder, const QList<ImportSource>& files, int timeoutMs = kHandoffTimeoutMs);
