#include "overlay/tOvlOpen.h"

#include "app/Vantorek.h"
#include "overlay/OverlayLaunched.h"

// The width is counted in 64 bits, as a name read from the cache may be long
// enough to overflow 32; the overlay itself keeps to what the screen shows.
// The previous overlay, closed by now, is released here.
void tOvlOpen::Event_Run() {
  Vantorek& app = App();
  const int32_t top = app.pMainScreenHeight - 150;
  const int64_t width = int64_t{platform::Len(app.pAppLaunchName)} * app.pOverlayCharWidth + 20;
  app.pOverlayLaunched = platform::New<OverlayLaunched>();
  app.pOverlayLaunched->Init(65, top, platform::ClampInt32(width), 100, nullptr);
  app.pOverlayLaunched->IgnoreClicks(false);
  app.pOverlayLaunched->Moveable = false;
  app.pOverlayLaunched->Refresh();
}
