#include "platform/core/thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/dispatch.h"
#include "platform/core/service.h"

namespace platform {

namespace detail {
bool g_threadsReady = false;
}

namespace {
std::vector<std::shared_ptr<Thread>>& ReadyQueue() {
  static std::vector<std::shared_ptr<Thread>> queue;
  return queue;
}
int g_inputHolds = 0;
std::vector<std::function<void()>> g_heldActions;

class HeldInputDelay final : public Delay {
 public:
  void Wait(double seconds) override {
    const int ms = static_cast<int>(seconds * 1000.0);
    if (!QCoreApplication::instance() || ms <= 0) return;
    detail::WaitHoldingInput(ms);
  }
};
}  // namespace

void Thread::Run() {
  ReadyQueue().push_back(shared_from_this());
  detail::g_threadsReady = true;
  // The event loop gives ready threads their turn when nobody yields.
  if (QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), [] { YieldToThreads(); });
}

void RunReadyThreads() {
  auto& queue = ReadyQueue();
  while (!queue.empty()) {
    auto best = std::max_element(queue.begin(), queue.end(),
                                 [](const auto& a, const auto& b) { return a->Priority < b->Priority; });
    std::shared_ptr<Thread> thread = *best;
    queue.erase(best);
    detail::g_threadsReady = !queue.empty();
    Dispatch("thread", [&] { thread->Event_Run(); });
  }
  detail::g_threadsReady = false;
}

void DelayMBS(double seconds) {
  YieldToThreads();
  Service<Delay>::Get().Wait(seconds);
}

Delay& Delay::Own() {
  static HeldInputDelay own;
  return own;
}

namespace detail {

void WaitHoldingInput(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  ++g_inputHolds;
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (--g_inputHolds > 0) return;
  // After the wait's caller has finished, as held keys reach the program.
  for (std::function<void()>& action : std::exchange(g_heldActions, {}))
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(action));
}

void WhenInputFree(std::function<void()> action) {
  if (g_inputHolds > 0) {
    g_heldActions.push_back(std::move(action));
  } else {
    action();
  }
}

}  // namespace detail

}  // namespace platform
