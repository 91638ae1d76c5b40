#include "launcher/wMain.h"

platform::Ref<class wMain> wMain() {
  static platform::Ref<class wMain> instance = platform::New<class wMain>();
  return instance;
}
