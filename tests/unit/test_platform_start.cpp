// Claiming a start: one running copy per settings folder, which later starts
// reach; a socket left by a killed copy stops nobody; starts at the same
// moment end with exactly one running copy. Other copies are forked
// processes of this test.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/start.h"
#include "tests/unit/support.h"

namespace fs = std::filesystem;

namespace {

using platform::ClaimStart;
using platform::StartClaim;

// Ends a claim the way a copy that quits does.
void Release(const StartClaim& claim) {
  if (claim.laterStarts >= 0) ::close(claim.laterStarts);
}

class StartTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    fs::create_directories(Runtime());
    fs::permissions(Runtime(), fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
  }

  void TearDown() override {
    KillCopies();
    unsetenv("XDG_RUNTIME_DIR");
    VantorekTest::TearDown();
  }

  std::string Runtime() const { return Home() + "/runtime"; }

  // A copy in a process of its own: it claims the start, writes 'F' (running
  // copy) or 'H' (handed over) to `report`, and then waits to be killed. With
  // a `go` pipe it first waits for the word.
  pid_t Copy(int report, int go = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
      char word;
      if (go >= 0 && ::read(go, &word, 1) < 0) ::_exit(1);
      const char role = ClaimStart().handedOver ? 'H' : 'F';
      if (::write(report, &role, 1) != 1) ::_exit(1);
      ::pause();
      ::_exit(0);
    }
    children_.push_back(child);
    return child;
  }

  void KillCopies() {
    for (const pid_t child : children_) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    children_.clear();
  }

  std::vector<pid_t> children_;
};

struct FolderCase {
  const char* what;
  std::string secondFolder;
  bool handedOver;
};

TEST_F(StartTest, ALaterStartForTheSameSettingsFolderReachesTheRunningCopy) {
  const FolderCase cases[] = {
      {"the same folder", ConfigDir(), true},
      {"the same folder with a trailing slash", ConfigDir() + "/", true},
      {"another folder", Home() + "/other", false},
  };
  for (const FolderCase& c : cases) {
    setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
    const StartClaim first = ClaimStart();
    ASSERT_FALSE(first.handedOver) << c.what;
    ASSERT_GE(first.laterStarts, 0) << c.what;

    setenv("XDG_CONFIG_HOME", c.secondFolder.c_str(), 1);
    const StartClaim second = ClaimStart();
    EXPECT_EQ(second.handedOver, c.handedOver) << c.what;
    EXPECT_EQ(second.laterStarts >= 0, !c.handedOver) << c.what;
    EXPECT_EQ(platform::AcceptLaterStart(first.laterStarts), c.handedOver) << c.what;
    EXPECT_FALSE(platform::AcceptLaterStart(first.laterStarts)) << c.what;
    Release(first);
    Release(second);
  }
}

TEST_F(StartTest, WithoutARuntimeFolderTheCopiesMeetInTheSettingsFolderMadeForThem) {
  unsetenv("XDG_RUNTIME_DIR");
  ASSERT_FALSE(fs::exists(ConfigDir()));
  const StartClaim first = ClaimStart();
  ASSERT_GE(first.laterStarts, 0);
  EXPECT_TRUE(ClaimStart().handedOver);
  EXPECT_TRUE(platform::AcceptLaterStart(first.laterStarts));
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(ConfigDir())) made.push_back(entry.path().extension());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{".lock", ".socket"}));
  Release(first);
}

TEST_F(StartTest, AStartAfterTheRunningCopyWasKilledBecomesTheRunningCopy) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t killed = Copy(report[1]);
  char role = 0;
  ASSERT_EQ(::read(report[0], &role, 1), 1);
  ASSERT_EQ(role, 'F');
  ASSERT_TRUE(ClaimStart().handedOver);  // it runs: the start goes to it
  ASSERT_EQ(children_, std::vector<pid_t>{killed});
  KillCopies();

  const StartClaim next = ClaimStart();
  EXPECT_FALSE(next.handedOver);
  ASSERT_GE(next.laterStarts, 0);
  EXPECT_TRUE(ClaimStart().handedOver);
  EXPECT_TRUE(platform::AcceptLaterStart(next.laterStarts));
  Release(next);
  ::close(report[0]);
  ::close(report[1]);
}

// The window in which two starts could both find no running copy is short:
// rounds of many copies let a fault there show.
TEST_F(StartTest, StartsAtTheSameMomentEndWithExactlyOneRunningCopy) {
  constexpr int kRounds = 20;
  constexpr int kCopies = 16;
  for (int round = 0; round < kRounds; ++round) {
    setenv("XDG_CONFIG_HOME", (Home() + "/settings-" + std::to_string(round)).c_str(), 1);
    int report[2], go[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(go), 0);
    for (int i = 0; i < kCopies; ++i) Copy(report[1], go[0]);
    const std::string word(kCopies, 'g');  // one write: every copy reads its letter at once
    ASSERT_EQ(::write(go[1], word.data(), word.size()), kCopies);
    std::string roles;
    for (int i = 0; i < kCopies; ++i) {
      char role = 0;
      ASSERT_EQ(::read(report[0], &role, 1), 1);
      roles += role;
    }
    EXPECT_EQ(std::count(roles.begin(), roles.end(), 'F'), 1) << "round " << round << ": " << roles;
    EXPECT_EQ(std::count(roles.begin(), roles.end(), 'H'), kCopies - 1) << "round " << round << ": " << roles;
    KillCopies();
    for (const int fd : {go[0], go[1], report[0], report[1]}) ::close(fd);
  }
}

}  // namespace
