#pragma once
// Keys held and let go of as the keyboard would, and the alert sound counted
// instead of sounded.
#include <cstdint>
#include <optional>
#include <set>

#include "platform/testing/stand_in.h"
#include "platform/widgets/keyboard.h"

class QObject;

namespace platform::test {

// The application hears the key pressed or released; the key is one of the
// codes of Keyboard.
void PressKey(int32_t macKeyCode);
void ReleaseKey(int32_t macKeyCode);

// The keyboard itself, in use from its making to its end: which keys are
// down, whoever hears of it. Without it, the platform can only go by what
// it heard, as where the window system cannot tell.
class PhysicalKeyboard : public StandIn<KeyboardState> {
 public:
  std::optional<bool> Holds(int32_t macKeyCode) override { return down_.count(macKeyCode) > 0; }
  // The key goes down or up, and the receiver (the application when none)
  // hears of it.
  void Press(int32_t macKeyCode, QObject* receiver = nullptr);
  void Release(int32_t macKeyCode, QObject* receiver = nullptr);
  // The key goes down or up where the program never hears of it: in another
  // program's window, or in a window of ours that has gone by the time the
  // event comes.
  void PressUnheard(int32_t macKeyCode) { down_.insert(macKeyCode); }
  void ReleaseUnheard(int32_t macKeyCode) { down_.erase(macKeyCode); }

 private:
  std::set<int32_t> down_;
};

class BeepCounter : public StandIn<AlertSound> {
 public:
  int32_t Count() const { return count_; }
  void Play() override { ++count_; }

 private:
  int32_t count_ = 0;
};

}  // namespace platform::test
