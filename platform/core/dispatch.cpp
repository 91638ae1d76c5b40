#include "platform/core/dispatch.h"

#include <cstdio>

namespace platform {

void ReportUnhandled(const char* where, const std::exception* e) {
  std::fprintf(stderr, "vantorek: unhandled exception in %s: %s\n", where, e ? e->what() : "unknown");
}

}  // namespace platform
