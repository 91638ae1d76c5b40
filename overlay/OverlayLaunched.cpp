#include "overlay/OverlayLaunched.h"

#include "app/Vantorek.h"

OverlayLaunched::OverlayLaunched() {
  Paint = [this](EasyOverlayWindow& g) { Event_Paint(g); };
}

// The box width is estimated from the character count (in 64 bits, as for the
// overlay's width); the text is not measured. The box keeps Init's black and
// only changes its opacity.
void OverlayLaunched::Event_Paint(EasyOverlayWindow& g) {
  const int64_t boxWidth = int64_t{platform::Len(App().pAppLaunchName)} * App().pOverlayCharWidth;
  g.ForeColorTransparency(127);
  g.FillRoundRect(0, 0, platform::ClampInt32(boxWidth), 100, 10, 10);
  g.ForeColorTransparency(255);
  g.TextFont("Helvetica");
  g.TextSize(48);
  g.ForeColor(platform::RGB(255, 255, 255));
  g.DrawString(App().pAppLaunchName, 20, 20);
}
