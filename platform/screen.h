#pragma once
// Screens by index; 0 is the main screen.
#include <cstdint>

#include "platform/ref.h"

namespace platform {

class ScreenInfo {
 public:
  ScreenInfo(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  int32_t width_;
  int32_t height_;
};

// Nil when there is no screen of that index.
Ref<ScreenInfo> Screen(int32_t index);

namespace test {
// Makes the main screen this size (the offscreen platform's is 800 by 800).
void SetMainScreenSize(int32_t width, int32_t height);
void ClearMainScreenSize();
}  // namespace test

}  // namespace platform
