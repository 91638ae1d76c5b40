// The platform's own hot-key backend: passive key grabs on the X server's
// root windows, and the filter that picks their presses out of the X events
// that Qt reads.
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/hotkey.h"
#include "platform/x11.h"

namespace platform {

namespace {

using detail::KeyCombination;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
struct KeySymbolsDeleter {
  void operator()(xcb_key_symbols_t* p) const { xcb_key_symbols_free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct Grab {
  KeyCombination combination;
  xcb_connection_t* connection = nullptr;
  std::vector<xcb_window_t> roots;
  std::vector<xcb_keycode_t> keycodes;
  uint16_t lockMask = 0;          // CapsLock and NumLock, as far as the combination leaves them free
  std::vector<uint16_t> variants;  // the combination's modifiers with each choice of lock bits
};

std::vector<Grab>& Grabs() {
  static std::vector<Grab> grabs;
  return grabs;
}

std::vector<xcb_keycode_t> KeycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym) {
  std::vector<xcb_keycode_t> keycodes;
  const XcbReply<xcb_keycode_t> list(xcb_key_symbols_get_keycode(symbols, keysym));
  for (const xcb_keycode_t* k = list.get(); k && *k != XCB_NO_SYMBOL; ++k) keycodes.push_back(*k);
  return keycodes;
}

// The modifier bit that a key of this keysym sets, 0 when none: NumLock sits on
// whichever ModN the keyboard map gives it.
uint16_t ModifierMaskOf(xcb_connection_t* c, xcb_key_symbols_t* symbols, xcb_keysym_t keysym) {
  const std::vector<xcb_keycode_t> wanted = KeycodesOf(symbols, keysym);
  const XcbReply<xcb_get_modifier_mapping_reply_t> map(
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

// A press of a grabbed combination freezes the keyboard: the server keeps
// every key typed after it until we let go. We let go once the keyboard has
// somewhere of ours to go: a window of ours gets the focus (the window the
// press shows, which a window manager focuses some time after the press), or
// the press's handlers are done and no window of ours is still coming up.
// So the first keys typed right after the hot key reach the window it shows
// instead of the program that had the focus. Should the focus never come
// (a window manager that refuses it), the keyboard goes back after a while.
class KeyboardHold {
 public:
  static constexpr int kLongestHoldMs = 1000;

  void Begin(xcb_connection_t* connection) {
    connection_ = connection;
    if (!timer_) {
      timer_ = new QTimer(qGuiApp);
      timer_->setSingleShot(true);
      QObject::connect(timer_, &QTimer::timeout, [this] { End(); });
    }
    timer_->start(kLongestHoldMs);
  }

  void End() {
    if (!connection_) return;
    if (connection_ == x11::Connection()) {
      xcb_allow_events(connection_, XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
      xcb_flush(connection_);
    }
    connection_ = nullptr;
    if (timer_) timer_->stop();
  }

  void FocusCame(const xcb_focus_in_event_t& focus) {
    // Focus moving to or from a grab, or following the pointer, is no window
    // of ours taking the keyboard.
    if (focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB) return;
    if (focus.detail == XCB_NOTIFY_DETAIL_POINTER || focus.detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
        focus.detail == XCB_NOTIFY_DETAIL_NONE)
      return;
    End();
  }

  void HandlersDone() {
    if (!AWindowIsComingUp()) End();
  }

 private:
  // Shown but not yet on the screen: the window system still has to map it
  // and give it the keyboard.
  static bool AWindowIsComingUp() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* w) {
      return w->isVisible() && !w->isExposed() && !(w->flags() & Qt::WindowDoesNotAcceptFocus);
    });
  }

  xcb_connection_t* connection_ = nullptr;
  QPointer<QTimer> timer_;
};

KeyboardHold& Hold() {
  static KeyboardHold hold;
  return hold;
}

// Presses reach the listeners from the event loop, never from inside Qt's
// reading of X events: a handler may open windows and run nested loops.
QObject* Courier() {
  static QPointer<QObject> courier;
  if (!courier && QCoreApplication::instance()) courier = new QObject(QCoreApplication::instance());
  return courier;
}

void PostPress(const detail::HotKeyPress& press) {
  const auto deliver = [press] {
    detail::DeliverHotKeyPress(press);
    Hold().HandlersDone();
  };
  if (QObject* courier = Courier())
    QMetaObject::invokeMethod(courier, deliver, Qt::QueuedConnection);
  else
    deliver();
}

class PressFilter final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_FOCUS_IN) Hold().FocusCame(*static_cast<const xcb_focus_in_event_t*>(message));
    if (type != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    for (const Grab& grab : Grabs()) {
      // XKB reports the keyboard group above the eight modifier bits.
      const uint16_t modifiers = press->state & 0xff & ~grab.lockMask;
      if (modifiers == grab.combination.modifiers &&
          std::find(grab.keycodes.begin(), grab.keycodes.end(), press->detail) != grab.keycodes.end()) {
        Hold().Begin(grab.connection);
        // Nothing handles a press that no registration holds.
        if (const auto registered = detail::RegisteredPress(HotKeyBackend::Own(), grab.combination))
          PostPress(*registered);
        else
          Hold().End();
        return true;
      }
    }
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
  const std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter> symbols(xcb_key_symbols_alloc(c));
  Grab grab;
  grab.combination = combination;
  grab.connection = c;
  grab.roots = Roots(c);
  grab.keycodes = KeycodesOf(symbols.get(), combination.keysym);
  if (grab.keycodes.empty()) return HotKey::kUnknownKey;
  const uint16_t locks = XCB_MOD_MASK_LOCK | ModifierMaskOf(c, symbols.get(), XK_Num_Lock);
  grab.lockMask = locks & ~combination.modifiers;
  for (uint16_t sub = grab.lockMask;; sub = (sub - 1) & grab.lockMask) {
    grab.variants.push_back(combination.modifiers | sub);
    if (sub == 0) break;
  }

  // All requests first, then their answers: one round trip for the lot.
  std::vector<xcb_void_cookie_t> cookies;
  ForEachKey(grab, [&](xcb_window_t root, xcb_keycode_t keycode, uint16_t modifiers) {
    // Keys typed while the combination is held go where they would have gone
    // anyway when that is a window of ours (owner events), and the keyboard
    // stays frozen from the press on (synchronous) until the hold lets go.
    cookies.push_back(xcb_grab_key_checked(c, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_SYNC));
  });
  int32_t error = 0;
  for (xcb_void_cookie_t cookie : cookies) {
    const XcbReply<xcb_generic_error_t> refused(xcb_request_check(c, cookie));
    if (refused && error == 0) error = refused->error_code;
  }
  if (error != 0) {
    // Ungrabbing a variant that another client holds leaves that client's grab alone.
    Release(grab);
    return error;
  }
  Grabs().push_back(std::move(grab));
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
  if (grabs.empty()) {
    Hold().End();
    if (qGuiApp) qGuiApp->removeNativeEventFilter(&Filter());
  }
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
