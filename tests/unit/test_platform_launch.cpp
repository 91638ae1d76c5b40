// Starting a bundle: its program runs detached, in the bundle's folder and a
// session of its own, under the exact bytes of its path, whatever they are,
// as from a login shell whatever the launcher was started with, and leaves no
// zombie behind when it ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/core/folderitem.h"
#include "tests/unit/support.h"

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

class Launch : public testsupport::VantorekTest {
 protected:
  // A bundle whose program writes what the command gives (by default the
  // folder it runs in) to the marker file beside it.
  std::string MakeBundle(const std::string& name, const std::string& command = "pwd") {
    const std::string bundle = Home() + "/Applications/" + name + ".app";
    std::filesystem::create_directories(bundle + "/Contents/MacOS");
    const std::string program = bundle + "/Contents/MacOS/" + name;
    WriteFile(program, "#!/bin/sh\n" + command + " > \"$0.ran.tmp\" && mv \"$0.ran.tmp\" \"$0.ran\"\n");
    ::chmod(program.c_str(), 0755);
    return bundle;
  }
  static bool WaitFor(const std::string& path) {
    for (int i = 0; i < 100 && !FileExists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return FileExists(path);
  }
};

TEST_F(Launch, RunsTheBundleProgramInItsFolder) {
  for (const std::string name : {"Plain", "It's \"Quoted\"", "Line\nBreak", "Bad\xff\xfeZulu"}) {
    const std::string bundle = MakeBundle(name);
    EXPECT_TRUE(platform::GetFolderItem(bundle, 0)->Launch(true)) << name;
    const std::string ran = bundle + "/Contents/MacOS/" + name + ".ran";
    ASSERT_TRUE(WaitFor(ran)) << name;
    EXPECT_EQ(ReadFile(ran), bundle + "\n") << name;
  }
}

TEST_F(Launch, RunsInASessionOfItsOwnAndLeavesNoZombie) {
  // The program's own id and its session's, from its entry in /proc.
  const std::string bundle = MakeBundle("Session", "echo $$ $(cut -d' ' -f6 /proc/$$/stat)");
  ASSERT_TRUE(platform::GetFolderItem(bundle, 0)->Launch(true));
  const std::string ran = bundle + "/Contents/MacOS/Session.ran";
  ASSERT_TRUE(WaitFor(ran));
  pid_t pid = 0, session = 0;
  std::istringstream(ReadFile(ran)) >> pid >> session;
  ASSERT_GT(pid, 0);
  EXPECT_NE(session, ::getsid(0));
  // Ended, it is gone from the process table: reaped, not left a zombie.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }, 10000));
}

// Started from a desktop's start-up script (`vantorek &` leaves SIGINT and
// SIGQUIT ignored, nohup SIGHUP) with a descriptor left open for it, the
// launcher passes none of that on: Ctrl+C still stops what it launched.
TEST_F(Launch, TheProgramStartsWithDefaultSignalsAndOnlyTheStandardDescriptors) {
  struct sigaction ignore {}, saved[3];
  ignore.sa_handler = SIG_IGN;
  const int ignored[] = {SIGINT, SIGQUIT, SIGHUP};
  for (int i = 0; i < 3; ++i) ::sigaction(ignored[i], &ignore, &saved[i]);
  sigset_t blocked, savedMask;
  ::sigemptyset(&blocked);
  ::sigaddset(&blocked, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &savedMask);
  const int inherited = ::open("/dev/null", O_RDONLY);  // no close-on-exec, as a parent may leave one

  const std::string bundle = Home() + "/Applications/Recorder.app";
  std::filesystem::create_directories(bundle + "/Contents/MacOS");
  std::filesystem::copy_file(RECORD_START, bundle + "/Contents/MacOS/Recorder");
  const bool started = platform::GetFolderItem(bundle, 0)->Launch(true);

  ::close(inherited);
  ::pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
  for (int i = 0; i < 3; ++i) ::sigaction(ignored[i], &saved[i], nullptr);
  ASSERT_TRUE(started);
  const std::string ran = bundle + "/Contents/MacOS/Recorder.ran";
  ASSERT_TRUE(WaitFor(ran));
  // The C library's posix_spawn ignores, in whatever it starts, the signals
  // it reserves for itself below SIGRTMIN, which no program of its gets to
  // use; none of a program's own is ignored.
  uint64_t reserved = 0;
  for (int sig = 32; sig < SIGRTMIN; ++sig) reserved |= uint64_t{1} << (sig - 1);
  char expected[80];
  std::snprintf(expected, sizeof expected, "ignored %016llx\nblocked %016llx\nopen 0 1 2\n",
                static_cast<unsigned long long>(reserved), 0ull);
  EXPECT_EQ(ReadFile(ran), expected);
}

TEST_F(Launch, AProgramThatCannotRunIsNotReportedAsStarted) {
  const std::string bundle = MakeBundle("Broken");
  WriteFile(bundle + "/Contents/MacOS/Broken", "#!/nowhere/sh\n");
  EXPECT_FALSE(platform::GetFolderItem(bundle, 0)->Launch(true));
}

}  // namespace
