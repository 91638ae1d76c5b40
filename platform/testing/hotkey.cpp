#include "platform/testing/hotkey.h"

namespace platform::test {

bool PressableHotKeys::Press(int32_t macKeyCode, int32_t macModifiers) {
  const auto combination = detail::KeyCombinationOf(macKeyCode, macModifiers);
  const auto press = combination ? detail::RegisteredPress(*this, *combination) : std::nullopt;
  if (!press) return false;
  detail::DeliverHotKeyPress(*press);
  return true;
}

}  // namespace platform::test
