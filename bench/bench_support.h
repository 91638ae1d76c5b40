#pragma once
// Small helpers the whole-run benchmarks share: a temporary HOME, wall-clock
// medians, and running an outside command for comparison.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

inline std::string MakeHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantorek-bench-XXXXXX").string();
  std::string home = mkdtemp(pattern.data());
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  std::filesystem::create_directories(home + "/.config");
  return home;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double TimeMs(const std::function<void()>& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Median wall times in milliseconds of ours and theirs over runs runs each,
// taken in turns so that a busy moment of the machine falls on both.
inline std::pair<double, double> AlternatingMedians(int runs, const std::function<void()>& ours,
                                                    const std::function<void()>& theirs) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    a.push_back(TimeMs(ours));
    b.push_back(TimeMs(theirs));
  }
  return {Median(a), Median(b)};
}

// Runs a command (no shell) with its output thrown away; its exit status.
inline int RunQuietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /*O_WRONLY*/, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

inline void PrintRatio(const char* what, double ours, const char* versus, double theirs) {
  std::printf("%-40s %9.3f ms  vs %-32s %9.3f ms  ratio %.2f\n", what, ours, versus, theirs, ours / theirs);
  std::fflush(stdout);
}

}  // namespace bench
