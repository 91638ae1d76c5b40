#pragma once
// A main screen of a given size (the offscreen platform's is 800 by 800);
// any other screen as the window system has it.
#include <cstdint>

#include "platform/testing/stand_in.h"
#include "platform/widgets/screen.h"

namespace platform::test {

class MainScreenSize : public StandIn<Screens> {
 public:
  MainScreenSize(int32_t width, int32_t height) : width_(width), height_(height) {}
  Ref<ScreenInfo> At(int32_t index) override {
    return index == 0 ? New<ScreenInfo>(width_, height_) : Screens::Own().At(index);
  }

 private:
  int32_t width_;
  int32_t height_;
};

}  // namespace platform::test
