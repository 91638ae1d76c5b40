#pragma once
// Modal alerts.
#include <cstdint>

#include "platform/core/text.h"

namespace platform {

class MessageDialog {
 public:
  int32_t Icon = 0;  // 0 note, 1 caution, 2 stop, 3 question
  String Message;
  String Explanation;
  // Returns once the user has dismissed the alert.
  void ShowModal();
};

// How alerts reach the user. The platform's own shows a modal message box
// over the window of ours that raised the alert.
class Alerts {
 public:
  virtual ~Alerts() = default;
  virtual void ShowModal(const MessageDialog& dialog) = 0;
  static Alerts& Own();
};

}  // namespace platform
