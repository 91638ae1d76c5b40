// The program a launch benchmark starts: the first thing it does is write the
// monotonic clock, in nanoseconds, to the file named by STOPWATCH_FILE, so
// that a key press can be timed to the moment a launched program runs.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* file = std::getenv("STOPWATCH_FILE");
  if (!file) return 2;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
  // Written under another name and moved into place, so a reader never sees half a line.
  char partial[4096];
  std::snprintf(partial, sizeof partial, "%s.part", file);
  const int fd = open(partial, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 1;
  const bool written = write(fd, text, static_cast<size_t>(length)) == length;
  close(fd);
  return written && rename(partial, file) == 0 ? 0 : 1;
}
