#pragma once
// A clock that stands still.
#include "platform/core/date.h"
#include "platform/testing/stand_in.h"

namespace platform::test {

class FixedClock : public StandIn<Clock> {
 public:
  explicit FixedClock(const Date& now) : now_(now) {}
  Date Now() override { return now_; }

 private:
  Date now_;
};

}  // namespace platform::test
