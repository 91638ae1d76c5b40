#pragma once
// Qt's own connection to the X server, for the few things Qt has no call for.
#include <xcb/xcb.h>

namespace platform::x11 {

// Null where Qt does not run on X11. The offscreen platform offers the X11
// interface too, with a null connection.
xcb_connection_t* Connection();

// The atom of that name, made when the server has none yet.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

}  // namespace platform::x11
