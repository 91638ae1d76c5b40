// Starting a bundle, a document and an address: a bundle's program runs
// detached, in the bundle's folder and a session of its own, under the exact
// bytes of its path, whatever they are; anything else goes to the desktop's
// opener, xdg-open, started the same way. Every start is as from a login
// shell whatever the launcher was started with, and leaves no zombie behind
// when it ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/folderitem.h"
#include "platform/widgets/application.h"
#include "tests/unit/support.h"

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

bool WaitFor(const std::string& path) {
  for (int i = 0; i < 100 && !FileExists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return FileExists(path);
}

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

// A start from a desktop's start-up script (`vantorek &` leaves SIGINT and
// SIGQUIT ignored, nohup SIGHUP), with another signal blocked and a
// descriptor left open for it, as a parent may leave one; put back as it was
// when it goes.
class StartedFromAScript {
 public:
  StartedFromAScript() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (size_t i = 0; i < std::size(kIgnored); ++i) ::sigaction(kIgnored[i], &ignore, &saved_[i]);
    sigset_t blocked;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &savedMask_);
    inherited_ = ::open("/dev/null", O_RDONLY);  // no close-on-exec
  }
  ~StartedFromAScript() {
    ::close(inherited_);
    ::pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
    for (size_t i = 0; i < std::size(kIgnored); ++i) ::sigaction(kIgnored[i], &saved_[i], nullptr);
  }
  StartedFromAScript(const StartedFromAScript&) = delete;
  StartedFromAScript& operator=(const StartedFromAScript&) = delete;

 private:
  static constexpr int kIgnored[] = {SIGINT, SIGQUIT, SIGHUP};
  struct sigaction saved_[std::size(kIgnored)] {};
  sigset_t savedMask_{};
  int inherited_ = -1;
};

// PATH names this folder alone while it lives, so that the desktop's opener
// is what the test puts there, or nothing.
class OnlyOnPath {
 public:
  explicit OnlyOnPath(const std::string& folder) {
    std::filesystem::create_directories(folder);
    if (const char* path = std::getenv("PATH")) saved_ = path;
    ::setenv("PATH", folder.c_str(), 1);
  }
  ~OnlyOnPath() { saved_ ? ::setenv("PATH", saved_->c_str(), 1) : ::unsetenv("PATH"); }
  OnlyOnPath(const OnlyOnPath&) = delete;
  OnlyOnPath& operator=(const OnlyOnPath&) = delete;

 private:
  std::optional<std::string> saved_;
};

struct StartCase {
  std::string what;
  std::function<bool()> start;
  std::string recorder;  // the program that should start, recording how
  std::string folder;    // where it should run
  std::vector<std::string> arguments;
};

// Starts as the case says from a desktop's script, and expects the recorder
// to have started clean (`clean`: the lines that say so), in the case's
// folder and with its arguments, and to be reaped once it has ended.
void ExpectStartedClean(const StartCase& c, const std::string& clean) {
  bool started = false;
  {
    StartedFromAScript script;
    started = c.start();
  }
  ASSERT_TRUE(started);
  const std::string ran = c.recorder + ".ran";
  ASSERT_TRUE(WaitFor(ran));
  std::istringstream record(ReadFile(ran));
  std::filesystem::remove(ran);
  std::string process;
  pid_t pid = 0;
  record >> process >> pid;
  record.ignore(1);
  std::string expected = clean + "folder " + c.folder + "\n";
  for (const std::string& argument : c.arguments) expected += "argument " + argument + "\n";
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(record), {}), expected);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }, 10000));
}

// A bundle's program, and a document, a folder that is no bundle and the
// logo's address through the desktop's opener (the recorder as xdg-open on
// PATH): each starts as from a login shell whatever the launcher was started
// with, so that Ctrl+C still stops it, in a session of its own, and is
// reaped. The opener is given the item's path as the file system has it, and
// runs in the item's folder (a folder in itself, as a bundle's program does)
// or, for an address, in the home folder.
TEST_F(Launch, EveryStartHasDefaultSignalsAndOnlyTheStandardDescriptors) {
  const std::string bundle = Home() + "/Applications/Recorder.app";
  std::filesystem::create_directories(bundle + "/Contents/MacOS");
  std::filesystem::copy_file(RECORD_START, bundle + "/Contents/MacOS/Recorder");
  const std::string document = Home() + "/Applications/Read\nMe \xff\xfe.txt";
  WriteFile(document, "");
  const std::string notABundle = Home() + "/Applications/Photos";
  std::filesystem::create_directories(notABundle);
  OnlyOnPath path(Home() + "/bin");
  const std::string opener = Home() + "/bin/xdg-open";
  std::filesystem::copy_file(RECORD_START, opener);
  const std::string address = "https://example.org/?q=a%20b&r=1";
  auto launch = [](const std::string& item) {
    return [item] { return platform::GetFolderItem(item, 0)->Launch(true); };
  };
  const StartCase cases[] = {
      {"a bundle's program", launch(bundle), bundle + "/Contents/MacOS/Recorder", bundle, {}},
      {"a document", launch(document), opener, Home() + "/Applications", {document}},
      {"a folder that is no bundle", launch(notABundle), opener, notABundle, {notABundle}},
      {"the logo's address",
       [&] {
         platform::ShowURL(address);
         return true;
       },
       opener, Home(), {address}},
  };

  // The C library's posix_spawn ignores, in whatever it starts, the signals
  // it reserves for itself below SIGRTMIN, which no program of its gets to
  // use; none of a program's own is ignored.
  uint64_t reserved = 0;
  for (int sig = 32; sig < SIGRTMIN; ++sig) reserved |= uint64_t{1} << (sig - 1);
  char clean[96];
  std::snprintf(clean, sizeof clean, "ignored %016llx\nblocked %016llx\nopen 0 1 2\nown session yes\n",
                static_cast<unsigned long long>(reserved), 0ull);
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectStartedClean(c, clean);
  }
}

// Nothing started is no launch: a program that cannot run, and a document
// where no opener is on PATH.
TEST_F(Launch, AStartThatCannotRunIsNotReportedAsStarted) {
  const std::string bundle = MakeBundle("Broken");
  WriteFile(bundle + "/Contents/MacOS/Broken", "#!/nowhere/sh\n");
  const std::string document = Home() + "/Applications/Notes.txt";
  WriteFile(document, "");
  OnlyOnPath path(Home() + "/bin");
  for (const std::string& item : {bundle, document})
    EXPECT_FALSE(platform::GetFolderItem(item, 0)->Launch(true)) << item;
}

}  // namespace
