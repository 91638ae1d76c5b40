#pragma once
// The Qt side of the controls: how a widget reaches the control it shows and
// raises the control's events.
#include <QKeyEvent>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/dispatch.h"
#include "platform/widgets/control.h"
#include "platform/widgets/keyboard.h"

namespace platform {

// Mixed into every widget that shows a control; the control clears owner
// when it goes, so a late Qt event finds nobody to tell.
struct ControlHost {
  virtual ~ControlHost() = default;
  Control* owner = nullptr;

  template <class C>
  C* Owner() const {
    return static_cast<C*>(owner);
  }
};

// Runs one of the control's events from Qt: the control stays alive while it
// runs (a handler may close its window), and no exception gets into Qt.
template <class F>
void RaiseEvent(Control* control, const char* where, F&& event) {
  if (!control) return;
  const std::shared_ptr<Control> keep = control->weak_from_this().lock();
  Dispatch(where, std::forward<F>(event));
}

// The key of a key event as the handlers get it: the typed character, or the
// framework's control character (Return 13, keypad Enter 3, Escape 27, the
// arrows 28 to 31 ...).
std::string KeyText(const QKeyEvent* event);

// Raises a control's KeyDown for a press, its key held while the handler
// runs; true when the handler took the key.
template <class F>
bool RaiseKeyDown(Control* control, const char* where, const QKeyEvent* press, F&& keyDown) {
  const detail::KeyBeingHandled handling(*press);
  const std::string key = KeyText(press);
  bool taken = false;
  RaiseEvent(control, where, [&] { taken = keyDown(key); });
  return taken;
}

}  // namespace platform
