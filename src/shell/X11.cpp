/*
 * Reaches past Qt to the X server through Qt's own xcb connection. Every function returns early,
 * doing nothing or returning empty, when there is no X11 connection. Activation sends an EWMH
 * _NET_ACTIVE_WINDOW client message to the root window. The mapped check reads the window's map
 * state straight from the server.
 */
#include "X11.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>

xcb_connection_t* X11Connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    // With only_if_exists set to 0, the server creates the atom if it lacks it. A failed request
    // gives a null reply, which is read as XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void AskWindowManagerToActivate(const QWindow& window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    // Interned once per process, on the first connection that reaches this line.
    static const xcb_atom_t activeWindow = InternAtom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t id = xcb_window_t(window.winId());
    // The tree query serves only to find the root window that the message is sent to.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
    if (!tree || activeWindow == XCB_ATOM_NONE) {
        std::free(tree);
        return;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = activeWindow;
    request.data.data32[0] = 1; // from an application
    request.data.data32[1] = XCB_CURRENT_TIME;
    // EWMH requests go to the root with both substructure masks, so that the window manager, which
    // selects redirect on the root, receives them.
    xcb_send_event(connection, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    // Flushing sends the request now rather than at Qt's next flush.
    xcb_flush(connection);
    std::free(tree);
}

std::optional<bool> X11Mapped(const QWindow& window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    // A failed query counts as unmapped, so on X11 the answer is false rather than empty. Both the
    // viewable and unviewable states count as mapped.
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    return mapped;
}
