// Starts a program and prints, for each window title given in turn, two figures in milliseconds
// from its start: when the X server mapped a top-level window of that title, and its first frame,
// the first drawing into that window once mapped (a mapped window shows nothing until its program
// draws into it). The watcher hears the maps and the drawing (the DAMAGE extension) from the
// server as they happen, so the figures do not depend on how often anyone looks.
// Usage: bench_map_watch TITLE... -- PROGRAM [ARGUMENTS...]
// The program is killed once the last title was drawn; 60 seconds without it is a failure.

#include <xcb/damage.h>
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
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "bench_map_watch: the X server lacks the DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(connection,
                                        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION,
                                                                 XCB_DAMAGE_MINOR_VERSION),
                                        nullptr));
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
    const auto ms = [start](std::chrono::steady_clock::time_point t) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(t - start).count());
    };
    size_t next = 0;
    xcb_window_t mapped = XCB_WINDOW_NONE; // the window of the next title, mapped and not drawn yet
    std::chrono::steady_clock::time_point mappedAt;
    while (next < titles.size()) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event)
            break;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched for drawing from its creation on: nothing drawn before its map is seen,
            // and its first drawing cannot come before the watch.
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            xcb_damage_create(connection, xcb_generate_id(connection), create->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto now = std::chrono::steady_clock::now();
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (mapped == XCB_WINDOW_NONE && WindowName(connection, map->window) == titles[next]) {
                mapped = map->window;
                mappedAt = now;
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto drawn = std::chrono::steady_clock::now();
            if (reinterpret_cast<const xcb_damage_notify_event_t*>(event)->drawable == mapped) {
                std::printf("%s%lld %lld", next ? " " : "", ms(mappedAt), ms(drawn));
                mapped = XCB_WINDOW_NONE;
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
