#pragma once
// A hot-key backend that a test presses: registrations made through it
// succeed, or are refused as RefuseWith says, and nothing is taken from the
// window system.
#include <cstdint>

#include "platform/testing/stand_in.h"
#include "platform/widgets/hotkey.h"

namespace platform::test {

class PressableHotKeys : public StandIn<HotKeyBackend> {
 public:
  // Later registrations fail with this LastError; 0 accepts them again.
  void RefuseWith(int32_t error) { refusal_ = error; }
  // Presses the combination: the listeners have heard it when this returns.
  // False when no registration made through this backend holds it.
  bool Press(int32_t macKeyCode, int32_t macModifiers);

  int32_t Grab(const detail::KeyCombination&) override { return refusal_; }
  void Ungrab(const detail::KeyCombination&) override {}

 private:
  int32_t refusal_ = 0;
};

}  // namespace platform::test
