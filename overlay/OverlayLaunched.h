#pragma once
// The launch overlay: the launch name in large white letters on a translucent
// black box with curved corners, near the bottom left of the main screen.
#include "overlay/EasyOverlayWindow.h"

class OverlayLaunched : public EasyOverlayWindow {
 public:
  OverlayLaunched();

  // Draws the box and the application object's launch name on g.
  virtual void Event_Paint(EasyOverlayWindow& g);
};
