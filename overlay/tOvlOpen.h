#pragma once
// The launch overlay's thread: makes a new overlay for the application
// object's launch name, shows it near the bottom left of the main screen and
// paints it once. The caller sets the priority and closes the overlay.
#include "platform/core/thread.h"

class tOvlOpen : public platform::Thread {
 protected:
  void Event_Run() override;
};
