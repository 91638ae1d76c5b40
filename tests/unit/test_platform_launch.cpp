// Starting a bundle: its program runs detached, in the bundle's folder and a
// session of its own, under the exact bytes of its path, whatever they are,
// and leaves no zombie behind when it ends.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/folderitem.h"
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

TEST_F(Launch, AProgramThatCannotRunIsNotReportedAsStarted) {
  const std::string bundle = MakeBundle("Broken");
  WriteFile(bundle + "/Contents/MacOS/Broken", "#!/nowhere/sh\n");
  EXPECT_FALSE(platform::GetFolderItem(bundle, 0)->Launch(true));
}

}  // namespace
