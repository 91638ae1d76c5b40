// Times what a user waits for on a real X server, watched from outside the
// programs (scripts/run-bench runs each on a virtual display and prints the table):
//   xwatch ready <program...>    start to the hidden ready state (its first
//                                window mapped, then unmapped); then its memory
//   xwatch exit <program...>     start to exit
//   xwatch drawn <program...>    start to the last drawing of its windows; then its memory
//   xwatch hotkey <runs> <launcher...> -- <floor...>
//                                Super+Return to the launcher window's last
//                                drawing, and Super+F12 to the floor client's,
//                                in turns
//   xwatch matches <runs> <text> <names> <launcher...> -- <rofi...>
//                                Return after the text in the launcher window
//                                to the matches drawn, and the text's last key
//                                in rofi (the names on its stdin) to its redraw
//   xwatch launch <runs> <text> <stopwatch file> <launcher...> -- <rofi...>
//                                Return after the text to the launched
//                                program's first instruction, in both
//   xwatch second <runs> <launcher...> -- <floor...>
//                                a second start of the launcher, while the
//                                first runs hidden, to the first's window
//                                mapped; and the floor client's start to mapped
// Prints "name median min max" lines (milliseconds, kB, counts). A side
// (ours, or the yardstick) that fails is not run again and prints "name
// failed reason" for each of its figures while the other side goes on; a
// failure that ends everything prints "error reason" and exits with 1. The
// limits are those of an idle machine and grow with the load.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/xsession.h"

namespace {

using bench::Clock;
using bench::XSession;
using Args = std::vector<std::string>;

constexpr double kStartMs = 30000;
constexpr double kShowMs = 5000;
constexpr double kLaunchMs = 5000;
constexpr double kHandOverMs = 3000;
const std::vector<xcb_keysym_t> kHotKey = {XK_Super_L, XK_Return};
const std::vector<xcb_keysym_t> kFloorKey = {XK_Super_L, XK_F12};

class Samples {
 public:
  void Add(const std::string& name, double value) { values_[name].push_back(value); }
  // The figures failed, for that reason, whatever was taken of them before.
  void Fail(const std::vector<std::string>& names, const std::string& why) {
    for (const std::string& name : names) failed_.emplace(name, why);
  }
  void Print() const {
    for (const auto& [name, why] : failed_) std::printf("%s failed %s\n", name.c_str(), why.c_str());
    for (auto [name, values] : values_) {
      if (failed_.contains(name)) continue;
      std::sort(values.begin(), values.end());
      std::printf("%s %.3f %.3f %.3f\n", name.c_str(), values[values.size() / 2], values.front(), values.back());
    }
  }

 private:
  std::map<std::string, std::vector<double>> values_;
  std::map<std::string, std::string> failed_;
};

// A process of a turn, stopped when the turn ends, however it ends.
class Running {
 public:
  explicit Running(pid_t pid) : pid_(pid) {}
  ~Running() { bench::Stop(pid_); }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

void Sleep(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

// The launcher started and in its hidden ready state; its window.
xcb_window_t StartHidden(XSession& x, const Args& argv, pid_t& pid, double* startupMs = nullptr) {
  const size_t mark = x.Mark();
  const auto start = Clock::now();
  pid = bench::Spawn(argv);
  const auto mapped = x.WaitFor(XSession::kMap, 0, mark, kStartMs);
  Check(mapped.has_value(), "the launcher never showed its window");
  const auto hidden = x.WaitFor(XSession::kUnmap, mapped->window, mark, kStartMs);
  Check(hidden.has_value(), "the launcher never reached its hidden ready state");
  if (startupMs) *startupMs = bench::MsBetween(start, hidden->at);
  return mapped->window;
}

// The launcher window called up by the hot key and drawn; the drawing.
XSession::Drawing ShowLauncher(XSession& x, xcb_window_t window) {
  const size_t mark = x.Mark();
  const auto pressed = x.Press(kHotKey);
  Check(x.WaitFor(XSession::kMap, window, mark, kShowMs).has_value(), "the hot key did not show the launcher");
  return x.WaitDrawn(mark, pressed, window);
}

void HideLauncher(XSession& x, xcb_window_t window) {
  const size_t mark = x.Mark();
  x.Press({XK_Escape});
  Check(x.WaitFor(XSession::kUnmap, window, mark, kShowMs).has_value(), "Escape did not hide the launcher");
}

// Types text into whatever has the keyboard and waits until it is drawn.
void TypeAndSettle(XSession& x, const std::string& text) {
  const size_t mark = x.Mark();
  const auto start = Clock::now();
  x.Type(text);
  x.WaitDrawn(mark, start);
}

// Waits for a program just started to draw; the drawing, timed from start.
XSession::Drawing WaitStartDrawn(XSession& x, size_t mark, Clock::time_point start, const Args& argv, pid_t pid) {
  const XSession::Drawing drawn = x.WaitDrawn(mark, start, 0, 250, kStartMs, pid);
  if (drawn.ms >= 0) return drawn;
  if (const auto status = bench::Ended(pid))
    throw std::runtime_error(argv[0] + " ended with status " + std::to_string(*status) + " before it drew");
  throw std::runtime_error(argv[0] + " drew nothing within its limit");
}

// A program (rofi) started and drawn, stopped when dropped.
std::unique_ptr<Running> StartDrawn(XSession& x, const Args& argv, const char* stdinPath = nullptr) {
  const size_t mark = x.Mark();
  auto program = std::make_unique<Running>(bench::Spawn(argv, stdinPath));
  WaitStartDrawn(x, mark, Clock::now(), argv, program->pid());
  return program;
}

// Splits "a b -- c d" into its two commands.
std::pair<Args, Args> TwoCommands(const Args& args) {
  const auto split = std::find(args.begin(), args.end(), "--");
  Check(split != args.begin() && split != args.end() && split + 1 != args.end(), "two commands, split by --");
  return {Args(args.begin(), split), Args(split + 1, args.end())};
}

int Ready(const Args& argv) {
  XSession x;
  pid_t pid = 0;
  double ms = 0;
  StartHidden(x, argv, pid, &ms);
  x.Drain(500);  // memory once start-up has settled
  std::printf("ms %.3f\n", ms);
  bench::PrintMemory(bench::MemoryOf(pid));
  bench::Stop(pid);
  return 0;
}

int Exit(const Args& argv) {
  const auto start = Clock::now();
  const int status = bench::Wait(bench::Spawn(argv));
  Check(status == 0, argv[0] + " ended with status " + std::to_string(status));
  std::printf("ms %.3f\n", bench::MsBetween(start, Clock::now()));
  return 0;
}

int Drawn(const Args& argv) {
  XSession x;
  const size_t mark = x.Mark();
  const auto start = Clock::now();
  const Running program(bench::Spawn(argv));
  std::printf("ms %.3f\n", WaitStartDrawn(x, mark, start, argv, program.pid()).ms);
  bench::PrintMemory(bench::MemoryOf(program.pid()));
  return 0;
}

// One side of a figure, ours or the yardstick's: the names of the figures it
// gives, and one turn of it with the launcher started and hidden.
using Turn = std::function<void(XSession&, xcb_window_t launcher, Samples&)>;
struct Side {
  std::vector<std::string> names;
  Turn turn;
};

// The launcher started and hidden, then `runs` turns of each side in turn; a
// side that fails is not run again, and its figures are printed as failed.
int InTurns(int runs, const Args& launcherArgv, const std::vector<Side>& sides) {
  XSession x;
  pid_t launcher = 0;
  const xcb_window_t window = StartHidden(x, launcherArgv, launcher);
  Samples samples;
  std::vector<bool> failed(sides.size());
  for (int i = 0; i < runs; ++i) {
    for (size_t s = 0; s < sides.size(); ++s) {
      if (failed[s]) continue;
      try {
        sides[s].turn(x, window, samples);
      } catch (const std::exception& e) {
        failed[s] = true;
        samples.Fail(sides[s].names, e.what());
      }
    }
  }
  bench::StopAll();
  samples.Print();
  return 0;
}

int HotKey(int runs, const Args& args) {
  const auto [launcherArgv, floorArgv] = TwoCommands(args);
  std::unique_ptr<Running> floor;
  const Side ours{{"ours_ms", "rectangles"}, [](XSession& x, xcb_window_t window, Samples& samples) {
                    const XSession::Drawing drawn = ShowLauncher(x, window);
                    Check(drawn.ms >= 0, "the launcher window was not drawn");
                    samples.Add("ours_ms", drawn.ms);
                    samples.Add("rectangles", drawn.rectangles);
                    HideLauncher(x, window);
                  }};
  const Side theirs{{"floor_ms"}, [&](XSession& x, xcb_window_t, Samples& samples) {
                      if (!floor) {
                        floor = std::make_unique<Running>(bench::Spawn(floorArgv));
                        x.Drain(300);  // the floor client holds its key
                      }
                      size_t mark = x.Mark();
                      const auto pressed = x.Press(kFloorKey);
                      const auto mapped = x.WaitFor(XSession::kMap, 0, mark, kShowMs);
                      Check(mapped.has_value(), "the floor client did not show its window");
                      const XSession::Drawing drawn = x.WaitDrawn(mark, pressed, mapped->window);
                      Check(drawn.ms >= 0, "the floor window was not drawn");
                      samples.Add("floor_ms", drawn.ms);
                      mark = x.Mark();
                      x.Press(kFloorKey);
                      Check(x.WaitFor(XSession::kUnmap, mapped->window, mark, kShowMs).has_value(),
                            "the floor window stayed");
                    }};
  return InTurns(runs, launcherArgv, {ours, theirs});
}

int Matches(int runs, const std::string& text, const std::string& names, const Args& args) {
  const auto [launcherArgv, rofiArgv] = TwoCommands(args);
  const Side ours{{"ours_ms", "rectangles"}, [&](XSession& x, xcb_window_t window, Samples& samples) {
                    ShowLauncher(x, window);
                    TypeAndSettle(x, text);
                    const size_t mark = x.Mark();
                    const auto pressed = x.Press({XK_Return});
                    const XSession::Drawing drawn = x.WaitDrawn(mark, pressed, window);
                    Check(drawn.ms >= 0, "Return drew no matches");
                    samples.Add("ours_ms", drawn.ms);
                    samples.Add("rectangles", drawn.rectangles);
                    HideLauncher(x, window);
                  }};
  const Side theirs{{"rofi_ms"}, [&](XSession& x, xcb_window_t, Samples& samples) {
                      const auto rofi = StartDrawn(x, rofiArgv, names.c_str());
                      TypeAndSettle(x, text.substr(0, text.size() - 1));
                      const size_t mark = x.Mark();
                      const auto pressed = x.Press({static_cast<xcb_keysym_t>(text.back())});
                      const XSession::Drawing drawn = x.WaitDrawn(mark, pressed);
                      Check(drawn.ms >= 0, "rofi did not redraw");
                      samples.Add("rofi_ms", drawn.ms);
                    }};
  return InTurns(runs, launcherArgv, {ours, theirs});
}

// Presses Return and waits for the stopwatch program's note; milliseconds
// from the press to the program's first instruction.
double ReturnToStarted(XSession& x, const std::string& file) {
  std::filesystem::remove(file);
  const auto pressed = x.Press({XK_Return});
  const auto deadline = pressed + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double, std::milli>(kLaunchMs * bench::LoadFactor()));
  while (!std::filesystem::exists(file)) {
    Check(Clock::now() < deadline, "the launched program never ran");
    Sleep(0.1);
  }
  long long started = 0;
  std::ifstream(file) >> started;
  return (static_cast<double>(started) - static_cast<double>(std::chrono::nanoseconds(pressed.time_since_epoch()).count())) / 1e6;
}

int Launch(int runs, const std::string& text, const std::string& file, const Args& args) {
  const auto [launcherArgv, rofiArgv] = TwoCommands(args);
  const Side ours{{"ours_ms"}, [&](XSession& x, xcb_window_t window, Samples& samples) {
                    ShowLauncher(x, window);
                    TypeAndSettle(x, text);
                    const size_t mark = x.Mark();
                    samples.Add("ours_ms", ReturnToStarted(x, file));
                    // The launch overlay shows for three seconds; the next run starts once it has gone.
                    const auto overlay = x.WaitFor(XSession::kMap, 0, mark, kShowMs);
                    Check(overlay.has_value(), "no launch overlay");
                    Check(x.WaitFor(XSession::kUnmap, overlay->window, mark, 2 * kShowMs).has_value(),
                          "the overlay stayed");
                  }};
  const Side theirs{{"rofi_ms"}, [&](XSession& x, xcb_window_t, Samples& samples) {
                      const auto rofi = StartDrawn(x, rofiArgv);
                      TypeAndSettle(x, text);
                      samples.Add("rofi_ms", ReturnToStarted(x, file));
                    }};
  return InTurns(runs, launcherArgv, {ours, theirs});
}

int Second(int runs, const Args& args) {
  const auto [launcherArgv, floorArgv] = TwoCommands(args);
  const Side ours{{"ours_ms"}, [&](XSession& x, xcb_window_t window, Samples& samples) {
                    const size_t mark = x.Mark();
                    const auto start = Clock::now();
                    const Running second(bench::Spawn(launcherArgv));
                    const auto shown = x.WaitFor(XSession::kMap, window, mark, kHandOverMs);
                    Check(shown.has_value(), "a second start did not show the running launcher");
                    samples.Add("ours_ms", bench::MsBetween(start, shown->at));
                    HideLauncher(x, window);
                  }};
  const Side theirs{{"floor_ms"}, [&](XSession& x, xcb_window_t, Samples& samples) {
                      const size_t mark = x.Mark();
                      const auto start = Clock::now();
                      const Running floor(bench::Spawn({floorArgv[0], "--shown"}));
                      const auto mapped = x.WaitFor(XSession::kMap, 0, mark, kShowMs);
                      Check(mapped.has_value(), "the floor client did not show its window");
                      samples.Add("floor_ms", bench::MsBetween(start, mapped->at));
                    }};
  return InTurns(runs, launcherArgv, {ours, theirs});
}

int Usage() {
  std::fprintf(stderr,
               "usage: xwatch ready|exit|drawn <program...>\n"
               "       xwatch hotkey <runs> <launcher...> -- <floor...>\n"
               "       xwatch matches <runs> <text> <names> <launcher...> -- <rofi...>\n"
               "       xwatch launch <runs> <text> <stopwatch file> <launcher...> -- <rofi...>\n"
               "       xwatch second <runs> <launcher...> -- <floor...>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args(argv + 1, argv + argc);
  if (args.size() < 2) return Usage();
  const std::string& mode = args[0];
  const Args rest(args.begin() + 1, args.end());
  try {
    if (mode == "ready") return Ready(rest);
    if (mode == "exit") return Exit(rest);
    if (mode == "drawn") return Drawn(rest);
    const int runs = std::stoi(rest[0]);
    const Args after(rest.begin() + 1, rest.end());
    if (mode == "hotkey") return HotKey(runs, after);
    if (mode == "second") return Second(runs, after);
    if (mode == "matches" && after.size() > 2) return Matches(runs, after[0], after[1], Args(after.begin() + 2, after.end()));
    if (mode == "launch" && after.size() > 2) return Launch(runs, after[0], after[1], Args(after.begin() + 2, after.end()));
  } catch (const std::exception& e) {
    std::printf("error %s\n", e.what());
    std::fprintf(stderr, "xwatch %s: %s\n", mode.c_str(), e.what());
    bench::StopAll();
    return 1;
  }
  return Usage();
}
