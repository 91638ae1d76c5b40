#pragma once
// Screens by index; 0 is the main screen. Left and top place a screen on the
// desktop that all screens share.
#include <cstdint>

#include "platform/core/ref.h"

namespace platform {

class ScreenInfo {
 public:
  ScreenInfo(int32_t width, int32_t height, int32_t left = 0, int32_t top = 0)
      : width_(width), height_(height), left_(left), top_(top) {}
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }

 private:
  int32_t width_;
  int32_t height_;
  int32_t left_;
  int32_t top_;
};

// Nil when there is no screen of that index.
Ref<ScreenInfo> Screen(int32_t index);

// Where Screen finds the screens. The platform's own asks the window system.
class Screens {
 public:
  virtual ~Screens() = default;
  virtual Ref<ScreenInfo> At(int32_t index) = 0;
  static Screens& Own();
};

}  // namespace platform
