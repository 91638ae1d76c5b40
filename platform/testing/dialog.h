#pragma once
// Alerts answered at once: each is kept, none is shown.
#include <cstdint>
#include <vector>

#include "platform/testing/stand_in.h"
#include "platform/widgets/dialog.h"

namespace platform::test {

struct ShownDialog {
  int32_t icon;
  String message;
  String explanation;
};

class DialogRecorder : public StandIn<Alerts> {
 public:
  const std::vector<ShownDialog>& Shown() const { return shown_; }
  void ShowModal(const MessageDialog& dialog) override {
    shown_.push_back({dialog.Icon, dialog.Message, dialog.Explanation});
  }

 private:
  std::vector<ShownDialog> shown_;
};

}  // namespace platform::test
