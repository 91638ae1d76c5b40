#include "platform/widgets/window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/core/dispatch.h"
#include "platform/core/service.h"
#include "platform/widgets/application.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/windowsystem.h"

namespace platform {

namespace {

class X11WindowSystem final : public WindowSystem {
 public:
  bool Capable() override { return QGuiApplication::platformName() == "xcb"; }
};

constexpr int kActivationWaitMs = 100;

// Made once and never destroyed. Qt ends the program with exit() when the X
// server goes away, and the exit handlers run after Qt has torn down what a
// widget needs: a window destroyed by them would hide its widget and crash.
// A program that quits closes every window before the loop ends instead.
std::vector<Ref<Window>>& Registry() {
  static auto* const windows = new std::vector<Ref<Window>>;
  return *windows;
}

// Hides a window of ours. When it had the keyboard and another window of
// ours still shows, the keyboard goes to the newest of those: a window
// manager falling back on another window on its own may pass ours over (they
// stay out of task bars, which some take for windows not to fall back on),
// and without one the keyboard would go nowhere. When none does, it goes
// back to where it was before ours took it.
void HideKeepingKeyboard(QWidget* widget) {
  const bool hadKeyboard = widget->isActiveWindow();
  widget->hide();
  if (!hadKeyboard) return;
  const std::vector<Ref<Window>>& windows = Registry();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    QWidget* other = (*it)->Widget();
    if (other && other != widget && other->isVisible()) {
      detail::GiveKeyboardTo(*other);
      return;
    }
  }
  detail::GiveKeyboardBack();
}

}  // namespace

namespace detail {

class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window* owner) : owner_(owner) {}
  void Release() { owner_ = nullptr; }

  // Hiding the active window deactivates it at once, but Qt waits a moment
  // before it believes the window system's news that the keyboard has gone
  // (it may land in another window of ours). Shown again within that moment,
  // the window gets the keyboard back with no news at all, and would never
  // become active again: make it active now.
  void ActivateIfKeyboardStayed() {
    if (!isActiveWindow() && windowHandle() && QGuiApplication::focusWindow() == windowHandle())
      QApplication::setActiveWindow(this);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    if (owner_) owner_->Paint(this);
  }

  bool event(QEvent* event) override;

  // The close box closes the window the framework's way; a window without
  // one (the launcher's) does not go on a window manager's close request.
  void closeEvent(QCloseEvent* event) override;

 private:
  template <class F>
  void Raise(const char* where, F&& handler) {
    if (!owner_) return;
    const std::shared_ptr<Window> keep = owner_->weak_from_this().lock();
    Dispatch(where, std::forward<F>(handler));
  }

  Window* owner_;
};

}  // namespace detail

struct Window::Impl {
  QPointer<detail::WindowWidget> widget;
  std::vector<Ref<Control>> controls;
  std::unordered_map<std::string, std::vector<Ref<Control>>> byName;
  std::map<const Control*, QButtonGroup*> radioGroups;
  Ref<MenuItem> menuBar;
  std::string title;
  int32_t frame = 0;
  bool frameless = false;
  bool closeBox = true;
  bool building = false;
  bool visibleWhenBuilt = true;
  bool closing = false;
  bool transparent = false;
  bool hasShape = false;
  QRegion shape;
  QPointer<QTimer> activationWait;

  // Qt paints a window as soon as the window system exposes it, and again
  // when the window's activation changes what it shows (the launcher resets
  // itself then). A window about to become active therefore holds its
  // painting until its Activate event has run, and shows drawn once; one the
  // window system never activates paints after a short wait all the same.
  void HoldPaintUntilActive() {
    if (!widget || widget->isVisible() || widget->isActiveWindow()) return;
    widget->setUpdatesEnabled(false);
    if (!activationWait) {
      activationWait = new QTimer(widget);
      activationWait->setSingleShot(true);
      QObject::connect(activationWait, &QTimer::timeout, widget, [w = widget.data()] { w->setUpdatesEnabled(true); });
    }
    activationWait->start(kActivationWaitMs);
  }

  void ApplyFlags() {
    if (!widget) return;
    Qt::WindowFlags flags = Qt::Window;
    if (frame == 7) flags |= Qt::Tool | Qt::WindowStaysOnTopHint;
    if (frameless) {
      flags |= Qt::FramelessWindowHint;
    } else {
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (closeBox) flags |= Qt::WindowCloseButtonHint;
    }
    const bool shown = widget->isVisible();
    widget->setWindowFlags(flags);
    if (shown) widget->show();
  }

  void ApplyShape(const QRegion& drawn) {
    if (hasShape && drawn == shape) return;
    shape = drawn;
    hasShape = true;
    if (!widget) return;
    if (drawn.isEmpty() || drawn == QRegion(widget->rect())) {
      widget->clearMask();
    } else {
      widget->setMask(drawn);
    }
  }
};

namespace detail {
bool WindowWidget::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !isVisible()) {
    // A hidden window never has the keyboard. This news is Qt's answer to
    // its own request to activate the window, made as it showed and held
    // back until a window manager maps it, which may be after the window
    // was hidden again (start-up shows the launcher and hides it at once).
    // Believed, it would leave Qt deeming the window active for good, and
    // showing it again would bring no activation: no reset, no focus in
    // its field.
    QApplication::setActiveWindow(nullptr);
    return true;
  }
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    const bool active = event->type() == QEvent::WindowActivate;
    Raise("Window.Activate", [this, active] {
      owner_->ControlsActivated(active);
      if (active) owner_->Event_Activate();
    });
    // After the reset that activation brings, so that they are not reset.
    if (active && owner_) detail::DeliverTypedAhead(*this);
  }
  // Posted after what the Activate event posted (a list's new rows), so the
  // one paint shows them, laid out.
  if (event->type() == QEvent::WindowActivate && !updatesEnabled())
    QMetaObject::invokeMethod(
        this,
        [this] {
          for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
            if (view->isVisible()) view->doItemsLayout();
          setUpdatesEnabled(true);
        },
        Qt::QueuedConnection);
  return handled;
}

// A close request from the window system (the user) closes the window the
// framework's way through its close box; a window without one (the
// launcher's) does not go. Any other close (Qt closing every window as the
// program quits) closes it through its Close event and lets Qt go on.
void WindowWidget::closeEvent(QCloseEvent* event) {
  if (!event->spontaneous()) {
    Raise("Window.Close", [this] { owner_->Close(); });
    event->accept();
    return;
  }
  event->ignore();
  if (owner_ && owner_->impl_->closeBox && !owner_->impl_->frameless) Raise("Window.Close", [this] { owner_->Close(); });
}
}  // namespace detail

Window::Window() : impl_(std::make_unique<Impl>()) {
  impl_->widget = new detail::WindowWidget(this);
  impl_->widget->setAutoFillBackground(true);
  impl_->ApplyFlags();
  SetTitle("");
  if (const Application* app = TheApplication()) AttachMenuBar(impl_->widget, app->MenuBar());
}

Window::~Window() {
  for (const Ref<Control>& control : impl_->controls) control->Release();
  if (detail::WindowWidget* widget = impl_->widget) {
    widget->Release();
    widget->hide();
    widget->deleteLater();
  }
}

std::string Window::Title() const { return impl_->title; }

// Window managers, task switchers and tests know a window by its name: one
// without a title still goes by the program's.
void Window::SetTitle(const std::string& title) {
  impl_->title = title;
  if (impl_->widget)
    impl_->widget->setWindowTitle(title.empty() ? QGuiApplication::applicationDisplayName()
                                                : QString::fromStdString(title));
}

int32_t Window::Frame() const { return impl_->frame; }

void Window::SetFrame(int32_t kind) {
  impl_->frame = kind;
  impl_->ApplyFlags();
}

void Window::SetFrameless(bool frameless) {
  impl_->frameless = frameless;
  impl_->ApplyFlags();
}

void Window::SetCloseBox(bool closeBox) {
  impl_->closeBox = closeBox;
  impl_->ApplyFlags();
}

void Window::SetBackColor(Color color) {
  if (!impl_->widget) return;
  QPalette palette = impl_->widget->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(0xFF000000u | color));
  impl_->widget->setPalette(palette);
}

int32_t Window::MinWidth() const { return impl_->widget ? impl_->widget->minimumWidth() : 0; }
int32_t Window::MinHeight() const { return impl_->widget ? impl_->widget->minimumHeight() : 0; }
int32_t Window::MaxWidth() const { return impl_->widget ? impl_->widget->maximumWidth() : 0; }
int32_t Window::MaxHeight() const { return impl_->widget ? impl_->widget->maximumHeight() : 0; }

void Window::SetMinWidth(int32_t width) {
  if (impl_->widget) impl_->widget->setMinimumWidth(width);
}
void Window::SetMinHeight(int32_t height) {
  if (impl_->widget) impl_->widget->setMinimumHeight(height);
}
void Window::SetMaxWidth(int32_t width) {
  if (impl_->widget) impl_->widget->setMaximumWidth(width);
}
void Window::SetMaxHeight(int32_t height) {
  if (impl_->widget) impl_->widget->setMaximumHeight(height);
}

void Window::SetMenuBar(const Ref<MenuItem>& bar) {
  impl_->menuBar = bar;
  AttachMenuBar(impl_->widget, bar);
}

Ref<MenuItem> Window::MenuBar() const { return impl_->menuBar; }

int32_t Window::Left() const { return impl_->widget ? impl_->widget->geometry().x() : 0; }
int32_t Window::Top() const { return impl_->widget ? impl_->widget->geometry().y() : 0; }
int32_t Window::Width() const { return impl_->widget ? impl_->widget->width() : 0; }
int32_t Window::Height() const { return impl_->widget ? impl_->widget->height() : 0; }

void Window::SetLeft(int32_t left) {
  if (!impl_->widget) return;
  QRect area = impl_->widget->geometry();
  area.moveLeft(left);
  impl_->widget->setGeometry(area);
}

void Window::SetTop(int32_t top) {
  if (!impl_->widget) return;
  QRect area = impl_->widget->geometry();
  area.moveTop(top);
  impl_->widget->setGeometry(area);
}

void Window::SetWidth(int32_t width) {
  if (impl_->widget) impl_->widget->resize(width, impl_->widget->height());
}

void Window::SetHeight(int32_t height) {
  if (impl_->widget) impl_->widget->resize(impl_->widget->width(), height);
}

bool Window::Visible() const {
  if (impl_->building) return impl_->visibleWhenBuilt;
  return impl_->widget && impl_->widget->isVisible();
}

void Window::SetVisible(bool visible) {
  if (impl_->building) {
    impl_->visibleWhenBuilt = visible;
  } else if (visible) {
    Show();
  } else {
    Hide();
  }
}

void Window::Show() {
  if (!impl_->widget) return;
  if (!impl_->widget->isActiveWindow()) detail::NoteKeyboardOwner();
  impl_->HoldPaintUntilActive();
  ShowWindow();
  impl_->widget->activateWindow();
  impl_->widget->ActivateIfKeyboardStayed();
}

// Shows the window where it stands among the others, taking nothing from
// the program that has the keyboard.
void Window::ShowWindow() {
  PrepareShape();
  if (impl_->frameless && !impl_->widget->isVisible()) detail::KeepOutOfTaskBar(*impl_->widget);
  impl_->widget->show();
  impl_->widget->raise();
  // An open alert stays above the windows it blocks.
  if (QWidget* alert = QApplication::activeModalWidget(); alert && alert != impl_->widget) alert->raise();
}

void Window::Hide() {
  if (!impl_->widget) return;
  HideKeepingKeyboard(impl_->widget);
  impl_->widget->setUpdatesEnabled(true);
}

void Window::Close() {
  if (impl_->closing) return;
  impl_->closing = true;
  const std::shared_ptr<Window> keep = weak_from_this().lock();
  // The window goes also when its Close event fails.
  struct Gone {
    Window* window;
    ~Gone() {
      UnregisterOpenWindow(window);
      for (const Ref<Control>& control : window->impl_->controls) control->Release();
      if (detail::WindowWidget* widget = window->impl_->widget) {
        widget->Release();
        HideKeepingKeyboard(widget);
        widget->deleteLater();
      }
      window->impl_->radioGroups.clear();
      window->impl_->byName.clear();
      window->impl_->controls.clear();
    }
  } gone{this};
  Event_Close();
}

void Window::Refresh(bool immediately) {
  if (!impl_->widget) return;
  if (immediately) {
    impl_->widget->repaint();
  } else {
    impl_->widget->update();
  }
}

double Window::Transparency() const { return impl_->widget ? impl_->widget->windowOpacity() : 1.0; }

void Window::SetTransparency(double opacity) {
  if (impl_->widget) impl_->widget->setWindowOpacity(std::clamp(opacity, 0.0, 1.0));
}

bool Window::MakeTransparent() {
  if (!WindowSystemCapable()) return false;
  impl_->transparent = true;
  impl_->hasShape = false;
  Refresh();
  return true;
}

QWidget* Window::Widget() const { return impl_->widget; }

QButtonGroup* Window::RadioGroup(const Control* frame) {
  QButtonGroup*& group = impl_->radioGroups[frame];
  if (!group) group = new QButtonGroup(impl_->widget);
  return group;
}

void Window::Attach(const Ref<Control>& control, const std::string& name) {
  impl_->controls.push_back(control);
  impl_->byName[name].push_back(control);
  control->AttachTo(this, name);
}

void Window::ControlsActivated(bool active) {
  const std::vector<Ref<Control>> controls = impl_->controls;
  for (const Ref<Control>& control : controls) control->WindowActivated(active);
}

Ref<Control> Window::FindControl(const std::string& name, int32_t index) const {
  const auto found = impl_->byName.find(name);
  if (found == impl_->byName.end()) return nullptr;
  for (const Ref<Control>& control : found->second) {
    if (index < 0 || control->Index() == index) return control;
  }
  return nullptr;
}

void Window::Construct() {
  impl_->building = true;
  // A window whose Open event fails is still there, as built so far.
  struct Built {
    Window* window;
    ~Built() {
      window->impl_->building = false;
      window->ShowBuilt();
    }
  } built{this};

  Layout();
  if (QScreen* screen = QGuiApplication::primaryScreen(); screen && impl_->widget) {
    QRect area = impl_->widget->geometry();
    area.moveCenter(screen->availableGeometry().center());
    impl_->widget->setGeometry(area);
  }
  CreateControls();
  const std::vector<Ref<Control>> made = impl_->controls;
  for (const Ref<Control>& control : made) control->Event_Open();

  // Tab order: through the frames depth first, each level by TabIndex, ties
  // in creation order.
  std::vector<QWidget*> order;
  std::function<void(const Control*)> visit = [&](const Control* frame) {
    std::vector<Control*> level;
    for (const Ref<Control>& control : made) {
      if (control->Parent().get() == frame) level.push_back(control.get());
    }
    std::stable_sort(level.begin(), level.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (Control* control : level) {
      if (control->AcceptFocus() && control->Widget()) order.push_back(control->Widget());
      visit(control);
    }
  };
  visit(nullptr);
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  Event_Open();
}

// A window that shows as it is built takes no keyboard: the program starts
// with its launcher window up while it scans, and hides it, under another
// program that keeps the keyboard all the while; a window the program then
// shows takes it (Show). Told so as it maps, a window manager leaves the
// keyboard where it is.
void Window::ShowBuilt() {
  if (!impl_->visibleWhenBuilt || impl_->closing || !impl_->widget) return;
  // Qt reads this of the window system's window, made by now, as it maps it
  // (the widget's attribute of that name only reaches a window yet to be made).
  impl_->widget->winId();
  QWindow* handle = impl_->widget->windowHandle();
  handle->setProperty("_q_showWithoutActivating", true);
  ShowWindow();
  handle->setProperty("_q_showWithoutActivating", QVariant());
}

void Window::Paint(QWidget* widget) {
  QPainter painter(widget);
  painter.setBackground(widget->palette().window());
  QRegion shape = impl_->hasShape ? impl_->shape : QRegion(widget->rect());
  auto graphics = New<Graphics>(&painter, widget->width(), widget->height(), impl_->transparent ? &shape : nullptr);
  const std::shared_ptr<Window> keep = weak_from_this().lock();
  Dispatch("Window.Paint", [&] { Event_Paint(graphics); });
  graphics->Detach();
  if (impl_->transparent) impl_->ApplyShape(shape);
}

// A shaped window gets its outline before it first shows, so that it never
// flashes up as a rectangle. Its Paint event runs for the outline alone:
// nothing is drawn.
void Window::PrepareShape() {
  if (!impl_->transparent || impl_->hasShape || !impl_->widget) return;
  QRegion shape(impl_->widget->rect());
  auto graphics = New<Graphics>(nullptr, impl_->widget->width(), impl_->widget->height(), &shape);
  Dispatch("Window.Paint", [&] { Event_Paint(graphics); });
  graphics->Detach();
  impl_->ApplyShape(shape);
}

const std::vector<Ref<Window>>& OpenWindows() { return Registry(); }

void RegisterOpenWindow(const Ref<Window>& window) {
  detail::KeepWindowsAsShown();
  Registry().push_back(window);
}

void UnregisterOpenWindow(const Window* window) {
  std::erase_if(Registry(), [window](const Ref<Window>& open) { return open.get() == window; });
}

void CloseAllWindows() {
  const std::vector<Ref<Window>> open = Registry();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    Dispatch("Window.Close", [&] { (*it)->Close(); });
  }
}

bool WindowSystemCapable() { return Service<WindowSystem>::Get().Capable(); }

WindowSystem& WindowSystem::Own() {
  static X11WindowSystem own;
  return own;
}

}  // namespace platform
