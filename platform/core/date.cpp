#include "platform/core/date.h"

#include <QDateTime>

#include "platform/core/service.h"

namespace platform {

namespace {
class SystemClock final : public Clock {
 public:
  Date Now() override {
    const QDateTime now = QDateTime::currentDateTime();
    return Date(now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                now.time().second());
  }
};
}  // namespace

Date::Date() : Date(Service<Clock>::Get().Now()) {}

Clock& Clock::Own() {
  static SystemClock own;
  return own;
}

}  // namespace platform
