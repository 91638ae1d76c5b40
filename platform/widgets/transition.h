#pragma once
// Animated transitions of a window, as the window server's flip, cube turn
// and warp fade: the window's picture moves in perspective while the window
// is cut to its outline (no compositor needed). Flip folds the window away
// over the edge the direction names (Up: the bottom edge rises to the top);
// Cube turns it away as a face of a cube; WarpFade shrinks and fades it.
#include <cstdint>
#include <memory>

#include "platform/core/ref.h"

namespace platform {

class Window;

class WindowTransition {
 public:
  // Kinds and directions as the program's tables number them; an unknown
  // kind animates nothing but still takes its time.
  static constexpr int32_t kNone = 0;
  static constexpr int32_t kWarpFade = 5;
  static constexpr int32_t kCube = 7;
  static constexpr int32_t kFlip = 9;
  static constexpr int32_t kDown = 0;
  static constexpr int32_t kLeft = 1;
  static constexpr int32_t kRight = 2;
  static constexpr int32_t kUp = 8;

  // Nil where no window system can show it: no display, or the window is
  // not on screen.
  static Ref<WindowTransition> Make(Window& window, int32_t type, int32_t direction);

  WindowTransition(Window& window, int32_t type, int32_t direction);
  ~WindowTransition();
  WindowTransition(const WindowTransition&) = delete;
  WindowTransition& operator=(const WindowTransition&) = delete;

  // Starts the animation, to last that many seconds (0: its end at once).
  void Invoke(double seconds);
  // Returns after that many seconds; meanwhile the event loop runs (the
  // animation plays, timers fire) and user input waits until after.
  void Wait(double seconds);
  // Ends the animation; the window gets its own look back at the next turn
  // of the event loop, unless it is hidden or closed before.
  void Release();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
