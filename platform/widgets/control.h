#pragma once
// What every control of a window has: thin classes over Qt widgets.
// Positions are window coordinates, also for a control inside a frame; a
// frame (rounded rectangle, group box, tab page) shows and hides the controls
// it carries. Events are handlers the window assigns (each gets the control
// that raised it first); one that is not assigned is not raised. A subclass
// may take an event over by overriding its Event_ method.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/ref.h"

class QWidget;

namespace platform {

class Window;

class Control : public std::enable_shared_from_this<Control> {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The name the window holds the control under, and its place in a control
  // set (-1 for a control that is no member of a set).
  const std::string& Name() const;
  int32_t Index() const;
  void SetIndex(int32_t index);

  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void SetLeft(int32_t left);
  void SetTop(int32_t top);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);

  // The control's own setting; it shows only while its frames show too.
  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  std::string HelpTag() const;
  void SetHelpTag(const std::string& text);
  // A control that deactivates with its window is not active while its
  // window is not the active window (a control that does not is always
  // active); it draws itself so as ActiveChanged tells it.
  bool AutoDeactivate() const;
  void SetAutoDeactivate(bool deactivates);
  bool Active() const;

  // Keyboard focus: whether the control takes it, and its place in the tab
  // order among the controls of the same frame.
  bool AcceptFocus() const;
  void SetAcceptFocus(bool accept);
  int32_t TabIndex() const;
  void SetTabIndex(int32_t index);
  void SetFocus();
  bool HasFocus() const;

  // Redraws the control: at the next turn of the event loop, or at once.
  void Refresh(bool immediately = false);
  // Controls are drawn in creation order, the later over the earlier; this
  // one is drawn over all the others from now on.
  void BringToFront();

  // The frame or tab panel that carries the control; panel is the tab page
  // (from 0) when the parent is a tab panel.
  void SetParent(const Ref<Control>& parent, int32_t panel = 0);
  Ref<Control> Parent() const;
  int32_t PanelIndex() const;

  // Raised once the window has made all its controls, in creation order.
  std::function<void(Control&)> Open;
  virtual void Event_Open();

  // For the platform.
  QWidget* Widget() const;
  Window* OwnerWindow() const;
  // Puts the control on the window under that name (Window::AddControl does).
  void AttachTo(Window* window, const std::string& name);
  // Its window is closing: the widget raises no more events.
  void Release();
  // Its window has become the active window, or stopped being it.
  void WindowActivated(bool active);
  // A press on the control: a click into an inactive window both activates
  // it and acts, so the control is active from the press on.
  void Pressed();

 protected:
  explicit Control(QWidget* widget);
  // Whether the controls on tab page panel of this control show (a tab panel
  // shows only its selected page).
  virtual bool PanelShows(int32_t panel) const;
  // Shows or hides the widget and those of the carried controls as their
  // settings and frames say.
  void UpdateShown();
  // The frame or window the control sits in has changed.
  virtual void Placed() {}
  // Active() has changed.
  virtual void ActiveChanged() {}

 private:
  bool Shows() const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
