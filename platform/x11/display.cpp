// The X server itself: whether one is reachable, and whether a compositor
// runs on it.
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/widgets/windowsystem.h"
#include "platform/x11/connection.h"

namespace platform::detail {

bool X11DisplayReachable() {
  const char* display = std::getenv("DISPLAY");
  if (!display || display[0] == '\0') return false;
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

// A compositor owns the selection _NET_WM_CM_S0 while it runs.
bool CompositorRunning() {
  xcb_connection_t* connection = x11::Connection();
  if (!connection) return true;
  const xcb_atom_t selection = x11::Atom(connection, "_NET_WM_CM_S0");
  if (selection == XCB_ATOM_NONE) return false;
  const x11::Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace platform::detail
