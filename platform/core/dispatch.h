#pragma once
// The boundary between Qt and the program's event handlers: an exception that
// escapes a handler is reported on one line of stderr and the program goes on.
// No exception ever crosses into Qt.
#include <exception>
#include <utility>

namespace platform {

void ReportUnhandled(const char* where, const std::exception* e);

template <class F>
void Dispatch(const char* where, F&& handler) {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception& e) {
    ReportUnhandled(where, &e);
  } catch (...) {
    ReportUnhandled(where, nullptr);
  }
}

}  // namespace platform
