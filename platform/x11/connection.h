#pragma once
// Qt's own connection to the X server, for the few things Qt has no call for.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace platform::x11 {

// Null where Qt does not run on X11. The offscreen platform offers the X11
// interface too, with a null connection.
xcb_connection_t* Connection();

// The atom of that name, made when the server has none yet.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The keys of the keyboard that give the keysym, from the server's keyboard
// map (asked once per connection); none when no key gives it.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* connection, xcb_keysym_t keysym);

// A reply, or an error, of xcb: the caller's to free.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace platform::x11
