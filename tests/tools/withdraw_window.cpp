// withdraw_window <window id>: does to the window what a window manager does
// when it lets a window go: unmaps it, then marks it withdrawn (WM_STATE
// WithdrawnState, as the ICCCM has it). A window manager does so late when it
// handles a hiding only after the program has shown the window again; the
// program still holds the window for shown.
//
// Exit status 0 once the server has done both, 1 with a line on stderr when
// it refused, 2 for a bad call.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kWithdrawnState = 0;

bool Done(xcb_connection_t* c, xcb_void_cookie_t cookie, const char* what) {
  xcb_generic_error_t* error = xcb_request_check(c, cookie);
  if (!error) return true;
  std::fprintf(stderr, "withdraw_window: %s refused (X error %d)\n", what, error->error_code);
  std::free(error);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: withdraw_window <window id>\n", stderr);
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fputs("withdraw_window: no X display\n", stderr);
    return 2;
  }
  const char* name = "WM_STATE";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!atom) {
    std::fputs("withdraw_window: no atom WM_STATE\n", stderr);
    return 1;
  }
  const xcb_atom_t wmState = atom->atom;
  std::free(atom);
  const uint32_t state[] = {kWithdrawnState, XCB_WINDOW_NONE};  // the state, and no icon window
  const bool done =
      Done(c, xcb_unmap_window_checked(c, window), "the unmap") &&
      Done(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state),
           "WM_STATE");
  xcb_disconnect(c);
  return done ? 0 : 1;
}
