// x_roundtrip <window id>: returns once the program that made the window has
// dealt with everything the X server sent it before, and so has the window
// manager, if one runs. A check that something did NOT happen after a key
// waits on this instead of on a sleep: X delivers in order, so whatever the
// key made the program ask of the server was asked before the answers here.
//
// The program is asked twice for a ping (_NET_WM_PING, answered on the root
// window as it reads it): what the first ping's batch of events made it do
// later in the same turn of its event loop has reached the server before the
// second answer. The window manager is asked for the frame extents of a
// window of ours (_NET_REQUEST_FRAME_EXTENTS): it answers after the map
// requests the program made before.
//
// Exit status 0, or 1 with a line on stderr when an answer does not come.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);

struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads events until one satisfies `answered`; false after the patience.
bool AwaitEvent(xcb_connection_t* c, const std::function<bool(const xcb_generic_event_t&)>& answered) {
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
      if (answered(*event)) return true;
    }
    if (xcb_connection_has_error(c)) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

xcb_client_message_event_t Message(xcb_window_t window, xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  message.data.data32[0] = d0;
  message.data.data32[1] = d1;
  message.data.data32[2] = d2;
  return message;
}

bool Ping(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, uint32_t stamp) {
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), ping = Atom(c, "_NET_WM_PING");
  const xcb_client_message_event_t message = Message(window, protocols, ping, stamp, window);
  // No event mask: the event goes to the client that made the window.
  xcb_send_event(c, 0, window, 0, reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  return AwaitEvent(c, [&](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto& answer = reinterpret_cast<const xcb_client_message_event_t&>(event);
    return answer.window == root && answer.type == protocols && answer.data.data32[0] == ping &&
           answer.data.data32[1] == stamp;
  });
}

bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
  const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr));
  return reply && xcb_get_property_value_length(reply.get()) == 4;
}

bool AskWindowManager(xcb_connection_t* c, const xcb_screen_t& screen) {
  const xcb_window_t probe = xcb_generate_id(c);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen.root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen.root_visual, XCB_CW_EVENT_MASK, &events);
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  const xcb_client_message_event_t message = Message(probe, Atom(c, "_NET_REQUEST_FRAME_EXTENTS"), 0, 0, 0);
  xcb_send_event(c, 0, screen.root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  return AwaitEvent(c, [&](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    return change.window == probe && change.atom == extents;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x_roundtrip <window id>\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x_roundtrip: no X display\n");
    return 1;
  }
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  // The program answers pings on the root window, to those who watch its
  // structure.
  const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen.root, XCB_CW_EVENT_MASK, &events);

  int status = 0;
  for (uint32_t stamp : {1u, 2u}) {
    if (!Ping(c, screen.root, window, stamp)) {
      std::fprintf(stderr, "x_roundtrip: window %s did not answer ping %u\n", argv[1], stamp);
      status = 1;
      break;
    }
  }
  if (status == 0 && WindowManagerRuns(c, screen.root) && !AskWindowManager(c, screen)) {
    std::fprintf(stderr, "x_roundtrip: the window manager did not answer\n");
    status = 1;
  }
  xcb_disconnect(c);
  return status;
}
