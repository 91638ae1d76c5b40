#include "codebase/mCodeBaseStd.h"
#include "platform/widgets/transition.h"
#include "platform/widgets/window.h"

using namespace platform;

namespace mCodeBaseStd {

namespace {

struct NamedCode {
  const char* name;
  int32_t code;
};

// Looked up in this order; the first equal name wins.
constexpr NamedCode kTypes[] = {
    {"WarpFade", WindowTransition::kWarpFade},
    {"Flip", WindowTransition::kFlip},
    {"Cube", WindowTransition::kCube},
};
constexpr NamedCode kDirections[] = {
    {"Up", WindowTransition::kUp},
    {"Down", WindowTransition::kDown},
    {"Left", WindowTransition::kLeft},
    {"Right", WindowTransition::kRight},
};

// The window server's defaults for a request that names no type or direction.
constexpr int32_t kDefaultType = WindowTransition::kNone;
constexpr int32_t kDefaultDirection = WindowTransition::kDown;

template <size_t N>
int32_t CodeOf(const String& name, const NamedCode (&table)[N], int32_t unknown) {
  for (const NamedCode& entry : table) {
    if (name == entry.name) return entry.code;
  }
  return unknown;
}

}  // namespace

void sFXWindowTransition(const String& type, const String& direction, int32_t duration, int32_t warnOnFailure,
                         Window& window) {
  const Ref<WindowTransition> transition = WindowTransition::Make(
      window, CodeOf(type, kTypes, kDefaultType), CodeOf(direction, kDirections, kDefaultDirection));
  if (!transition) {
    if (warnOnFailure == 1) sDisplayWarningMessage("CGS Transition Failed ...");
    return;
  }
  const float seconds = static_cast<float>(duration);
  window.Refresh(true);
  transition->Invoke(seconds);
  transition->Wait(seconds);
  transition->Release();
}

}  // namespace mCodeBaseStd
