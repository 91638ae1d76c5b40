#pragma once
// Delays scaled down (the three-second waits made short), waited as the
// platform waits them.
#include "platform/core/thread.h"
#include "platform/testing/stand_in.h"

namespace platform::test {

class ScaledDelay : public StandIn<Delay> {
 public:
  explicit ScaledDelay(double scale) : scale_(scale) {}
  void SetScale(double scale) { scale_ = scale; }
  void Wait(double seconds) override { Delay::Own().Wait(seconds * scale_); }

 private:
  double scale_;
};

}  // namespace platform::test
