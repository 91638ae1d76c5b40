#pragma once
#include <cstdint>

#include "platform/core/text.h"
#include "platform/widgets/application.h"

class myHotkey;
class OverlayLaunched;
namespace platform {
class HotKey;
}

// The one application object: it lives for the whole run and holds the hot
// key, the current launch name and the current launch overlay.
class Vantorek : public platform::Application {
 public:
  Vantorek();

  platform::Ref<myHotkey> keyHotKey;
  platform::Ref<platform::HotKey> pHotKey;
  platform::String pAppLaunchName;
  platform::Ref<OverlayLaunched> pOverlayLaunched;
  int32_t pMainScreenWidth = 0;
  int32_t pMainScreenHeight = 0;
  int32_t pOverlayCharWidth = 27;

 protected:
  void Event_Open() override;
  void Event_Reopen() override;

 private:
  void sStartup();
};

Vantorek& App();
