#include "platform/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <set>

namespace platform {

namespace {

std::set<int32_t>& HeldKeys() {
  static std::set<int32_t> held;
  return held;
}

int32_t g_beeps = 0;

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

// Sees every key event before the widget it is meant for, so a key handler
// asking about its own key finds it held.
class HeldKeyTracker : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int32_t code = MacKeyCode(*key);
        if (code == 0) break;
        if (event->type() == QEvent::KeyPress) {
          if (!CountsAsNewPress(*key)) break;
          HeldKeys().insert(code);
        } else if (!key->isAutoRepeat()) {  // a repeating key is still held
          HeldKeys().erase(code);
        }
        break;
      }
      case QEvent::ApplicationStateChange:
        // Releases made while another program has the focus never reach us.
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
          HeldKeys().clear();
          focusLostSincePress_ = true;
        }
        break;
      case QEvent::Show:
        // Nor does the release of a key that hid the window it was pressed
        // in, when no other window of ours had the keyboard (no window
        // manager: the keyboard follows the pointer, and the program never
        // stops being active). A window coming up starts afresh.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) HeldKeys().clear();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // One press passes here for its window, its widget and each parent the
  // widget lets it on to. When a handler on the way lost the focus (the
  // launcher hides on Return), the press seen again further on must not hold
  // its key anew: the release goes to another window and would never come.
  bool CountsAsNewPress(const QKeyEvent& key) {
    const Press press{&key, key.key(), key.timestamp(), key.isAutoRepeat()};
    if (focusLostSincePress_ && press == lastPress_) return false;
    lastPress_ = press;
    focusLostSincePress_ = false;
    return true;
  }

  struct Press {
    const QKeyEvent* event = nullptr;
    int key = 0;
    quint64 timestamp = 0;
    bool autoRepeat = false;
    bool operator==(const Press&) const = default;
  };
  Press lastPress_;
  bool focusLostSincePress_ = false;
};

void InstallHeldKeyTracker() {
  auto* tracker = new HeldKeyTracker;
  tracker->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(tracker);
}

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

void Beep() {
  ++g_beeps;
  QApplication::beep();
}

namespace test {
void PressKey(int32_t macKeyCode) { HeldKeys().insert(macKeyCode); }
void ReleaseKey(int32_t macKeyCode) { HeldKeys().erase(macKeyCode); }
int32_t BeepCount() { return g_beeps; }
}  // namespace test

}  // namespace platform
