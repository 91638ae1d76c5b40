// What a window manager is told of our windows, and how its view of them is
// kept to Qt's: shown while Qt holds them shown, withdrawn while hidden.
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

// ICCCM's withdrawal of a window of ours that Qt holds hidden and a window
// manager mapped all the same. A window manager may still be managing the
// window's showing when its hiding comes (start-up shows the launcher and
// hides it at once): it takes the unmapping for one of its own making and
// maps the window, which then holds the keyboard unseen. Its mapping
// done, the window manager hears the unmapping as a withdrawal: the window
// is unmapped, and the root window is told (ICCCM 4.1.4), as Qt does when
// it hides a window.
void WithdrawAgainIfMapped(QWidget* widget) {
  xcb_connection_t* c = x11::Connection();
  if (!c || widget->isVisible()) return;
  const auto id = static_cast<xcb_window_t>(widget->internalWinId());
  const auto attributesAsked = xcb_get_window_attributes(c, id);
  const auto treeAsked = xcb_query_tree(c, id);
  const x11::Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
  const x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeAsked, nullptr));
  if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED || !tree) return;
  xcb_unmap_window(c, id);
  // An event sent is 32 bytes, more than an UnmapNotify holds.
  alignas(xcb_unmap_notify_event_t) char sent[32] = {};
  auto* withdrawn = reinterpret_cast<xcb_unmap_notify_event_t*>(sent);
  withdrawn->response_type = XCB_UNMAP_NOTIFY;
  withdrawn->event = tree->root;
  withdrawn->window = id;
  xcb_send_event(c, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, sent);
  xcb_flush(c);
}

// Hears what window managers do to our windows, and puts it right, after Qt
// has handled the same news (it may change what is shown).
class ShownWatch final : public QAbstractNativeEventFilter {
 public:
  explicit ShownWatch(xcb_atom_t wmState) : wmState_(wmState) { qApp->installNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom == wmState_) Later(notify->window, &ShowAgainIfWithdrawn);
        break;
      }
      case XCB_MAP_NOTIFY:
        Later(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window, &WithdrawAgainIfMapped);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static void Later(xcb_window_t id, void (*putRight)(QWidget*)) {
    for (const Ref<Window>& window : OpenWindows()) {
      QWidget* widget = window->Widget();
      if (!widget || widget->internalWinId() != id) continue;
      QMetaObject::invokeMethod(
          widget, [widget = QPointer<QWidget>(widget), putRight] { if (widget) putRight(widget); },
          Qt::QueuedConnection);
    }
  }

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

void KeepWindowsAsShown() {
  xcb_connection_t* c = x11::Connection();
  if (!c) return;
  static ShownWatch watch(x11::Atom(c, "WM_STATE"));
}

}  // namespace platform::detail
