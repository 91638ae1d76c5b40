// The running copy's side of a later start: it waits for the end of
// start-up, then shows the launcher window as the hot key does (every
// activation step), and is held back, as keys are, while a wait holds user
// input. The start is answered once the window is shown, not before; a
// start of another user is turned away. Later starts run on threads of
// this test, or in a process of another user.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/thread.h"
#include "platform/start/start.h"
#include "tests/unit/launcher_support.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The program with a hook at the end of its start-up; each later start is
// looked at as soon as the launcher window is active, and ends the run.
class Program : public testsupport::TestVantorek {
 public:
  std::function<void()> afterStartUp;
  std::function<void()> atReopen;
  int reopened = 0;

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
    Quit();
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

class LaterStartTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    testsupport::QuietOffscreen();
    fs::create_directories(Home() + "/Applications/Mail.app");
    fs::create_directories(Runtime());
    fs::permissions(Runtime(), fs::perms::owner_all);
    app_.reset();
    program_ = new Program;
    app_.reset(program_);
    const StartClaim claim = ClaimStart(System());
    ASSERT_GE(claim.laterStarts, 0);
    laterStarts_ = claim.laterStarts;
    program_->ListenForLaterStarts(claim.laterStarts);
  }

  void TearDown() override {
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

  Program* program_ = nullptr;
  int laterStarts_ = -1;
};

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

}  // namespace
