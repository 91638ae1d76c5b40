#pragma once
// What the whole-process benchmarks see of the X server, watched from outside
// the programs they time: windows mapped and unmapped, drawing (damage) on
// every top-level window, and keys pressed through XTest. Every event is
// logged with the moment it was read, so a figure runs from a key press or a
// process start to a logged event.
#include <sys/types.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC

double MsBetween(Clock::time_point from, Clock::time_point to);

// How much longer than on an idle machine things take now: the one-minute
// load per processor (/proc/loadavg), at least 1. Every limit below, and
// every wait for something that sends no word, is given for an idle machine
// and grows by this much. A drawing's quiet time does not: it tells when a
// drawing is over, and a program that redraws now and then (a blinking
// cursor) would never fall quiet for longer.
double LoadFactor();

class XSession {
 public:
  enum Kind { kMap, kUnmap, kDamage };
  struct Event {
    Kind kind;
    xcb_window_t window;
    Clock::time_point at;
  };
  struct Drawing {
    double ms = -1;      // from the start given to the last damage; -1 when nothing was drawn
    int rectangles = 0;  // damage rectangles reported meanwhile
  };

  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Where the log stands now: waits look at events logged after a mark.
  size_t Mark() const { return log_.size(); }
  // The first map or unmap of window (any window when 0) logged after mark;
  // none when none comes within timeoutMs.
  std::optional<Event> WaitFor(Kind kind, xcb_window_t window, size_t mark, double timeoutMs);
  // Waits for drawing to start and then for no window to be drawn on for
  // quietMs (at most limitMs from now), then sums up the drawing logged after mark on window (every window
  // when 0), timed from start. With a process given, the wait ends early
  // when it ends before anything was drawn.
  Drawing WaitDrawn(size_t mark, Clock::time_point start, xcb_window_t window = 0, double quietMs = 250,
                    double limitMs = 5000, pid_t process = 0);
  // Reads the events the server has sent until then.
  void Drain(double ms);

  // A combination such as Super+Return: every key pressed in turn, then
  // released in reverse. Returns the moment the press went out.
  Clock::time_point Press(const std::vector<xcb_keysym_t>& keys);
  // Plain lower-case text and digits, one key after another.
  void Type(const std::string& text);

 private:
  void Track(xcb_window_t window);
  bool Pump(Clock::time_point deadline);
  void Fake(uint8_t type, xcb_keysym_t key);

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_key_symbols_t* keysyms_ = nullptr;
  uint8_t damageEvent_ = 0;
  std::vector<Event> log_;
};

// Process helpers. Spawn starts argv with stdin from stdinPath when given;
// Wait waits for its end (its exit status, -1 when killed); Ended tells,
// without waiting, whether it has ended and how; Stop ends it and waits for
// it; StopAll ends every one not ended yet.
pid_t Spawn(const std::vector<std::string>& argv, const char* stdinPath = nullptr);
int Wait(pid_t pid);
std::optional<int> Ended(pid_t pid);
void Stop(pid_t pid);
void StopAll();
// A process's memory from /proc/PID/smaps_rollup, in kB; -1 when unreadable.
// PSS shares each page among the processes that map it, so it falls as other
// programs load the same libraries; the pages written are the process's own
// whatever else runs.
struct Memory {
  long pssKb = -1;
  long writtenKb = -1;
  long residentKb = -1;
};
Memory MemoryOf(pid_t pid);
// The lines xwatch prints for it.
void PrintMemory(const Memory& memory);

}  // namespace bench
