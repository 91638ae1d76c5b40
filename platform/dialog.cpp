#include "platform/dialog.h"

#include <QMessageBox>

namespace platform {

namespace {
test::DialogRecorder* g_recorder = nullptr;
}

void MessageDialog::ShowModal() {
  if (g_recorder) {
    g_recorder->shown_.push_back({Icon, Message, Explanation});
    return;
  }
  QMessageBox box;
  box.setIcon(Icon == 1 ? QMessageBox::Warning : Icon == 2 ? QMessageBox::Critical
              : Icon == 3 ? QMessageBox::Question : QMessageBox::Information);
  box.setText(QString::fromStdString(Message));
  box.setInformativeText(QString::fromStdString(Explanation));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

namespace test {
DialogRecorder::DialogRecorder() { g_recorder = this; }
DialogRecorder::~DialogRecorder() { g_recorder = nullptr; }
}  // namespace test

}  // namespace platform
