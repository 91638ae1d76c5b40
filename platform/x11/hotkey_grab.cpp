// The platform's own hot-key backend: passive key grabs on the X server's
// root windows, and the filter that picks their presses out of the X events
// that Qt reads.
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "platform/widgets/hotkey.h"
#include "platform/widgets/keyboard.h"
#include "platform/x11/connection.h"

namespace platform {

namespace {

using detail::KeyCombination;

using x11::Reply;

struct Grab {
  KeyCombination combination;
  uint16_t modifiers = 0;  // the combination's modifier mask
  xcb_connection_t* connection = nullptr;
  std::vector<xcb_window_t> roots;
  std::vector<xcb_keycode_t> keycodes;
  uint16_t lockMask = 0;          // CapsLock and NumLock, as far as the combination leaves them free
  std::vector<uint16_t> variants;  // the combination's modifiers with each choice of lock bits
};

xcb_keysym_t KeysymOf(KeyCombination::Key key) {
  return key == KeyCombination::Key::Return ? XK_Return : XK_space;
}

// The X modifier mask of the combination's modifiers: Super is Mod4 and Alt
// Mod1, as X keyboard maps have them.
uint16_t MaskOf(uint8_t modifiers) {
  static constexpr struct {
    uint8_t modifier;
    uint16_t mask;
  } kMasks[] = {{KeyCombination::kSuper, XCB_MOD_MASK_4},
                {KeyCombination::kShift, XCB_MOD_MASK_SHIFT},
                {KeyCombination::kAlt, XCB_MOD_MASK_1},
                {KeyCombination::kControl, XCB_MOD_MASK_CONTROL}};
  uint16_t mask = 0;
  for (const auto& m : kMasks)
    if (modifiers & m.modifier) mask |= m.mask;
  return mask;
}

std::vector<Grab>& Grabs() {
  static std::vector<Grab> grabs;
  return grabs;
}

// The modifier bit that a key of this keysym sets, 0 when none: NumLock sits on
// whichever ModN the keyboard map gives it.
uint16_t ModifierMaskOf(xcb_connection_t* c, xcb_keysym_t keysym) {
  const std::vector<xcb_keycode_t> wanted = x11::KeycodesOf(c, keysym);
  const Reply<xcb_get_modifier_mapping_reply_t> map(
      xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
  if (!map) return 0;
  const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(map.get());
  const int perModifier = map->keycodes_per_modifier;
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int i = 0; i < perModifier; ++i) {
      const xcb_keycode_t k = keycodes[modifier * perModifier + i];
      if (k != XCB_NO_SYMBOL && std::find(wanted.begin(), wanted.end(), k) != wanted.end())
        return static_cast<uint16_t>(1u << modifier);
    }
  return 0;
}

std::vector<xcb_window_t> Roots(xcb_connection_t* c) {
  std::vector<xcb_window_t> roots;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
    roots.push_back(it.data->root);
  return roots;
}

template <class F>
void ForEachKey(const Grab& grab, F&& f) {
  for (xcb_window_t root : grab.roots)
    for (xcb_keycode_t keycode : grab.keycodes)
      for (uint16_t modifiers : grab.variants) f(root, keycode, modifiers);
}

void Release(const Grab& grab) {
  ForEachKey(grab, [&](xcb_window_t root, xcb_keycode_t keycode, uint16_t modifiers) {
    xcb_ungrab_key(grab.connection, keycode, root, modifiers);
  });
  xcb_flush(grab.connection);
}

// Presses reach the listeners from the event loop, never from inside Qt's
// reading of X events: a handler may open windows and run nested loops.
QObject* Courier() {
  static QPointer<QObject> courier;
  if (!courier && QCoreApplication::instance()) courier = new QObject(QCoreApplication::instance());
  return courier;
}

void PostPress(const detail::HotKeyPress& press) {
  const auto deliver = [press] { detail::DeliverHotKeyPress(press); };
  if (QObject* courier = Courier())
    QMetaObject::invokeMethod(courier, deliver, Qt::QueuedConnection);
  else
    deliver();
}

// While the combination is held the keyboard is ours (the grab): a key
// pressed then, before a window of ours has the keyboard, is reported on the
// root window, where Qt would drop it. It goes to the window that keeps keys
// typed ahead instead, so that Qt reads it as it reads every key, with the
// keyboard's own map and state.
void RerouteTypedAhead(xcb_key_press_event_t* press) {
  for (const Grab& grab : Grabs())
    if (std::find(grab.roots.begin(), grab.roots.end(), press->event) != grab.roots.end()) {
      press->event = static_cast<xcb_window_t>(detail::TypeAheadWindow());
      press->child = XCB_WINDOW_NONE;
      return;
    }
}

class PressFilter final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    auto* press = static_cast<xcb_key_press_event_t*>(message);
    for (const Grab& grab : Grabs()) {
      // XKB reports the keyboard group above the eight modifier bits.
      const uint16_t modifiers = press->state & 0xff & ~grab.lockMask;
      if (modifiers == grab.modifiers &&
          std::find(grab.keycodes.begin(), grab.keycodes.end(), press->detail) != grab.keycodes.end()) {
        detail::ForgetTypedAhead();
        // Nothing handles a press that no registration holds.
        if (const auto registered = detail::RegisteredPress(HotKeyBackend::Own(), grab.combination))
          PostPress(*registered);
        return true;
      }
    }
    RerouteTypedAhead(press);
    return false;
  }
};

PressFilter& Filter() {
  static PressFilter filter;
  return filter;
}

// Takes the combination on every screen, with each NumLock and CapsLock
// variant. Returns 0, HotKey::kNoWindowSystem, HotKey::kUnknownKey (no key of
// the keyboard gives the keysym) or the X error code; after an error nothing
// of the combination is left grabbed.
int32_t GrabX11(const KeyCombination& combination) {
  xcb_connection_t* c = x11::Connection();
  if (!c) return HotKey::kNoWindowSystem;
  Grab grab;
  grab.combination = combination;
  grab.connection = c;
  grab.roots = Roots(c);
  grab.modifiers = MaskOf(combination.modifiers);
  grab.keycodes = x11::KeycodesOf(c, KeysymOf(combination.key));
  if (grab.keycodes.empty()) return HotKey::kUnknownKey;
  const uint16_t locks = XCB_MOD_MASK_LOCK | ModifierMaskOf(c, XK_Num_Lock);
  grab.lockMask = locks & ~grab.modifiers;
  for (uint16_t sub = grab.lockMask;; sub = (sub - 1) & grab.lockMask) {
    grab.variants.push_back(grab.modifiers | sub);
    if (sub == 0) break;
  }

  // All requests first, then their answers: one round trip for the lot.
  std::vector<xcb_void_cookie_t> cookies;
  ForEachKey(grab, [&](xcb_window_t root, xcb_keycode_t keycode, uint16_t modifiers) {
    // Both devices asynchronous: a synchronous keyboard would freeze every
    // program's keyboard from the press until our event loop let it go, for
    // as long as we are stopped, busy or waiting. Keys typed while the
    // combination is held go where they would have gone anyway when that is
    // a window of ours (owner events).
    cookies.push_back(xcb_grab_key_checked(c, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
  });
  int32_t error = 0;
  for (xcb_void_cookie_t cookie : cookies) {
    const Reply<xcb_generic_error_t> refused(xcb_request_check(c, cookie));
    if (refused && error == 0) error = refused->error_code;
  }
  if (error != 0) {
    // Ungrabbing a variant that another client holds leaves that client's grab alone.
    Release(grab);
    return error;
  }
  Grabs().push_back(std::move(grab));
  detail::TypeAheadWindow();  // before the first key that goes there
  qGuiApp->installNativeEventFilter(&Filter());
  return 0;
}

void UngrabX11(const KeyCombination& combination) {
  auto& grabs = Grabs();
  const auto it = std::find_if(grabs.begin(), grabs.end(),
                               [&](const Grab& g) { return g.combination == combination; });
  if (it == grabs.end()) return;
  // Once Qt's connection is gone the server has dropped the grabs with it.
  if (it->connection == x11::Connection()) Release(*it);
  grabs.erase(it);
  if (grabs.empty() && qGuiApp) qGuiApp->removeNativeEventFilter(&Filter());
}

class X11HotKeys final : public HotKeyBackend {
 public:
  int32_t Grab(const KeyCombination& combination) override { return GrabX11(combination); }
  void Ungrab(const KeyCombination& combination) override { UngrabX11(combination); }
};

}  // namespace

HotKeyBackend& HotKeyBackend::Own() {
  static X11HotKeys own;
  return own;
}

}  // namespace platform
