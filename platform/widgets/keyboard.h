#pragma once
// The keyboard as the framework asks it: which physical keys are held right
// now, by their Mac virtual key codes.
//
// A key counts as held once its press has reached the program and for as
// long as the keyboard still holds it. The presses keep the program's own
// order: a key handler running late, behind a quick typist, does not see a
// key pressed after its own. The keyboard itself has the last word on the
// release, wherever that went: to a dialog that has closed, to another
// program, or nowhere. And the key of the press being handled counts as
// held, though the typist may have let go of it by then.
#include <cstdint>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace platform {

namespace Keyboard {

// Mac virtual key codes that the program asks about.
inline constexpr int32_t kEscape = 53;
inline constexpr int32_t kReturn = 36;  // the main Return key; the keypad's Enter is another key
inline constexpr int32_t kSpace = 49;
inline constexpr int32_t kDownArrow = 125;

// True while the key is held; false for a code the platform does not map.
bool AsyncKeyDown(int32_t macKeyCode);

}  // namespace Keyboard

// What the keyboard holds now, as the window system tells. The platform's
// own asks the X server.
class KeyboardState {
 public:
  virtual ~KeyboardState() = default;
  // Whether the key is down now; none where the window system cannot tell.
  virtual std::optional<bool> Holds(int32_t macKeyCode) = 0;
  static KeyboardState& Own();
};

namespace detail {

// While a control's key handler runs for a press: its key is held.
class KeyBeingHandled {
 public:
  explicit KeyBeingHandled(const QKeyEvent& press);
  ~KeyBeingHandled();
  KeyBeingHandled(const KeyBeingHandled&) = delete;
  KeyBeingHandled& operator=(const KeyBeingHandled&) = delete;

 private:
  int32_t outer_;
};

// Keys typed right after the hot key, before any window of ours has the
// keyboard: a quick typist rolls from the hot key into the first letters.
// The window system hands such presses to a window of ours that never
// shows, which keeps them, in order, for the window the hot key brings up.
// Its id in the window system; it is made at the first call.
uintptr_t TypeAheadWindow();
// A new press of the hot key: what was typed after an earlier one is not
// for the window this one brings up.
void ForgetTypedAhead();
// The window has just become active, its Activate event run: the keys
// typed ahead go to its focused control, as if typed there.
void DeliverTypedAhead(QWidget& window);

}  // namespace detail

// A click that asks for a contextual menu: the right button, or the left
// button with Ctrl held. The first form reads the mouse event being handled.
bool IsContextualClick();
bool IsContextualClick(const QMouseEvent& event);

// The system's alert sound.
void Beep();

// What Beep sounds. The platform's own is the window system's bell.
class AlertSound {
 public:
  virtual ~AlertSound() = default;
  virtual void Play() = 0;
  static AlertSound& Own();
};

}  // namespace platform
