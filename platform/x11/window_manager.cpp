// What a window manager is told of our windows, and how a window it
// withdraws while Qt holds it shown comes back.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <iterator>

#include "platform/core/ref.h"
#include "platform/widgets/window.h"
#include "platform/widgets/windowsystem.h"
#include "platform/x11/connection.h"

namespace platform::detail {

namespace {

// WM_STATE's value for a window the window manager does not manage.
constexpr uint32_t kWithdrawnState = 0;

// A window manager handles a hiding and the showing after it in the order
// they were asked for, but may get to them late. A window hidden before the
// window manager managed it and shown again at once (a start handed over
// during start-up) is first managed, its new showing taken for one of a
// window already shown, and then withdrawn on the late hiding: Qt holds it
// for shown while it is not on screen. The window manager says it withdrew a
// window by removing its WM_STATE or setting it to WithdrawnState; a window
// of ours still meant to show is then shown again.
//
// It is mapped directly, not through Qt: Qt holds the window for shown
// already, so its show() would do nothing, and hiding it first to show it
// again would run the window's hiding and showing (its reset, a handed-over
// focus) for what is no change of the program's.
void ShowAgainIfWithdrawn(QWidget* widget) {
  xcb_connection_t* c = x11::Connection();
  if (!c || !widget->isVisible()) return;
  const auto id = static_cast<xcb_window_t>(widget->internalWinId());
  const xcb_atom_t wmState = x11::Atom(c, "WM_STATE");
  const x11::Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 1), nullptr));
  const bool withdrawn = !reply || xcb_get_property_value_length(reply.get()) < 4 ||
                         *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == kWithdrawnState;
  if (!withdrawn) return;
  if (widget->windowFlags() & Qt::FramelessWindowHint) KeepOutOfTaskBar(*widget);
  xcb_map_window(c, id);
  xcb_flush(c);
  widget->raise();
  widget->activateWindow();
}

class WithdrawnWatch final : public QAbstractNativeEventFilter {
 public:
  explicit WithdrawnWatch(xcb_atom_t wmState) : wmState_(wmState) { qApp->installNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom != wmState_) return false;
    for (const Ref<Window>& window : OpenWindows()) {
      QWidget* widget = window->Widget();
      if (!widget || !widget->isVisible() || widget->internalWinId() != notify->window) continue;
      // After Qt has handled the same news, as it may change what is shown.
      QMetaObject::invokeMethod(
          widget, [shown = QPointer<QWidget>(widget)] { if (shown) ShowAgainIfWithdrawn(shown); },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  const xcb_atom_t wmState_;
};

}  // namespace

void KeepOutOfTaskBar(QWidget& window) {
  xcb_connection_t* c = x11::Connection();
  if (!c) return;
  const xcb_atom_t states[] = {x11::Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), x11::Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      x11::Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, std::size(states), states);
}

void ShowWithdrawnWindowsAgain() {
  xcb_connection_t* c = x11::Connection();
  if (!c) return;
  static WithdrawnWatch watch(x11::Atom(c, "WM_STATE"));
}

}  // namespace platform::detail
