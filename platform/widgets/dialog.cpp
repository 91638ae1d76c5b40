#include "platform/widgets/dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/core/service.h"
#include "platform/widgets/window.h"
#include "platform/widgets/windowsystem.h"

namespace platform {

namespace {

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

class MessageBoxes final : public Alerts {
 public:
  void ShowModal(const MessageDialog& dialog) override;
};

}  // namespace

void MessageDialog::ShowModal() { Service<Alerts>::Get().ShowModal(*this); }

Alerts& Alerts::Own() {
  static MessageBoxes own;
  return own;
}

void MessageBoxes::ShowModal(const MessageDialog& dialog) {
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
  box->setIcon(dialog.Icon == 1   ? QMessageBox::Warning
               : dialog.Icon == 2 ? QMessageBox::Critical
               : dialog.Icon == 3 ? QMessageBox::Question
                                  : QMessageBox::Information);
  box->setText(QString::fromStdString(dialog.Message));
  box->setInformativeText(QString::fromStdString(dialog.Explanation));
  box->setStandardButtons(QMessageBox::Ok);
  box->exec();
  delete box.data();
  if (owner && owner->isVisible()) detail::GiveKeyboardTo(*owner);
}

}  // namespace platform
