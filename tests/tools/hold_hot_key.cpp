// Holds Super+Return on the X display, as another program that took the
// launcher's hot key does: prints "held" once the grab is in place, then
// "pressed" for each press of the combination, until it is killed.
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fputs("hold_hot_key: no X display\n", stderr);
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, XK_Return);
  if (!codes) {
    std::fputs("hold_hot_key: no Return key\n", stderr);
    return 2;
  }
  xcb_generic_error_t* error = xcb_request_check(
      connection, xcb_grab_key_checked(connection, 1, root, XCB_MOD_MASK_4, codes[0], XCB_GRAB_MODE_ASYNC,
                                       XCB_GRAB_MODE_ASYNC));
  if (error) {
    std::fprintf(stderr, "hold_hot_key: the combination is taken (X error %d)\n", error->error_code);
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
      std::puts("pressed");
      std::fflush(stdout);
    }
    std::free(event);
  }
  return 0;
}
