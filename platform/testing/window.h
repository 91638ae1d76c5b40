#pragma once
// Lets the offscreen platform stand in for a window system that shows shaped
// windows and transitions (the real one is tested under Xvfb).
#include "platform/testing/stand_in.h"
#include "platform/widgets/window.h"

namespace platform::test {

class CapableWindowSystem : public StandIn<WindowSystem> {
 public:
  bool Capable() override { return true; }
};

}  // namespace platform::test
