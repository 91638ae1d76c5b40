#pragma once
// The current local date and time, as the framework's Date gives it.
#include <cstdint>

namespace platform {

class Date {
 public:
  Date();  // now, local time (see Clock)
  Date(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
      : Year(year), Month(month), Day(day), Hour(hour), Minute(minute), Second(second) {}
  int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// Where a new Date takes the time from. The platform's own reads the
// system's clock in local time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Now() = 0;
  static Clock& Own();
};

}  // namespace platform
