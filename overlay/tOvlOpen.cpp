#include "overlay/tOvlOpen.h"

#include "app/Vantorek.h"
#include "overlay/OverlayLaunched.h"

// Position and size are taken as computed: a small screen or a long name is
// not corrected for. The previous overlay, closed by now, is released here.
void tOvlOpen::Event_Run() {
  Vantorek& app = App();
  const int32_t top = app.pMainScreenHeight - 150;
  const int32_t width = platform::Len(app.pAppLaunchName) * app.pOverlayCharWidth + 20;
  app.pOverlayLaunched = platform::New<OverlayLaunched>();
  app.pOverlayLaunched->Init(65, top, width, 100, nullptr);
  app.pOverlayLaunched->IgnoreClicks(false);
  app.pOverlayLaunched->Moveable = false;
  app.pOverlayLaunched->Refresh();
}
