#pragma once
// Keys held and let go of as the keyboard would, and the alert sound counted
// instead of sounded.
#include <cstdint>

#include "platform/keyboard.h"
#include "platform/testing/stand_in.h"

namespace platform::test {

// The application hears the key pressed or released; the key is one of the
// codes of Keyboard.
void PressKey(int32_t macKeyCode);
void ReleaseKey(int32_t macKeyCode);

class BeepCounter : public StandIn<AlertSound> {
 public:
  int32_t Count() const { return count_; }
  void Play() override { ++count_; }

 private:
  int32_t count_ = 0;
};

}  // namespace platform::test
