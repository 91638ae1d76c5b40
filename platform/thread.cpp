#include "platform/thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/dispatch.h"

namespace platform {

namespace detail {
bool g_threadsReady = false;
}

namespace {
std::vector<std::shared_ptr<Thread>>& ReadyQueue() {
  static std::vector<std::shared_ptr<Thread>> queue;
  return queue;
}
double g_delayScale = 1.0;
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
  const int ms = static_cast<int>(seconds * g_delayScale * 1000.0);
  if (!QCoreApplication::instance() || ms <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

namespace test {
void SetDelayScale(double scale) { g_delayScale = scale; }
}  // namespace test

}  // namespace platform
