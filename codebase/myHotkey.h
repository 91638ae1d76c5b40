#pragma once
// The listener of the global hot key: a press of the registered combination
// shows the launcher window.
#include <cstdint>

#include "platform/widgets/hotkey.h"

class myHotkey : public platform::HotKeyListener {
 protected:
  void Event_HotKeyPressed(int32_t signature, int32_t id) override;
};
