#pragma once
// Contextual menus that keep the name of each menu popped up and return nil
// at once, as if the user chose nothing.
#include <vector>

#include "platform/testing/stand_in.h"
#include "platform/widgets/menu.h"

namespace platform::test {

class PopUpRecorder : public StandIn<PopUpMenus> {
 public:
  std::vector<String> shown;  // Name of each popped-up item

  Ref<MenuItem> PopUp(const MenuItem& menu) override {
    shown.push_back(menu.Name);
    return nullptr;
  }
};

}  // namespace platform::test
