// The running copy's side of a later start: it waits for the end of
// start-up, then shows the launcher window as the hot key does (every
// activation step), and is held back, as keys are, while a wait holds user
// input. The start is answered once the window is shown, not before; a
// start of another user is turned away. At the descriptor limit the program
// waits for descriptors without spinning and still answers every start.
// Later starts run on threads of this test, in processes of their own, or in
// a process of another user.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/thread.h"
#include "platform/start/start.h"
#include "tests/unit/launcher_support.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The program with a hook at the end of its start-up; each later start is
// looked at as soon as the launcher window is active, and the last one
// awaited ends the run.
class Program : public testsupport::TestVantorek {
 public:
  std::function<void()> afterStartUp;
  std::function<void()> atReopen;
  int reopened = 0;
  int reopensAwaited = 1;

 protected:
  void Event_Open() override {
    Vantorek::Event_Open();
    afterStartUp();
  }
  void Event_Reopen() override {
    ++reopened;
    // A hidden window has lost the keyboard on a real window system; Qt's
    // offscreen platform still counts it active and would not activate it.
    QApplication::setActiveWindow(nullptr);
    Vantorek::Event_Reopen();
    testsupport::WaitActive(wMain()->Widget());
    atReopen();
    if (reopened == reopensAwaited) Quit();
  }
};

// A later start on a thread of its own; `answered` once it has ended.
class LaterStart {
 public:
  explicit LaterStart(const SystemFolders& system) : thread_([this, system] {
      claim_ = ClaimStart(system);
      answered = true;
    }) {}
  ~LaterStart() { End(); }
  LaterStart(const LaterStart&) = delete;
  LaterStart& operator=(const LaterStart&) = delete;
  StartClaim::Outcome Outcome() {
    End();
    return claim_.outcome;
  }
  std::atomic<bool> answered = false;

 private:
  void End() {
    if (thread_.joinable()) thread_.join();
  }
  StartClaim claim_;
  std::thread thread_;
};

// Later starts that come while the program has that many descriptors left,
// holding input or not.
struct AtTheLimit {
  int starts;
  int descriptorsLeft;
  bool holdingInput;
};

class LaterStartTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    testsupport::QuietOffscreen();
    fs::create_directories(Home() + "/Applications/Mail.app");
    fs::create_directories(Runtime());
    fs::permissions(Runtime(), fs::perms::owner_all);
    ASSERT_EQ(::pipe(report_), 0);
    app_.reset();
    program_ = new Program;
    app_.reset(program_);
    const StartClaim claim = ClaimStart(System());
    ASSERT_GE(claim.laterStarts, 0);
    laterStarts_ = claim.laterStarts;
    program_->ListenForLaterStarts(claim.laterStarts);
  }

  void TearDown() override {
    for (const int end : report_) ::close(end);
    testsupport::DeleteLeftovers();
    VantorekTest::TearDown();
  }

  // The system's folders of the test: a runtime folder of this user's is
  // where the copies meet.
  SystemFolders System() const { return {Home() + "/run-user", Home() + "/tmp"}; }
  std::string Runtime() const { return System().runtime + "/" + std::to_string(::geteuid()); }

  // Runs the program; a run that no later start ends gives up after a while.
  int Run() {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [this] { program_->Quit(2); });
    giveUp.start(10000);
    return program_->Run();
  }

  // Until a start waits on the program's socket.
  bool StartWaits() const {
    pollfd wait{laterStarts_, POLLIN, 0};
    return ::poll(&wait, 1, 5000) == 1;
  }

  // Later starts in processes of their own, each of which writes 'H' to
  // the report once it has handed over.
  void StartInProcesses(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t start = ::fork();
      if (start == 0) {
        const char outcome = ClaimStart(System()).outcome == StartClaim::Outcome::HandedOver ? 'H' : '-';
        ::_exit(::write(report_[1], &outcome, 1) == 1 ? 0 : 1);
      }
      starts_.push_back(start);
    }
  }

  // What the starts in processes of their own wrote, once they have ended.
  std::string Outcomes() {
    std::string outcomes;
    for (const pid_t start : starts_) ::waitpid(start, nullptr, 0);
    pollfd wait{report_[0], POLLIN, 0};
    for (char outcome; ::poll(&wait, 1, 0) == 1 && ::read(report_[0], &outcome, 1) == 1;) outcomes += outcome;
    return outcomes;
  }

  void ComeAtTheDescriptorLimit(const AtTheLimit& c);

  Program* program_ = nullptr;
  int laterStarts_ = -1;
  int report_[2] = {-1, -1};
  std::vector<pid_t> starts_;
};

// While one lives, this process can open only `free` more descriptors.
class DescriptorsLeft {
 public:
  explicit DescriptorsLeft(int free) {
    ::getrlimit(RLIMIT_NOFILE, &before_);
    // The limit is the lowest descriptor that may not be opened: the first
    // unused one beyond the `free` left.
    int limit = 0;
    for (int unused = 0;; ++limit)
      if (::fcntl(limit, F_GETFD) < 0 && errno == EBADF && unused++ == free) break;
    const rlimit lowered{static_cast<rlim_t>(limit), before_.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorsLeft() { ::setrlimit(RLIMIT_NOFILE, &before_); }
  DescriptorsLeft(const DescriptorsLeft&) = delete;
  DescriptorsLeft& operator=(const DescriptorsLeft&) = delete;

 private:
  rlimit before_{};
};

// The processor time the calling thread has used.
std::chrono::microseconds ThreadTime() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TEST_F(LaterStartTest, AStartDuringStartUpShowsTheLauncherWindowOnceStartUpIsOver) {
  std::unique_ptr<LaterStart> later;
  bool waitedDuringStartUp = false;
  bool hiddenAfterStartUp = false;
  program_->afterStartUp = [&] {
    hiddenAfterStartUp = !wMain()->Visible();
    // What an earlier search left behind.
    wMain()->edtSearch()->SetText("mai");
    wMain()->rrApps()->SetVisible(true);
    later = std::make_unique<LaterStart>(System());
    waitedDuringStartUp = StartWaits();
  };
  bool answeredBeforeShown = true;
  program_->atReopen = [&] {
    const auto w = wMain();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(QApplication::activeWindow(), w->Widget());
    EXPECT_EQ(w->edtSearch()->Text(), "");
    EXPECT_TRUE(w->edtSearch()->HasFocus());
    EXPECT_FALSE(w->rrApps()->Visible());
    answeredBeforeShown = later->answered;
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(waitedDuringStartUp);
  EXPECT_FALSE(answeredBeforeShown);
  EXPECT_EQ(later->Outcome(), StartClaim::Outcome::HandedOver);
  EXPECT_TRUE(hiddenAfterStartUp);
  EXPECT_EQ(program_->reopened, 1);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LaterStartTest, AStartDuringAWaitThatHoldsInputShowsTheWindowAndIsAnsweredAfterIt) {
  std::atomic<bool> holding = false;
  std::unique_ptr<LaterStart> later;
  bool answeredDuringTheWait = true;
  program_->afterStartUp = [&] {
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        later = std::make_unique<LaterStart>(System());
        ASSERT_TRUE(StartWaits());
      });
      holding = true;
      detail::WaitHoldingInput(1000);
      answeredDuringTheWait = later && later->answered;
      holding = false;
    });
  };
  bool shownDuringTheWait = true;
  program_->atReopen = [&] { shownDuringTheWait = holding; };
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->Outcome(), StartClaim::Outcome::HandedOver);
  EXPECT_FALSE(answeredDuringTheWait);
  EXPECT_FALSE(shownDuringTheWait);
  EXPECT_EQ(program_->reopened, 1);
}

// The socket made reachable for the test, as a umask or a folder others may
// enter once made it: the running copy itself still turns the stranger away,
// closing the connection unanswered, and shows nothing.
TEST_F(LaterStartTest, AStartOfAnotherUserIsTurnedAwayUnanswered) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user (setresuid) takes root";
  constexpr uid_t kStranger = 64012;
  std::string socket;
  for (const fs::directory_entry& entry : fs::directory_iterator(Runtime()))
    if (entry.is_socket()) socket = entry.path();
  for (const std::string& path : {Home(), Runtime(), socket}) fs::permissions(path, fs::perms::all);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket.copy(address.sun_path, sizeof address.sun_path - 1);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t stranger = -1;
  char verdict = 0;
  bool shown = true;
  QSocketNotifier verdictComes(report[0], QSocketNotifier::Read);
  QObject::connect(&verdictComes, &QSocketNotifier::activated, [&] {
    if (::read(report[0], &verdict, 1) != 1) return;
    shown = wMain()->Visible();
    program_->Quit();
  });
  program_->afterStartUp = [&] {
    stranger = ::fork();
    if (stranger == 0) {
      const int start = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (::setresgid(kStranger, kStranger, kStranger) != 0 || ::setresuid(kStranger, kStranger, kStranger) != 0 ||
          ::connect(start, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        ::_exit(1);
      pollfd wait{start, POLLIN, 0};
      char answer = 0;
      const char seen = ::poll(&wait, 1, 5000) == 1 && ::read(start, &answer, 1) == 1 ? 'A' : 'C';
      ::_exit(::write(report[1], &seen, 1) == 1 ? 0 : 1);
    }
  };
  program_->atReopen = [] {};
  EXPECT_EQ(Run(), 0);
  int status = -1;
  ASSERT_EQ(::waitpid(stranger, &status, 0), stranger);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(verdict, 'C');  // closed, unanswered
  EXPECT_EQ(program_->reopened, 0);
  EXPECT_FALSE(shown);
  ::close(report[0]);
  ::close(report[1]);
}


// Later starts come while the program has hardly a descriptor left: it takes
// what it can and then no more, without trying its socket again and again
// (its thread stays idle through a wait of 2 s), and answers every start once
// descriptors are free again.
void LaterStartTest::ComeAtTheDescriptorLimit(const AtTheLimit& c) {
  constexpr std::chrono::milliseconds kWait{2000};
  program_->reopensAwaited = c.starts;
  program_->atReopen = [] {};
  std::chrono::microseconds busy{};
  program_->afterStartUp = [&] {
    QTimer::singleShot(0, [&] {
      StartInProcesses(c.starts);
      ASSERT_TRUE(StartWaits());
      const DescriptorsLeft left(c.descriptorsLeft);
      const std::chrono::microseconds before = ThreadTime();
      if (c.holdingInput) {
        detail::WaitHoldingInput(static_cast<int>(kWait.count()));
      } else {
        QEventLoop loop;
        QTimer::singleShot(kWait, &loop, &QEventLoop::quit);
        loop.exec();
      }
      busy = ThreadTime() - before;
    });
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(program_->reopened, c.starts);
  EXPECT_EQ(Outcomes(), std::string(static_cast<size_t>(c.starts), 'H'));
  EXPECT_LT(busy, kWait / 10) << "busy for " << busy.count() << " µs of the wait";
}

// The starts it holds are answered after the wait, which frees their
// descriptors for the others.
TEST_F(LaterStartTest, StartsAtTheDescriptorLimitDuringAWaitAreAnsweredAfterItWithoutSpinning) {
  ComeAtTheDescriptorLimit({.starts = 6, .descriptorsLeft = 2, .holdingInput = true});
}

// With no start held, it looks again after a moment.
TEST_F(LaterStartTest, AStartWhileNoDescriptorIsLeftIsAnsweredOnceOneIsWithoutSpinning) {
  ComeAtTheDescriptorLimit({.starts = 2, .descriptorsLeft = 0, .holdingInput = false});
}

// More starts come during a wait that holds input than the program's queue
// takes: it holds no more of them unanswered than that (their connections
// are its descriptors), and the rest wait their turn; after the wait every
// start is answered.
TEST_F(LaterStartTest, StartsDuringAWaitAreHeldNoMoreThanTheQueueTakes) {
  constexpr int kStarts = 2 * kLaterStartsAtOnce + 4;
  program_->reopensAwaited = kStarts;
  program_->atReopen = [] {};
  const auto descriptors = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  std::ptrdiff_t held = 0;
  program_->afterStartUp = [&] {
    QTimer::singleShot(0, [&] {
      const std::ptrdiff_t before = descriptors();
      StartInProcesses(kStarts);
      ASSERT_TRUE(StartWaits());
      detail::WaitHoldingInput(1000);
      held = descriptors() - before;
    });
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_LE(held, kLaterStartsAtOnce);
  EXPECT_GT(held, 0);
  EXPECT_EQ(program_->reopened, kStarts);
  EXPECT_EQ(Outcomes(), std::string(kStarts, 'H'));
}

}  // namespace
