// Times what a user waits for on a real X server, watched from outside:
//   xwatch launcher <program>   start-up to the hidden ready state (its window
//                               mapped, then unmapped), resident memory then,
//                               and hot key (Super+Return through XTest) to the
//                               window mapped, repeated with Escape between
//   xwatch client <command...>  start of a small X client to its window mapped
//   xwatch run <command...>     start of a command to its exit
// Prints "name value" lines for scripts/bench.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct X {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  xcb_key_symbols_t* keysyms = nullptr;
};

X Connect() {
  X x;
  x.c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x.c)) {
    std::fprintf(stderr, "xwatch: no X display\n");
    std::exit(2);
  }
  x.root = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x.c, x.root, XCB_CW_EVENT_MASK, &mask);
  x.keysyms = xcb_key_symbols_alloc(x.c);
  xcb_flush(x.c);
  return x;
}

pid_t Spawn(char** argv) {
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "xwatch: cannot start %s\n", argv[0]);
    std::exit(2);
  }
  return pid;
}

// Waits for a map (or unmap) of window (any top-level when 0); the window, or
// 0 after the time-out.
xcb_window_t WaitFor(X& x, uint8_t type, xcb_window_t window, double timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::duration<double, std::milli>(timeoutMs);
  while (Clock::now() < deadline) {
    xcb_generic_event_t* e = xcb_poll_for_event(x.c);
    if (!e) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    const uint8_t got = e->response_type & 0x7f;
    xcb_window_t w = 0;
    if (got == XCB_MAP_NOTIFY) w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
    if (got == XCB_UNMAP_NOTIFY) w = reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window;
    std::free(e);
    if (got == type && (window == 0 || w == window)) return w;
  }
  return 0;
}

void Key(X& x, xcb_keysym_t modifier, xcb_keysym_t key) {
  xcb_keycode_t* mod = modifier ? xcb_key_symbols_get_keycode(x.keysyms, modifier) : nullptr;
  xcb_keycode_t* k = xcb_key_symbols_get_keycode(x.keysyms, key);
  if (mod) xcb_test_fake_input(x.c, XCB_KEY_PRESS, mod[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(x.c, XCB_KEY_PRESS, k[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(x.c, XCB_KEY_RELEASE, k[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  if (mod) xcb_test_fake_input(x.c, XCB_KEY_RELEASE, mod[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(x.c);
  std::free(mod);
  std::free(k);
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

int Launcher(char** argv) {
  X x = Connect();
  const auto start = Clock::now();
  const pid_t pid = Spawn(argv);
  const xcb_window_t window = WaitFor(x, XCB_MAP_NOTIFY, 0, 30000);
  if (!window || !WaitFor(x, XCB_UNMAP_NOTIFY, window, 60000)) {
    std::fprintf(stderr, "xwatch: the launcher never reached its hidden ready state\n");
    Stop(pid);
    return 1;
  }
  std::printf("startup_ms %.3f\n", Ms(start));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::printf("rss_kb %ld\n", ResidentKb(pid));
  std::vector<double> latencies;
  for (int i = 0; i < 15; ++i) {
    const auto press = Clock::now();
    Key(x, XK_Super_L, XK_Return);
    if (!WaitFor(x, XCB_MAP_NOTIFY, window, 5000)) break;
    latencies.push_back(Ms(press));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Key(x, 0, XK_Escape);
    if (!WaitFor(x, XCB_UNMAP_NOTIFY, window, 5000)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  Stop(pid);
  if (latencies.empty()) {
    std::fprintf(stderr, "xwatch: the hot key never showed the window\n");
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("hotkey_ms %.3f\n", latencies[latencies.size() / 2]);
  return 0;
}

int Client(char** argv) {
  X x = Connect();
  const auto start = Clock::now();
  const pid_t pid = Spawn(argv);
  const bool mapped = WaitFor(x, XCB_MAP_NOTIFY, 0, 30000) != 0;
  const double ms = Ms(start);
  Stop(pid);
  if (!mapped) return 1;
  std::printf("client_ms %.3f\n", ms);
  return 0;
}

int Run(char** argv) {
  const auto start = Clock::now();
  const pid_t pid = Spawn(argv);
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("run_ms %.3f\n", Ms(start));
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "launcher") == 0) return Launcher(argv + 2);
  if (argc >= 3 && std::strcmp(argv[1], "client") == 0) return Client(argv + 2);
  if (argc >= 3 && std::strcmp(argv[1], "run") == 0) return Run(argv + 2);
  std::fprintf(stderr, "usage: xwatch launcher <program> | xwatch client <command...> | xwatch run <command...>\n");
  return 2;
}
