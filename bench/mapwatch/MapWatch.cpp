// Starts a program and prints, for each window title given in turn, the milliseconds from its
// start to the moment the X server mapped a top-level window of that title. The watcher hears the
// maps from the server as they happen, so the figure does not depend on how often anyone looks.
// Usage: bench_map_watch TITLE... -- PROGRAM [ARGUMENTS...]
// The program is killed once the last title was mapped; 60 seconds without it is a failure.

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
std::string WindowName(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)), size_t(xcb_get_property_value_length(reply)));
        free(reply);
    }
    return name;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> titles;
    int at = 1;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at)
        titles.emplace_back(argv[at]);
    if (titles.empty() || at + 1 >= argc) {
        std::fprintf(stderr, "usage: bench_map_watch TITLE... -- PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_map_watch: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server has taken the mask before the program starts.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t program = fork();
    if (program == 0) {
        execvp(argv[at + 1], argv + at + 1);
        _exit(127);
    }
    alarm(60);
    size_t next = 0;
    while (next < titles.size()) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event)
            break;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto mapped = std::chrono::steady_clock::now();
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (WindowName(connection, map->window) == titles[next]) {
                std::printf("%s%lld", next ? " " : "",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(mapped - start).count()));
                ++next;
            }
        }
        free(event);
    }
    std::printf("\n");
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    xcb_disconnect(connection);
    return next == titles.size() ? 0 : 1;
}
