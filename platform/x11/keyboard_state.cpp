// The platform's own keyboard state: the X server's, whichever window (ours,
// another program's, or none) heard each press and release.
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include "platform/widgets/keyboard.h"
#include "platform/x11/connection.h"

namespace platform {

namespace {

xcb_keysym_t KeysymOf(int32_t macKeyCode) {
  switch (macKeyCode) {
    case Keyboard::kEscape: return XK_Escape;
    case Keyboard::kReturn: return XK_Return;
    case Keyboard::kSpace: return XK_space;
    case Keyboard::kDownArrow: return XK_Down;
    default: return XCB_NO_SYMBOL;
  }
}

class X11Keyboard final : public KeyboardState {
 public:
  std::optional<bool> Holds(int32_t macKeyCode) override {
    xcb_connection_t* c = x11::Connection();
    const xcb_keysym_t keysym = KeysymOf(macKeyCode);
    if (!c || keysym == XCB_NO_SYMBOL) return std::nullopt;
    const x11::Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    if (!keymap) return std::nullopt;
    for (const xcb_keycode_t k : x11::KeycodesOf(c, keysym))
      if (keymap->keys[k / 8] & (1u << (k % 8))) return true;
    return false;
  }
};

}  // namespace

KeyboardState& KeyboardState::Own() {
  static X11Keyboard own;
  return own;
}

}  // namespace platform
