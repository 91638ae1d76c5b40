#pragma once
// The system-wide hot key. A HotKey registration takes a key combination for
// the whole desktop, whichever program has the focus; every listening
// HotKeyListener hears its presses on the main thread, with the signature and
// id given at registration. Key codes and modifiers are given as the program
// knows them (Mac virtual key codes, Carbon modifier masks) and mapped to the
// X keyboard here.
#include <cstdint>
#include <string_view>

namespace platform {

namespace detail {
void DeliverHotKeyPress(int32_t signature, int32_t id);
}

// The four-character code of a text as an Int32: the first character in the
// most significant byte. Only the first four bytes count; a shorter text is
// padded with spaces, as four-character codes are written ("abc ").
int32_t OSTypeFromString(std::string_view text);

class HotKey {
 public:
  // LastError values of our own. Any other non-zero value is the X error code
  // of the refused grab: kBadAccess when another program (or another
  // registration of this one) holds the combination.
  static constexpr int32_t kNoWindowSystem = -1;  // no X11 display to register with
  static constexpr int32_t kUnknownKey = -2;      // key or modifier without an equivalent here
  static constexpr int32_t kBadAccess = 10;

  // Key codes: 36 (Return), 49 (Space). Modifiers, combined by adding:
  // 256 (Command: Super), 512 (Shift), 2048 (Option: Alt), 4096 (Control).
  static constexpr int32_t kKeyReturn = 36;
  static constexpr int32_t kKeySpace = 49;
  static constexpr int32_t kCommand = 256;

  HotKey() = default;
  // Gives the combinations back to the window system.
  ~HotKey();
  HotKey(const HotKey&) = delete;
  HotKey& operator=(const HotKey&) = delete;

  // Registers the combination system-wide; LastError is 0 on success, and on
  // failure nothing of the combination stays taken.
  void AddKey(int32_t macKeyCode, int32_t macModifiers, int32_t signature, int32_t id);

  int32_t LastError = 0;
};

// The receiver of the application's hot-key events. Presses reach every
// object that has called Listen, until it is destroyed.
class HotKeyListener {
 public:
  HotKeyListener() = default;
  virtual ~HotKeyListener();
  HotKeyListener(const HotKeyListener&) = delete;
  HotKeyListener& operator=(const HotKeyListener&) = delete;

  void Listen();

 protected:
  virtual void Event_HotKeyPressed(int32_t signature, int32_t id);

 private:
  friend void detail::DeliverHotKeyPress(int32_t signature, int32_t id);
};

namespace test {
// While one exists, registrations go to it instead of the window system:
// they succeed, or are refused as set by RefuseWith, and Press plays a user's
// press of a combination. One at a time.
class HotKeyBackend {
 public:
  HotKeyBackend();
  ~HotKeyBackend();
  HotKeyBackend(const HotKeyBackend&) = delete;
  HotKeyBackend& operator=(const HotKeyBackend&) = delete;

  // Later registrations fail with this LastError; 0 accepts them again.
  void RefuseWith(int32_t error);
  // Presses the combination: the listeners have heard it when this returns.
  // False when no registration made through this backend holds it.
  bool Press(int32_t macKeyCode, int32_t macModifiers);
};
}  // namespace test

}  // namespace platform
