#pragma once
// Modal alerts. Tests install a recorder that answers every alert at once
// and keeps what it was shown.
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace platform {

class MessageDialog {
 public:
  int32_t Icon = 0;  // 0 note, 1 caution, 2 stop, 3 question
  String Message;
  String Explanation;
  void ShowModal();
};

namespace test {
struct ShownDialog {
  int32_t icon;
  String message;
  String explanation;
};
class DialogRecorder {
 public:
  DialogRecorder();
  ~DialogRecorder();
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;
  const std::vector<ShownDialog>& Shown() const { return shown_; }

 private:
  friend class platform::MessageDialog;
  std::vector<ShownDialog> shown_;
};
}  // namespace test

}  // namespace platform
