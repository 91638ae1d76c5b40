#include "platform/dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/window.h"

namespace platform {

namespace {
test::DialogRecorder* g_recorder = nullptr;

// The window of ours the alert belongs to: the active one, else the newest
// one showing; none when no window of ours shows (start-up).
QWidget* Owner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  const std::vector<Ref<Window>>& windows = OpenWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->Visible()) return (*it)->Widget();
  }
  return nullptr;
}
}  // namespace

void MessageDialog::ShowModal() {
  if (g_recorder) {
    g_recorder->shown_.push_back({Icon, Message, Explanation});
    return;
  }
  // Our windows float above every other program's, so the alert does too,
  // and it belongs to the window of ours that raised it: a window manager
  // stacks it above that window and gives it the keyboard, where it would
  // otherwise open beneath our windows and block them unseen. Should the
  // owner go while the alert is open, it takes the alert with it; else it
  // has the keyboard back when the alert closes, with a window manager (that
  // does it) and without.
  const QPointer<QWidget> owner = Owner();
  QPointer<QMessageBox> box = new QMessageBox(owner);
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->setIcon(Icon == 1 ? QMessageBox::Warning : Icon == 2 ? QMessageBox::Critical
               : Icon == 3 ? QMessageBox::Question : QMessageBox::Information);
  box->setText(QString::fromStdString(Message));
  box->setInformativeText(QString::fromStdString(Explanation));
  box->setStandardButtons(QMessageBox::Ok);
  box->exec();
  delete box.data();
  if (owner && owner->isVisible()) owner->activateWindow();
}

namespace test {
DialogRecorder::DialogRecorder() { g_recorder = this; }
DialogRecorder::~DialogRecorder() { g_recorder = nullptr; }
}  // namespace test

}  // namespace platform
