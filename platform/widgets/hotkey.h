#pragma once
// The system-wide hot key. A HotKey registration takes a key combination for
// the whole desktop, whichever program has the focus; every listening
// HotKeyListener hears its presses on the main thread, with the signature and
// id given at registration. Key codes and modifiers are given as the program
// knows them (Mac virtual key codes, Carbon modifier masks); the backend in
// use takes the combination on the window system's keyboard.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

class HotKeyBackend;

namespace detail {

// A combination as a PC keyboard names it: a key, and the modifiers held
// with it (lock keys aside).
struct KeyCombination {
  enum class Key { Return, Space };
  enum Modifier : uint8_t { kSuper = 1, kShift = 2, kAlt = 4, kControl = 8 };
  Key key = Key::Return;
  uint8_t modifiers = 0;  // Modifier bits
  friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// The combination of a Mac key code and modifiers; none for a key or
// modifier without an equivalent here.
std::optional<KeyCombination> KeyCombinationOf(int32_t macKeyCode, int32_t macModifiers);

// A press of a combination that a backend took for a registration: the
// signature and id given at registration.
struct HotKeyPress {
  int32_t signature = 0;
  int32_t id = 0;
};
// None when no registration holds the combination through that backend.
std::optional<HotKeyPress> RegisteredPress(const HotKeyBackend& backend, const KeyCombination& combination);
// Every listening HotKeyListener hears the press.
void DeliverHotKeyPress(const HotKeyPress& press);

}  // namespace detail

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
  // Gives the combinations back to the backends they were taken from.
  ~HotKey();
  HotKey(const HotKey&) = delete;
  HotKey& operator=(const HotKey&) = delete;

  // Registers the combination system-wide through the backend in use;
  // LastError is 0 on success, and on failure nothing of the combination
  // stays taken.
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
  friend void detail::DeliverHotKeyPress(const detail::HotKeyPress& press);
};

// Where registrations take their combinations, and where the presses come
// from. The platform's own grabs them on the X server; a press found through
// RegisteredPress goes to DeliverHotKeyPress. A backend outlives the
// registrations made through it.
class HotKeyBackend {
 public:
  virtual ~HotKeyBackend() = default;
  // 0, or a HotKey::LastError value with nothing of the combination left taken.
  virtual int32_t Grab(const detail::KeyCombination& combination) = 0;
  virtual void Ungrab(const detail::KeyCombination& combination) = 0;
  static HotKeyBackend& Own();
};

}  // namespace platform
