#pragma once
// Windows as the framework builds them. A program window derives from Window
// and is reached through an accessor (ImplicitInstance) that makes the single
// instance on first use: design values (Layout), then the controls in
// creation order (CreateControls), then each control's Open event, then the
// window's own Event_Open; a window that is visible on creation shows then.
// Close runs Event_Close and the window is gone: the accessor's next call
// makes a new one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/graphics.h"
#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/widgets/control.h"

class QButtonGroup;
class QWidget;

namespace platform {

class MenuItem;

namespace detail {
class WindowWidget;
}

class Window : public std::enable_shared_from_this<Window> {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Design values (set in Layout). A window without a title goes by the
  // program's name in the window system.
  std::string Title() const;
  void SetTitle(const std::string& title);
  // Frame kind 7: a window that floats above other programs' windows; 0: an
  // ordinary document window.
  int32_t Frame() const;
  void SetFrame(int32_t kind);
  // No frame and no title bar at all (the launcher's plain window); such a
  // window stays out of task bars and pagers.
  void SetFrameless(bool frameless);
  void SetCloseBox(bool closeBox);
  // The window's own background colour; without one it takes the system's.
  void SetBackColor(Color color);
  int32_t MinWidth() const;
  int32_t MinHeight() const;
  int32_t MaxWidth() const;
  int32_t MaxHeight() const;
  void SetMinWidth(int32_t width);
  void SetMinHeight(int32_t height);
  void SetMaxWidth(int32_t width);
  void SetMaxHeight(int32_t height);
  void SetMenuBar(const Ref<MenuItem>& bar);
  Ref<MenuItem> MenuBar() const;

  // Screen coordinates of the content area.
  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void SetLeft(int32_t left);
  void SetTop(int32_t top);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);

  // While the window is being built, SetVisible only says whether it shows
  // once built (the design value; true unless set).
  bool Visible() const;
  void SetVisible(bool visible);
  // Shows the window, brings it to the front and gives it the keyboard.
  void Show();
  void Hide();
  void Close();
  // Redraws the window: at the next turn of the event loop, or at once.
  void Refresh(bool immediately = false);

  // Opacity from 0 (invisible) to 1; shows where a compositor runs.
  double Transparency() const;
  void SetTransparency(double opacity);
  // Makes the window's background transparent, so that only what its Paint
  // event draws shows: ClearRect cuts out, DrawPicture adds the picture's
  // opaque part (the window is cut to that outline, which needs no
  // compositor). False, and nothing changes, where the window system cannot
  // show such a window.
  bool MakeTransparent();

  // The window's controls: AddControl makes one (in CreateControls) and puts
  // it on the window under its name; ControlByName finds it again (index: the
  // member of a control set; -1 the first of that name). Nil when there is
  // none of that name and class.
  template <class C, class... Args>
  Ref<C> AddControl(const std::string& name, Args&&... args) {
    Ref<C> control = New<C>(std::forward<Args>(args)...);
    Attach(control, name);
    return control;
  }
  template <class C = Control>
  Ref<C> ControlByName(const std::string& name, int32_t index = -1) const {
    return FindControl(name, index).template As<C>();
  }

  // For the platform.
  QWidget* Widget() const;
  // The radio buttons that exclude each other: those in one frame, or those
  // directly on the window (frame nil).
  QButtonGroup* RadioGroup(const Control* frame);
  // Builds the window (the accessor calls it once, right after making it).
  void Construct();

 protected:
  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void Event_Open() {}
  // Graphics over the window for this paint only.
  virtual void Event_Paint(const Ref<Graphics>& /*g*/) {}
  virtual void Event_Activate() {}
  virtual void Event_Close() {}

 private:
  friend class detail::WindowWidget;
  void Attach(const Ref<Control>& control, const std::string& name);
  void ControlsActivated(bool active);
  Ref<Control> FindControl(const std::string& name, int32_t index) const;
  void Paint(QWidget* widget);
  void PrepareShape();
  void ShowBuilt();
  void ShowWindow();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The windows that are built and not closed, oldest first.
const std::vector<Ref<Window>>& OpenWindows();
// The registry's side of the accessors and of Close.
void RegisterOpenWindow(const Ref<Window>& window);
void UnregisterOpenWindow(const Window* window);

// The open instance of window class W, made and built when there is none.
template <class W>
Ref<W> ImplicitInstance() {
  for (const Ref<Window>& open : OpenWindows()) {
    if (Ref<W> mine = open.As<W>()) return mine;
  }
  Ref<W> made = New<W>();
  RegisterOpenWindow(made);  // before building: the window's own code may use its accessor
  made->Construct();
  return made;
}

// Closes every open window, newest first, each through its Close event (the
// program's end).
void CloseAllWindows();

// Whether the window system can show shaped windows and transitions.
bool WindowSystemCapable();

// Who answers WindowSystemCapable. The platform's own says yes on X11.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual bool Capable() = 0;
  static WindowSystem& Own();
};

}  // namespace platform
