#pragma once
// What the overlays draw and show: every call made on their contexts, kept in
// order, and the pixels a window shows.
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/stand_in.h"
#include "platform/widgets/overlay_window.h"

namespace platform::test {

// One call made on a context, as recorded: its name, its numbers in order
// (Booleans as 0 or 1, an image as its width and height after the rectangle)
// and its text (font name or drawn text).
struct ContextCall {
  std::string Name;
  std::vector<double> Args;
  std::string Text;
};

// Each context an overlay hands out while this lives records its calls in
// Calls() before passing them on to the context that draws.
class ContextCallRecorder : public StandIn<DrawingContexts> {
 public:
  std::vector<ContextCall>& Calls() { return *calls_; }
  Ref<CGContext> HandOut(const Ref<CGContext>& drawing) override;

 private:
  // Shared with the contexts handed out, which may outlive the recorder.
  std::shared_ptr<std::vector<ContextCall>> calls_ = std::make_shared<std::vector<ContextCall>>();
};

// What the window shows now, read once: the pixel at (x, y) points from its
// top left as 0xAARRGGBB, not premultiplied; 0 outside the window or before
// anything was flushed.
class ShownFrame {
 public:
  explicit ShownFrame(const OverlayWindow& window);
  uint32_t Pixel(int32_t x, int32_t y) const;
  // In the screen's pixels; 0 before the window is made.
  int32_t Width() const { return image_.width(); }
  int32_t Height() const { return image_.height(); }

 private:
  QImage image_;
};

inline uint32_t ShownPixel(const OverlayWindow& window, int32_t x, int32_t y) {
  return ShownFrame(window).Pixel(x, y);
}

}  // namespace platform::test
