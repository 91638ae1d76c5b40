#pragma once
// The keyboard as the framework asks it: which physical keys are held right
// now, by their Mac virtual key codes. The answer comes from every key event
// the application receives (a press marks the key held, its release or the
// application losing the focus clears it), so it is up to date inside a key
// handler: the key of the event being handled already counts as held.
#include <cstdint>

class QMouseEvent;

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
