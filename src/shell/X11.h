#pragma once
// What the windows ask of an X11 server beyond Qt: the connection Qt holds, and atoms by name.

#include <xcb/xcb.h>

// Qt's connection to the X server; null when the program does not run on X11.
xcb_connection_t* X11Connection();
// The atom of that name on the connection, XCB_ATOM_NONE when the server gives none.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);
