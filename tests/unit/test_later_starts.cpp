// The running copy's side of a later start: it waits for the end of
// start-up, then shows the launcher window as the hot key does (every
// activation step), and is held back, as keys are, while a wait holds user
// input.
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/start.h"
#include "platform/thread.h"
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

class LaterStartTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    testsupport::QuietOffscreen();
    fs::create_directories(Home() + "/Applications/Mail.app");
    fs::create_directories(Home() + "/runtime");
    setenv("XDG_RUNTIME_DIR", (Home() + "/runtime").c_str(), 1);
    app_.reset();
    program_ = new Program;
    app_.reset(program_);
    const StartClaim claim = ClaimStart();
    ASSERT_GE(claim.laterStarts, 0);
    program_->ListenForLaterStarts(claim.laterStarts);
  }

  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    testsupport::DeleteLeftovers();
    VantorekTest::TearDown();
  }

  // Runs the program; a run that no later start ends gives up after a while.
  int Run() {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [this] { program_->Quit(2); });
    giveUp.start(10000);
    return program_->Run();
  }

  Program* program_ = nullptr;
};

TEST_F(LaterStartTest, AStartDuringStartUpShowsTheLauncherWindowOnceStartUpIsOver) {
  bool handedOver = false;
  bool hiddenAfterStartUp = false;
  program_->afterStartUp = [&] {
    hiddenAfterStartUp = !wMain()->Visible();
    // What an earlier search left behind.
    wMain()->edtSearch()->SetText("mai");
    wMain()->rrApps()->SetVisible(true);
    handedOver = ClaimStart().handedOver;
  };
  program_->atReopen = [&] {
    const auto w = wMain();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(QApplication::activeWindow(), w->Widget());
    EXPECT_EQ(w->edtSearch()->Text(), "");
    EXPECT_TRUE(w->edtSearch()->HasFocus());
    EXPECT_FALSE(w->rrApps()->Visible());
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(handedOver);
  EXPECT_TRUE(hiddenAfterStartUp);
  EXPECT_EQ(program_->reopened, 1);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LaterStartTest, AStartDuringAWaitThatHoldsInputShowsTheWindowAfterIt) {
  bool holding = false;
  bool startedDuringTheWait = false;
  program_->afterStartUp = [&] {
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] { startedDuringTheWait = holding && ClaimStart().handedOver; });
      holding = true;
      detail::WaitHoldingInput(1000);
      holding = false;
    });
  };
  bool shownDuringTheWait = true;
  program_->atReopen = [&] { shownDuringTheWait = holding; };
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(startedDuringTheWait);
  EXPECT_FALSE(shownDuringTheWait);
  EXPECT_EQ(program_->reopened, 1);
}

}  // namespace
