#include "platform/date.h"

#include <QDateTime>
#include <optional>

namespace platform {

namespace {
std::optional<test::FixedTime> g_fixed;
}

Date::Date() {
  if (g_fixed) {
    Year = g_fixed->year, Month = g_fixed->month, Day = g_fixed->day;
    Hour = g_fixed->hour, Minute = g_fixed->minute, Second = g_fixed->second;
    return;
  }
  const QDateTime now = QDateTime::currentDateTime();
  Year = now.date().year(), Month = now.date().month(), Day = now.date().day();
  Hour = now.time().hour(), Minute = now.time().minute(), Second = now.time().second();
}

namespace test {
void SetNow(const FixedTime& t) { g_fixed = t; }
void ClearNow() { g_fixed.reset(); }
}  // namespace test

}  // namespace platform
