#pragma once
// Stand-in for the launcher window until it is built: start-up relies on a
// window that can be filled and hidden.
#include "platform/ref.h"

class wMain {
 public:
  void sInitiallyPopulateAppList() {}
  void Hide() {}
  void Show() {}
};

platform::Ref<class wMain> wMain();
