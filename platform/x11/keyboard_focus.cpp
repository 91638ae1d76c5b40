// Who has the keyboard: our windows take it at the X server's present time,
// and where no window manager passes it on, it goes back to the window that
// had it before ours.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>
#include <utility>

#include "platform/widgets/windowsystem.h"
#include "platform/x11/connection.h"

namespace platform::detail {

namespace {

// The property of ours that a window is asked the time through.
constexpr const char* kTimeAsked = "_VANTOREK_TIME_ASKED";

// A window of ours takes the keyboard at a time later than any a window
// manager may have given it away at meanwhile. A window manager that hands
// the keyboard to another program as a window of ours closes (xfwm4 passes
// over windows kept out of task bars) stamps its hand-over with the last
// time it heard of, which comes before the closing; the X server refuses a
// hand-over stamped earlier than the last one it made. So the window asks
// the server's time once the closing is done, by appending nothing to a
// property of its own (the server tells the time only in its news of such
// changes), and again until the answer is a later millisecond than the
// first: that one is later than the window manager's too. Then the window
// takes the keyboard itself, as a window of the program the user has just
// acted in may (a window manager may hold it for active already, having
// seen the pointer over it as the keyboard fell back, and ignore a request),
// and asks the window manager to activate it as well; Qt, having read the
// news, stamps that request with the same time.
class ActivationAtServerTime final : public QAbstractNativeEventFilter {
 public:
  explicit ActivationAtServerTime(xcb_atom_t asked) : asked_(asked) { qApp->installNativeEventFilter(this); }

  void Ask(xcb_connection_t* c, xcb_window_t window) {
    firstAnswers_[window] = XCB_CURRENT_TIME;
    AskAgain(c, window);
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    const auto asked = firstAnswers_.find(notify->window);
    if (notify->atom != asked_ || asked == firstAnswers_.end()) return false;
    xcb_connection_t* c = x11::Connection();
    if (asked->second == XCB_CURRENT_TIME || asked->second == notify->time) {
      if (asked->second == XCB_CURRENT_TIME) asked->second = notify->time;
      AskAgain(c, notify->window);
      return false;
    }
    firstAnswers_.erase(asked);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->internalWinId() != notify->window || !window->isVisible()) continue;
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, notify->window, notify->time);
      xcb_flush(c);
      // Once Qt has read the news, and set its clock by it. Asked whatever
      // Qt holds: it takes a window for active still while an alert of its
      // own has just closed over it.
      QMetaObject::invokeMethod(
          window,
          [window = QPointer<QWidget>(window)] {
            if (window && window->isVisible()) window->windowHandle()->requestActivate();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void AskAgain(xcb_connection_t* c, xcb_window_t window) const {
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, asked_, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
  }

  const xcb_atom_t asked_;
  // The first answer to each window that asks, until the later one comes.
  std::map<xcb_window_t, xcb_timestamp_t> firstAnswers_;
};

bool Ours(xcb_window_t id) {
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle() && window->winId() == id) return true;
  return false;
}

bool IsRoot(xcb_connection_t* c, xcb_window_t id) {
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
    if (it.data->root == id) return true;
  return false;
}

// Which window of another program's had the keyboard before ours took it
// (none when it was nobody's), as the X server answers a question asked as
// ours takes it. The answer is read when it counts, as ours hide, so that a
// showing does not wait for it.
class KeyboardOwner {
 public:
  void Ask(xcb_connection_t* c) {
    Settle();
    connection_ = c;
    asked_ = xcb_get_input_focus(c);
  }

  // The window, forgotten once told.
  xcb_window_t Take() {
    Settle();
    return std::exchange(owner_, XCB_WINDOW_NONE);
  }

 private:
  // A window of ours that has the keyboard when another of ours takes it
  // leaves the owner as it was.
  void Settle() {
    if (!connection_) return;
    xcb_connection_t* c = std::exchange(connection_, nullptr);
    const x11::Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, asked_, nullptr));
    if (!focus || Ours(focus->focus)) return;
    const bool nobodys = focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
                         IsRoot(c, focus->focus);
    owner_ = nobodys ? xcb_window_t{XCB_WINDOW_NONE} : focus->focus;
  }

  xcb_connection_t* connection_ = nullptr;  // while an answer is to be read
  xcb_get_input_focus_cookie_t asked_{};
  xcb_window_t owner_ = XCB_WINDOW_NONE;
};

KeyboardOwner g_owner;

// The window a window's _NET_SUPPORTING_WM_CHECK names; none without one.
xcb_window_t CheckWindowOf(xcb_connection_t* c, xcb_window_t id) {
  const xcb_atom_t check = x11::Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const x11::Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A window manager says it runs by a window of its own that the root window
// and that window itself both name (a name left by one that has ended names
// a window gone, or another).
bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
  const xcb_window_t check = CheckWindowOf(c, root);
  return check != XCB_WINDOW_NONE && CheckWindowOf(c, check) == check;
}

}  // namespace

void GiveKeyboardTo(QWidget& window) {
  xcb_connection_t* c = x11::Connection();
  if (!c) {
    window.activateWindow();
    return;
  }
  static ActivationAtServerTime activation(x11::Atom(c, kTimeAsked));
  activation.Ask(c, static_cast<xcb_window_t>(window.winId()));
}

void NoteKeyboardOwner() {
  if (xcb_connection_t* c = x11::Connection()) g_owner.Ask(c);
}

void GiveKeyboardBack() {
  xcb_connection_t* c = x11::Connection();
  const xcb_window_t owner = g_owner.Take();
  if (!c || owner == XCB_WINDOW_NONE) return;
  const auto treeAsked = xcb_query_tree(c, owner);
  const auto attributesAsked = xcb_get_window_attributes(c, owner);
  const x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeAsked, nullptr));
  const x11::Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
  // Gone, or no longer on screen: nothing to give it back to.
  if (!tree || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return;
  if (WindowManagerRuns(c, tree->root)) return;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, owner, XCB_CURRENT_TIME);
  xcb_flush(c);
}

}  // namespace platform::detail
