#include "platform/widgets/control.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/widgets/control_host.h"
#include "platform/widgets/window.h"

namespace platform {

struct Control::Impl {
  QPointer<QWidget> widget;
  Window* window = nullptr;
  std::string name;
  int32_t index = -1;
  bool visible = true;
  bool enabled = true;
  bool autoDeactivate = false;
  bool windowActive = false;
  int32_t tabIndex = 0;
  Control* parent = nullptr;
  int32_t panel = 0;
  std::vector<Control*> children;
};

Control::Control(QWidget* widget) : impl_(std::make_unique<Impl>()) {
  impl_->widget = widget;
  if (auto* host = dynamic_cast<ControlHost*>(widget)) host->owner = this;
}

Control::~Control() {
  for (Control* child : impl_->children) child->impl_->parent = nullptr;
  if (impl_->parent) std::erase(impl_->parent->impl_->children, this);
  Release();
  if (QWidget* widget = impl_->widget) {
    // The control may go while Qt is still inside one of the widget's events.
    widget->hide();
    widget->deleteLater();
  }
}

const std::string& Control::Name() const { return impl_->name; }
int32_t Control::Index() const { return impl_->index; }
void Control::SetIndex(int32_t index) { impl_->index = index; }

int32_t Control::Left() const { return impl_->widget ? impl_->widget->x() : 0; }
int32_t Control::Top() const { return impl_->widget ? impl_->widget->y() : 0; }
int32_t Control::Width() const { return impl_->widget ? impl_->widget->width() : 0; }
int32_t Control::Height() const { return impl_->widget ? impl_->widget->height() : 0; }
void Control::SetLeft(int32_t left) { SetBounds(left, Top(), Width(), Height()); }
void Control::SetTop(int32_t top) { SetBounds(Left(), top, Width(), Height()); }
void Control::SetWidth(int32_t width) { SetBounds(Left(), Top(), width, Height()); }
void Control::SetHeight(int32_t height) { SetBounds(Left(), Top(), Width(), height); }

void Control::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (impl_->widget) impl_->widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

bool Control::Visible() const { return impl_->visible; }

void Control::SetVisible(bool visible) {
  impl_->visible = visible;
  UpdateShown();
}

bool Control::Enabled() const { return impl_->enabled; }

bool Control::AutoDeactivate() const { return impl_->autoDeactivate; }

void Control::SetAutoDeactivate(bool deactivates) {
  const bool was = Active();
  impl_->autoDeactivate = deactivates;
  if (Active() != was) ActiveChanged();
}

bool Control::Active() const { return !impl_->autoDeactivate || impl_->windowActive; }

void Control::WindowActivated(bool active) {
  const bool was = Active();
  impl_->windowActive = active;
  if (Active() != was) ActiveChanged();
}

void Control::Pressed() {
  if (Active()) return;
  if (impl_->widget) impl_->widget->activateWindow();
  // The window system's news of the activation comes after the press.
  WindowActivated(true);
}

void Control::SetEnabled(bool enabled) {
  impl_->enabled = enabled;
  if (impl_->widget) impl_->widget->setEnabled(enabled);
}

std::string Control::HelpTag() const {
  return impl_->widget ? impl_->widget->toolTip().toStdString() : std::string();
}

void Control::SetHelpTag(const std::string& text) {
  if (impl_->widget) impl_->widget->setToolTip(QString::fromStdString(text));
}

bool Control::AcceptFocus() const { return impl_->widget && impl_->widget->focusPolicy() != Qt::NoFocus; }

void Control::SetAcceptFocus(bool accept) {
  if (impl_->widget) impl_->widget->setFocusPolicy(accept ? Qt::StrongFocus : Qt::NoFocus);
}

int32_t Control::TabIndex() const { return impl_->tabIndex; }
void Control::SetTabIndex(int32_t index) { impl_->tabIndex = index; }

void Control::SetFocus() {
  // Qt would focus any widget asked to; a control that takes no focus stays out.
  if (impl_->widget && impl_->widget->focusPolicy() != Qt::NoFocus) impl_->widget->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const { return impl_->widget && impl_->widget->hasFocus(); }

void Control::Refresh(bool immediately) {
  if (!impl_->widget) return;
  if (immediately) {
    impl_->widget->repaint();
  } else {
    impl_->widget->update();
  }
}

void Control::BringToFront() {
  if (impl_->widget) impl_->widget->raise();
}

void Control::SetParent(const Ref<Control>& parent, int32_t panel) {
  if (impl_->parent) std::erase(impl_->parent->impl_->children, this);
  impl_->parent = parent.get();
  impl_->panel = panel;
  if (impl_->parent) impl_->parent->impl_->children.push_back(this);
  UpdateShown();
  Placed();
}

Ref<Control> Control::Parent() const {
  return impl_->parent ? Ref<Control>(impl_->parent->shared_from_this()) : Ref<Control>();
}

int32_t Control::PanelIndex() const { return impl_->panel; }

void Control::Event_Open() {
  if (Open) Open(*this);
}

QWidget* Control::Widget() const { return impl_->widget; }
Window* Control::OwnerWindow() const { return impl_->window; }

void Control::AttachTo(Window* window, const std::string& name) {
  impl_->window = window;
  impl_->name = name;
  if (impl_->widget) impl_->widget->setParent(window->Widget());
  UpdateShown();
  Placed();
}

void Control::Release() {
  if (auto* host = dynamic_cast<ControlHost*>(impl_->widget.data())) host->owner = nullptr;
}

bool Control::PanelShows(int32_t /*panel*/) const { return true; }

bool Control::Shows() const {
  if (!impl_->visible) return false;
  const Control* parent = impl_->parent;
  return !parent || (parent->Shows() && parent->PanelShows(impl_->panel));
}

void Control::UpdateShown() {
  // A control not yet on a window is a hidden top-level widget; showing it
  // would open a window of its own.
  if (impl_->widget && impl_->window) impl_->widget->setVisible(Shows());
  for (Control* child : impl_->children) child->UpdateShown();
}

std::string KeyText(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return: return "\r";
    case Qt::Key_Enter: return "\x03";
    case Qt::Key_Tab: return "\t";
    case Qt::Key_Backspace: return "\x08";
    case Qt::Key_Delete: return "\x7f";
    case Qt::Key_Escape: return "\x1b";
    case Qt::Key_Left: return "\x1c";
    case Qt::Key_Right: return "\x1d";
    case Qt::Key_Up: return "\x1e";
    case Qt::Key_Down: return "\x1f";
    case Qt::Key_Home: return "\x01";
    case Qt::Key_End: return "\x04";
    case Qt::Key_PageUp: return "\x0b";
    case Qt::Key_PageDown: return "\x0c";
    default: return event->text().toStdString();
  }
}

}  // namespace platform
