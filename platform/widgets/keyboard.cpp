#include "platform/widgets/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/service.h"

namespace platform {

namespace {

// The keys whose press reached the program and whose release has not.
std::set<int32_t>& Pressed() {
  static std::set<int32_t> pressed;
  return pressed;
}

// The key of the press whose control handler runs now; 0 when none does.
int32_t g_beingHandled = 0;

// The Mac virtual key code of a key event; 0 for a key the program never asks
// about. Keypad keys are other keys on a Mac, so they map to nothing here.
int32_t MacKeyCode(const QKeyEvent& event) {
  if (event.modifiers() & Qt::KeypadModifier) return 0;
  switch (event.key()) {
    case Qt::Key_Escape: return Keyboard::kEscape;
    case Qt::Key_Return: return Keyboard::kReturn;
    case Qt::Key_Space: return Keyboard::kSpace;
    case Qt::Key_Down: return Keyboard::kDownArrow;
    default: return 0;
  }
}

// Hears every key event the program receives, before the widget it is meant
// for.
class PressTracker : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        Heard(watched, *static_cast<QKeyEvent*>(event));
        break;
      case QEvent::ApplicationStateChange:
        // Releases made while another program has the keyboard never reach
        // us: where the window system cannot tell what the keyboard holds,
        // this is all that keeps such a key from staying held.
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
          Pressed().clear();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Heard(const QObject* receiver, const QKeyEvent& key) {
    if (PassedOn(receiver, key)) return;
    const int32_t code = MacKeyCode(key);
    if (code == 0) return;
    if (key.type() == QEvent::KeyPress) {
      Pressed().insert(code);
    } else if (!key.isAutoRepeat()) {  // a repeating key is still held
      Pressed().erase(code);
    }
  }

  // One key event passes here for its window, its widget and each parent the
  // widget lets it on to: it counts once, or a press seen again after the
  // program let go of every key would hold its key anew. A like event sent
  // to the receiver of the last one is a new one.
  bool PassedOn(const QObject* receiver, const QKeyEvent& key) {
    const Sighting now{&key, key.type(), key.key(), key.timestamp(), key.isAutoRepeat()};
    const bool passedOn = now == last_ && receiver != lastReceiver_;
    last_ = now;
    lastReceiver_ = receiver;
    return passedOn;
  }

  struct Sighting {
    const QKeyEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;
    bool autoRepeat = false;
    bool operator==(const Sighting&) const = default;
  };
  Sighting last_;
  const QObject* lastReceiver_ = nullptr;
};

// Keeps the presses the window system routes to it. Never shown: it only
// has to exist in the window system to be named there.
class TypeAheadCatcher final : public QWindow {
 public:
  std::vector<std::unique_ptr<QKeyEvent>> typed;

 protected:
  void keyPressEvent(QKeyEvent* press) override { typed.emplace_back(press->clone()); }
};

// Made when the window system first asks for it.
QPointer<TypeAheadCatcher>& Catcher() {
  static QPointer<TypeAheadCatcher> catcher;
  return catcher;
}

void InstallPressTracker() {
  auto* tracker = new PressTracker;
  tracker->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(tracker);
}

class Bell final : public AlertSound {
 public:
  void Play() override { QApplication::beep(); }
};

bool ContextualClick(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  return (buttons & Qt::RightButton) || ((buttons & Qt::LeftButton) && (modifiers & Qt::ControlModifier));
}

}  // namespace

// Installed as the application object is made, before any key can arrive.
Q_COREAPP_STARTUP_FUNCTION(InstallPressTracker)

bool Keyboard::AsyncKeyDown(int32_t macKeyCode) {
  if (macKeyCode != 0 && macKeyCode == g_beingHandled) return true;
  if (Pressed().count(macKeyCode) == 0) return false;
  if (Service<KeyboardState>::Get().Holds(macKeyCode) == false) {
    Pressed().erase(macKeyCode);  // its release went elsewhere
    return false;
  }
  return true;
}

detail::KeyBeingHandled::KeyBeingHandled(const QKeyEvent& press) : outer_(g_beingHandled) {
  g_beingHandled = MacKeyCode(press);
}

detail::KeyBeingHandled::~KeyBeingHandled() { g_beingHandled = outer_; }

uintptr_t detail::TypeAheadWindow() {
  QPointer<TypeAheadCatcher>& catcher = Catcher();
  if (!catcher && QCoreApplication::instance()) {
    catcher = new TypeAheadCatcher;
    catcher->QObject::setParent(QCoreApplication::instance());
    catcher->create();
  }
  return catcher ? catcher->winId() : 0;
}

void detail::ForgetTypedAhead() {
  if (TypeAheadCatcher* catcher = Catcher()) catcher->typed.clear();
}

void detail::DeliverTypedAhead(QWidget& window) {
  TypeAheadCatcher* catcher = Catcher();
  if (!catcher || catcher->typed.empty()) return;
  const std::vector<std::unique_ptr<QKeyEvent>> typed = std::exchange(catcher->typed, {});
  const QPointer<QWidget> target = window.focusWidget() ? window.focusWidget() : &window;
  for (const std::unique_ptr<QKeyEvent>& press : typed)
    if (target) QApplication::sendEvent(target, press.get());
}

bool IsContextualClick() {
  return ContextualClick(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
}

bool IsContextualClick(const QMouseEvent& event) { return ContextualClick(event.buttons(), event.modifiers()); }

void Beep() { Service<AlertSound>::Get().Play(); }

AlertSound& AlertSound::Own() {
  static Bell own;
  return own;
}

}  // namespace platform
