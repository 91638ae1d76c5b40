#include "platform/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <set>

#include "platform/service.h"

namespace platform {

namespace {

std::set<int32_t>& HeldKeys() {
  static std::set<int32_t> held;
  return held;
}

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

bool TakesKeyboard(const QWidget& widget) {
  return widget.isWindow() && widget.windowType() != Qt::ToolTip &&
         !widget.testAttribute(Qt::WA_ShowWithoutActivating) && !(widget.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// Sees every key event before the widget it is meant for, so a key handler
// asking about its own key finds it held.
class HeldKeyTracker : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool counts = Counts(watched, *key);
        const int32_t code = MacKeyCode(*key);
        if (code == 0 || !counts) break;
        if (event->type() == QEvent::KeyPress) {
          HeldKeys().insert(code);
        } else if (!key->isAutoRepeat()) {  // a repeating key is still held
          HeldKeys().erase(code);
        }
        break;
      }
      case QEvent::ApplicationStateChange:
        // Releases made while another program has the focus never reach us.
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
          LetGoOfAll();
        break;
      case QEvent::Show:
        // Nor does the release of a key that hid the window it was pressed
        // in, when no other window of ours had the keyboard (no window
        // manager: the keyboard follows the pointer, and the program never
        // stops being active). A window coming up to take the keyboard
        // starts afresh; one that never takes it (the launch overlay, a tool
        // tip) leaves the keys held as they are.
        if (watched->isWidgetType() && TakesKeyboard(*static_cast<QWidget*>(watched))) LetGoOfAll();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void LetGoOfAll() {
    HeldKeys().clear();
    letGoSinceKey_ = true;
  }

  // One key event passes here for its window, its widget and each parent
  // the widget lets it on to. When every key was let go of while it was on
  // its way (the launcher hides on Return, its overlay comes up), the event
  // seen again further on must not hold its key anew: the release goes to
  // another window and would never come. A like event sent to the receiver
  // of the last one is a new one.
  bool Counts(const QObject* receiver, const QKeyEvent& key) {
    const Sighting now{&key, key.type(), key.key(), key.timestamp(), key.isAutoRepeat()};
    const bool passedOn = now == last_ && receiver != lastReceiver_;
    last_ = now;
    lastReceiver_ = receiver;
    if (!passedOn) letGoSinceKey_ = false;
    return !(passedOn && letGoSinceKey_);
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
  bool letGoSinceKey_ = false;
};

void InstallHeldKeyTracker() {
  auto* tracker = new HeldKeyTracker;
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
Q_COREAPP_STARTUP_FUNCTION(InstallHeldKeyTracker)

bool Keyboard::AsyncKeyDown(int32_t macKeyCode) { return HeldKeys().count(macKeyCode) > 0; }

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
