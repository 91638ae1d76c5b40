#include "platform/testing/keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <cstdlib>

namespace platform::test {

namespace {

int QtKey(int32_t macKeyCode) {
  switch (macKeyCode) {
    case Keyboard::kEscape: return Qt::Key_Escape;
    case Keyboard::kReturn: return Qt::Key_Return;
    case Keyboard::kSpace: return Qt::Key_Space;
    case Keyboard::kDownArrow: return Qt::Key_Down;
    default: std::abort();
  }
}

// Sent to the receiver, the application object when none: its event filters
// see every key. Each event has a time of its own: the platform takes a like
// event seen again for one passed on from a widget to its parent.
void Send(QEvent::Type type, int32_t macKeyCode, QObject* receiver = nullptr) {
  static quint64 time = 1'000'000'000;
  QKeyEvent event(type, QtKey(macKeyCode), Qt::NoModifier);
  event.setTimestamp(++time);
  QCoreApplication::sendEvent(receiver ? receiver : QCoreApplication::instance(), &event);
}

}  // namespace

void PressKey(int32_t macKeyCode) { Send(QEvent::KeyPress, macKeyCode); }
void ReleaseKey(int32_t macKeyCode) { Send(QEvent::KeyRelease, macKeyCode); }

void PhysicalKeyboard::Press(int32_t macKeyCode, QObject* receiver) {
  down_.insert(macKeyCode);
  Send(QEvent::KeyPress, macKeyCode, receiver);
}

void PhysicalKeyboard::Release(int32_t macKeyCode, QObject* receiver) {
  down_.erase(macKeyCode);
  Send(QEvent::KeyRelease, macKeyCode, receiver);
}

}  // namespace platform::test
