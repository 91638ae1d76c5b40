#include "bench/xsession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace bench {

namespace {
std::vector<pid_t> g_running;
std::map<pid_t, int> g_ended;  // exit statuses of the processes Ended found ended
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double LoadFactor() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return std::max(1.0, load / std::max(1u, std::thread::hardware_concurrency()));
}

namespace {
Clock::time_point After(Clock::time_point from, double ms) {
  return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// A wait's end: ms from now on an idle machine, longer on a busy one.
Clock::time_point Within(double ms) { return After(Clock::now(), ms * LoadFactor()); }

int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
}  // namespace

XSession::XSession() {
  c_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c_)) throw std::runtime_error("no X display");
  root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
  keysyms_ = xcb_key_symbols_alloc(c_);

  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
  if (!damage || !damage->present) throw std::runtime_error("the X server has no DAMAGE extension");
  damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
  std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));

  // Windows that exist already are watched as well as those made from now on.
  if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) Track(children[i]);
    std::free(tree);
  }
  xcb_flush(c_);
}

XSession::~XSession() {
  xcb_key_symbols_free(keysyms_);
  xcb_disconnect(c_);
}

void XSession::Track(xcb_window_t window) {
  xcb_damage_create(c_, xcb_generate_id(c_), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
}

bool XSession::Pump(Clock::time_point deadline) {
  xcb_generic_event_t* e = xcb_poll_for_event(c_);
  while (!e) {
    if (xcb_connection_has_error(c_)) throw std::runtime_error("the X connection broke");
    const double left = MsBetween(Clock::now(), deadline);
    if (left <= 0) return false;
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(left) + 1);
    e = xcb_poll_for_event(c_);
  }
  const auto at = Clock::now();
  const uint8_t type = e->response_type & 0x7f;
  if (type == XCB_CREATE_NOTIFY) {
    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
    if (created->parent == root_) {
      Track(created->window);
      xcb_flush(c_);
    }
  } else if (type == XCB_MAP_NOTIFY) {
    log_.push_back({kMap, reinterpret_cast<xcb_map_notify_event_t*>(e)->window, at});
  } else if (type == XCB_UNMAP_NOTIFY) {
    log_.push_back({kUnmap, reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window, at});
  } else if (type == damageEvent_) {
    log_.push_back({kDamage, reinterpret_cast<xcb_damage_notify_event_t*>(e)->drawable, at});
  }
  std::free(e);
  return true;
}

std::optional<XSession::Event> XSession::WaitFor(Kind kind, xcb_window_t window, size_t mark, double timeoutMs) {
  const auto deadline = Within(timeoutMs);
  for (size_t i = mark;; ++i) {
    while (i >= log_.size()) {
      if (!Pump(deadline)) return std::nullopt;
    }
    if (log_[i].kind == kind && (window == 0 || log_[i].window == window)) return log_[i];
  }
}

XSession::Drawing XSession::WaitDrawn(size_t mark, Clock::time_point start, xcb_window_t window, double quietMs,
                                      double limitMs, pid_t process) {
  constexpr double kLookMs = 50;  // how often a process that has drawn nothing yet is looked at
  const auto limit = Within(limitMs);
  // Until drawing starts, only the limit ends the wait, or the process's end.
  bool started = false;
  auto deadline = [&] {
    for (size_t i = log_.size(); i > mark; --i)
      if (log_[i - 1].kind == kDamage && (window == 0 || log_[i - 1].window == window)) {
        started = true;
        return std::min(limit, After(log_[i - 1].at, quietMs));
      }
    return limit;
  };
  for (auto until = deadline(); Clock::now() < until; until = deadline()) {
    const bool watching = process != 0 && !started;
    if (watching && Ended(process)) break;
    Pump(watching ? std::min(until, After(Clock::now(), kLookMs)) : until);
  }
  Drawing drawing;
  for (size_t i = mark; i < log_.size(); ++i) {
    if (log_[i].kind != kDamage || (window != 0 && log_[i].window != window)) continue;
    drawing.ms = MsBetween(start, log_[i].at);
    ++drawing.rectangles;
  }
  return drawing;
}

void XSession::Drain(double ms) {
  const auto deadline = Within(ms);
  while (Pump(deadline)) {
  }
}

void XSession::Fake(uint8_t type, xcb_keysym_t key) {
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(keysyms_, key);
  if (!codes || codes[0] == XCB_NO_SYMBOL) {
    std::free(codes);
    throw std::runtime_error("no key gives keysym " + std::to_string(key));
  }
  xcb_test_fake_input(c_, type, codes[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  std::free(codes);
}

Clock::time_point XSession::Press(const std::vector<xcb_keysym_t>& keys) {
  for (xcb_keysym_t key : keys) Fake(XCB_KEY_PRESS, key);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) Fake(XCB_KEY_RELEASE, *it);
  const auto at = Clock::now();
  xcb_flush(c_);
  return at;
}

void XSession::Type(const std::string& text) {
  for (char ch : text) Press({static_cast<xcb_keysym_t>(static_cast<unsigned char>(ch))});
}

pid_t Spawn(const std::vector<std::string>& argv, const char* stdinPath) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinPath) posix_spawn_file_actions_addopen(&actions, 0, stdinPath, O_RDONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
  g_running.push_back(pid);
  return pid;
}

int Wait(pid_t pid) {
  std::erase(g_running, pid);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return StatusOf(status);
}

std::optional<int> Ended(pid_t pid) {
  if (const auto ended = g_ended.find(pid); ended != g_ended.end()) return ended->second;
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  std::erase(g_running, pid);
  return g_ended[pid] = StatusOf(status);
}

void Stop(pid_t pid) {
  if (std::find(g_running.begin(), g_running.end(), pid) == g_running.end()) return;
  std::erase(g_running, pid);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

void StopAll() {
  while (!g_running.empty()) Stop(g_running.back());
}

Memory MemoryOf(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  Memory memory;
  for (std::string line; std::getline(rollup, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    const long kb = std::strtol(line.c_str() + colon + 1, nullptr, 10);
    if (name == "Pss") memory.pssKb = kb;
    if (name == "Rss") memory.residentKb = kb;
    if (name == "Private_Dirty") memory.writtenKb = kb;
  }
  return memory;
}

void PrintMemory(const Memory& memory) {
  std::printf("pss_kb %ld\nwritten_kb %ld\nrss_kb %ld\n", memory.pssKb, memory.writtenKb, memory.residentKb);
}

}  // namespace bench
