#pragma once
// Cooperative threads. A thread's Run makes it ready; its Event_Run then runs
// on the main thread at the next yield or turn of the event loop, highest
// priority first. Qt widgets are only ever touched on the main thread.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Thread : public std::enable_shared_from_this<Thread> {
 public:
  virtual ~Thread() = default;
  int32_t Priority = 5;
  void Run();

 protected:
  virtual void Event_Run() = 0;

 private:
  friend void RunReadyThreads();
};

namespace detail {
extern bool g_threadsReady;

// Waits that long in a nested loop where windows paint and timers fire while
// user input is held back until the wait is over.
void WaitHoldingInput(int milliseconds);
// What the user does by other ways than keys and the mouse (starting the
// program again) is held back the same way: the action runs now, or, during
// such a wait, from the event loop once the last wait is over.
void WhenInputFree(std::function<void()> action);
}  // namespace detail

void RunReadyThreads();

// The framework's cooperative yield: cheap when no thread is ready.
inline void YieldToThreads() {
  if (detail::g_threadsReady) RunReadyThreads();
}

// The kit's blocking delay: ready threads run first, then the main thread
// waits (see Delay).
void DelayMBS(double seconds);

// How the main thread waits out a delay. The platform's own waits that long
// in a nested loop where windows paint and timers fire while user input is
// held back until the wait is over; without an application object, or for
// less than a millisecond, it returns at once.
class Delay {
 public:
  virtual ~Delay() = default;
  virtual void Wait(double seconds) = 0;
  static Delay& Own();
};

}  // namespace platform
