#pragma once
// The current local date and time, as the framework's Date gives it.
#include <cstdint>
#include <functional>

namespace platform {

class Date {
 public:
  Date();  // now, local time
  int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

namespace test {
struct FixedTime {
  int32_t year, month, day, hour, minute, second;
};
// Makes every new Date hold this time; nullopt-like reset with ClearNow().
void SetNow(const FixedTime& t);
void ClearNow();
}  // namespace test

}  // namespace platform
