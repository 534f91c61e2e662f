#pragma once
// What the windows ask of an X11 server beyond Qt: the connection Qt holds, and atoms by name.

#include <xcb/xcb.h>

#include <optional>

class QWindow;

// Qt's connection to the X server; null when the program does not run on X11.
xcb_connection_t* X11Connection();
// The atom of that name on the connection, XCB_ATOM_NONE when the server gives none.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);
// Asks the window manager to make the window active, with a request that bears no time. Qt's own
// request bears the time of the last key or click, and xfwm4 sets the focus with that time, which
// the X server refuses when the window manager has changed the focus since (as a box goes, or as
// a window is mapped). A request without a time is carried out as it comes. Nothing off X11.
void AskWindowManagerToActivate(const QWindow& window);
// Whether the X server holds the window mapped. Under a window manager a window shown is mapped
// only once the window manager has taken it in and answered its map request; until then it is
// not. Empty off X11.
std::optional<bool> X11Mapped(const QWindow& window);
