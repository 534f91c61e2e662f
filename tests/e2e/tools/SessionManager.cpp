// A session manager of the run's own, speaking the X session management protocol (libSM over
// libICE) as a desktop's does at logout, so that the end-to-end run can log the program out and
// see how it answers. It listens on a local socket, writes the address a client finds it by
// (SESSION_MANAGER) to the file named first, and then takes commands on standard input, one a
// line:
//
//   logout any|errors|none  asks every client to save for a shutdown, with that interaction style
//   die                     tells every client to end
//   cancel                  tells every client that the shutdown is off
//
// It writes what its clients do to standard output, one event a line:
//
//   registered              a client joined (and was asked for the first save a newcomer gets)
//   interact-request        a client asked to speak to the user; it is let at once
//   interact-done 0|1       it has done so; 1 when it asked for the shutdown to be cancelled
//   save-done 0|1           a client has saved; 1 when it succeeded
//   property NAME VALUE...  a client set a property (its list values separated by blanks)
//   closed                  a client left
//
// As a desktop's session manager does, it tells every client the shutdown is off as soon as one
// asks for that.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
std::vector<SmsConn> g_clients;
std::vector<IceConn> g_connections;

void Event(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

Status RegisterClient(SmsConn conn, SmPointer, char* previousId)
{
    free(previousId);
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    free(id);
    // A newcomer's first save, as the protocol asks of a session manager: local, no shutdown.
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    Event("registered");
    return 1;
}

void InteractRequest(SmsConn conn, SmPointer, int)
{
    Event("interact-request");
    SmsInteract(conn);
}

void InteractDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    Event("interact-done " + std::to_string(cancelShutdown ? 1 : 0));
    if (cancelShutdown)
        for (SmsConn client : g_clients)
            SmsShutdownCancelled(client);
}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void SaveYourselfPhase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }

void SaveYourselfDone(SmsConn, SmPointer, Bool success) { Event("save-done " + std::to_string(success ? 1 : 0)); }

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(conn);
    std::erase(g_clients, conn);
    std::erase(g_connections, ice);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    Event("closed");
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** props)
{
    for (int i = 0; i < count; ++i) {
        std::string line = std::string("property ") + props[i]->name;
        for (int v = 0; v < props[i]->num_vals; ++v) {
            const SmPropValue& value = props[i]->vals[v];
            if (std::strcmp(props[i]->type, SmCARD8) == 0)
                line += " " + std::to_string(*static_cast<unsigned char*>(value.value));
            else
                line += " " + std::string(static_cast<const char*>(value.value), value.length);
        }
        Event(line);
        SmFreeProperty(props[i]);
    }
    free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

void GetProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

Status NewClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    g_clients.push_back(conn);
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

// Every client of the local machine is let in without a cookie: the socket lies in the run's own
// scratch folder.
Bool AnyHost(char*) { return True; }

void Command(const std::string& line)
{
    if (line.rfind("logout ", 0) == 0) {
        const std::string style = line.substr(7);
        const int interact = style == "any"      ? SmInteractStyleAny
                             : style == "errors" ? SmInteractStyleErrors
                                                 : SmInteractStyleNone;
        for (SmsConn client : g_clients)
            SmsSaveYourself(client, SmSaveBoth, True, interact, False);
    } else if (line == "die") {
        for (SmsConn client : g_clients)
            SmsDie(client);
    } else if (line == "cancel") {
        for (SmsConn client : g_clients)
            SmsShutdownCancelled(client);
    } else {
        std::fprintf(stderr, "e2e_session: no such command: %s\n", line.c_str());
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_session ADDRESS_FILE\n");
        return 2;
    }
    char error[256] = "";
    if (!SmsInitialize("tolva-e2e", "1.0", NewClient, nullptr, AnyHost, sizeof error, error)) {
        std::fprintf(stderr, "e2e_session: %s\n", error);
        return 1;
    }
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "e2e_session: %s\n", error);
        return 1;
    }
    std::vector<IceListenObj> local;
    for (int i = 0; i < listenCount; ++i) {
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
        // Only the local socket: nothing of the run is offered to the network.
        if (std::strncmp(IceGetListenConnectionString(listeners[i]), "local/", 6) == 0)
            local.push_back(listeners[i]);
    }
    if (local.empty()) {
        std::fprintf(stderr, "e2e_session: no local socket to listen on\n");
        return 1;
    }
    char* address = IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
    if (FILE* file = std::fopen(argv[1], "w")) {
        std::fprintf(file, "%s\n", address);
        std::fclose(file);
    } else {
        std::perror(argv[1]);
        return 1;
    }
    free(address);

    std::string input;
    for (;;) {
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (IceListenObj listener : local)
            fds.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        for (IceConn connection : g_connections)
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        const std::vector<IceConn> connections = g_connections;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            if (i == 0) {
                char buffer[256];
                const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0)
                    return 0; // the run has ended
                input.append(buffer, n);
                for (size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1))
                    Command(input.substr(0, end));
            } else if (i <= local.size()) {
                IceAcceptStatus status;
                IceConn connection = IceAcceptConnection(local[i - 1], &status);
                if (connection && status == IceAcceptSuccess)
                    g_connections.push_back(connection);
            } else {
                IceConn connection = connections[i - 1 - local.size()];
                if (std::find(g_connections.begin(), g_connections.end(), connection) == g_connections.end())
                    continue;
                if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                    std::erase(g_connections, connection);
                    IceSetShutdownNegotiation(connection, False);
                    IceCloseConnection(connection);
                }
            }
        }
    }
}
