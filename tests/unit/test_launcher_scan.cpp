// The scan of the Applications folder into the launcher's hidden list: which
// entries it lists and under which name and path, its count, a scan run
// again, one that stops on an entry gone missing, and names and folders that
// could trip it.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/thread.h"
#include "tests/unit/launcher_support.h"

namespace fs = std::filesystem;
using testsupport::NameAndTag;

namespace {

class ScanTest : public testsupport::LauncherTest {
 protected:
  // Scans and gives the list's rows (display name, path below the
  // Applications folder).
  std::vector<NameAndTag> Scan() {
    wMain()->sInitiallyPopulateAppList();
    return Rows();
  }
  std::vector<NameAndTag> Rows() {
    std::vector<NameAndTag> rows;
    for (auto [name, tag] : testsupport::NamesAndTags(*wMain()->lstAllApps())) {
      EXPECT_EQ(tag.rfind(Apps(), 0), 0u) << tag;
      rows.emplace_back(name, tag.substr(Apps().size()));
    }
    return rows;
  }
  std::string Count() { return wMain()->sttMatches()->Text(); }
};

struct Selection {
  const char* what;
  std::vector<std::string> items;
  std::vector<NameAndTag> rows;  // sorted by display name
};

TEST_F(ScanTest, WhatTheScanListsAndUnderWhichNameAndPath) {
  const Selection cases[] = {
      {"a bundle at the top", {"Mail.app/Contents/MacOS/"}, {{"Mail", "Mail.app"}}},
      {"a folder of two or more entries is entered, only its bundles listed",
       {"Utilities/Terminal.app/", "Utilities/Console.app/", "Utilities/readme.txt"},
       {{"Console", "Utilities/Console.app"}, {"Terminal", "Utilities/Terminal.app"}}},
      {"a folder of one entry is passed over, even an application", {"Games/Chess.app/"}, {}},
      {"an empty folder is passed over", {"Empty/"}, {}},
      {"a plain file is passed over; a file named as a bundle is listed",
       {"notes.txt", "Loose.app"},
       {{"Loose", "Loose.app"}}},
      {"\".app\" anywhere in the name counts", {"Tools.apps/"}, {{"Toolss", "Tools.apps"}}},
      {"every \".app\" is taken out of the name",
       {"Web.apple.app/", "Foo.app.app/"},
       {{"Foo", "Foo.app.app"}, {"Weble", "Web.apple.app"}}},
      {"the launcher itself is left out, a namesake is not",
       {"Morquell.app/", "Morquell 2.app/", "Tools/Morquell.app/", "Tools/x"},
       {{"Morquell 2", "Morquell 2.app"}}},
      {"a bundle is listed, not entered, however many entries it has",
       {"Big.app/Contents/", "Big.app/Inner.app/", "Big.app/Other.app/"},
       {{"Big", "Big.app"}}},
      {"nothing below the first level of folders",
       {"Utilities/Outer.app/Contents/Inner.app/", "Utilities/Deeper/Deep.app/", "Utilities/Deeper/x"},
       {{"Outer", "Utilities/Outer.app"}}},
      {"the same name at both levels and in two folders, in the order visited",
       {"Mail.app/", "Extra/Mail.app/", "Extra/x", "More/Mail.app/", "More/y"},
       {{"Mail", "Extra/Mail.app"}, {"Mail", "Mail.app"}, {"Mail", "More/Mail.app"}}},
      {"sorted by name, letter case aside",
       {"zebra.app/", "Alpha.app/", "beta.app/"},
       {{"Alpha", "Alpha.app"}, {"beta", "beta.app"}, {"zebra", "zebra.app"}}},
  };
  for (const Selection& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Apps());
    fs::create_directories(Apps());
    Make(c.items);
    EXPECT_EQ(Scan(), c.rows);
    EXPECT_EQ(Count(), std::to_string(c.rows.size()));
  }
}

TEST_F(ScanTest, AFolderOfOneApplicationIsEnteredOnceItHoldsASecondEntry) {
  Make({"Games/Chess.app/"});
  EXPECT_TRUE(Scan().empty());
  Make({"Games/Go.app/"});
  EXPECT_EQ(Scan(), (std::vector<NameAndTag>{{"Chess", "Games/Chess.app"}, {"Go", "Games/Go.app"}}));
}

TEST_F(ScanTest, AnEmptyFolderGivesNoRowsAndTheCountZero) {
  EXPECT_TRUE(Scan().empty());
  EXPECT_EQ(Count(), "0");
  EXPECT_EQ(wMain()->lstAllApps()->SortedColumn(), 0);
}

TEST_F(ScanTest, ScanningAgainListsEachBundleOnce) {
  Make({"Mail.app/", "Utilities/Terminal.app/", "Utilities/Console.app/"});
  const auto first = Scan();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(Scan(), first);
  EXPECT_EQ(Scan(), first);
  EXPECT_EQ(Count(), "3");
}

TEST_F(ScanTest, WithoutAnApplicationsFolderTheListEmptiesAndTheCountStays) {
  Make({"Mail.app/", "Safari.app/"});
  Scan();
  fs::remove_all(Apps());
  EXPECT_TRUE(Scan().empty());
  EXPECT_EQ(Count(), "2");
}

// Deletes an entry of the Applications folder when it gets its turn, that is
// at the scan's first yield.
class Remover : public platform::Thread {
 public:
  explicit Remover(std::string path) : path_(std::move(path)) {}
  bool ran = false;

 protected:
  void Event_Run() override {
    fs::remove_all(path_);
    ran = true;
  }

 private:
  std::string path_;
};

TEST_F(ScanTest, AnEntryGoneMissingStopsTheScanWithItsRowsUnsortedAndTheCountKept) {
  // Visited in byte order: Zeta, alpha, zulu; sorted, alpha comes first.
  Make({"Zeta.app/", "alpha.app/", "zulu.app/"});
  Scan();
  ASSERT_EQ(Count(), "3");

  auto remover = platform::New<Remover>(Apps() + "zulu.app");
  remover->Run();
  EXPECT_EQ(Scan(), (std::vector<NameAndTag>{{"Zeta", "Zeta.app"}, {"alpha", "alpha.app"}}));
  EXPECT_TRUE(remover->ran);
  EXPECT_EQ(Count(), "3");
  EXPECT_TRUE(Dialogs().empty());

  // The next scan finds the folder as it is now.
  EXPECT_EQ(Scan(), (std::vector<NameAndTag>{{"alpha", "alpha.app"}, {"Zeta", "Zeta.app"}}));
  EXPECT_EQ(Count(), "2");
}

TEST_F(ScanTest, NamesThatAreHardToHandleKeepTheirBytes) {
  const std::vector<std::string> names = {
      "It's Mine.app", "  Spaced  Out .app", "Café Crème.app", "日本語.app",
      std::string("Bad\xff\xfe Bytes.app"), "Two\nLines.app", "Back\\slash.app", "$(rm -rf).app",
  };
  std::vector<std::string> folders;
  for (const std::string& n : names) folders.push_back(n + "/");
  Make(folders);
  Make({"Quoted 'Folder'/One.app/", "Quoted 'Folder'/Two.app/"});

  const auto rows = Scan();
  ASSERT_EQ(rows.size(), names.size() + 2);
  for (const std::string& n : names) {
    const NameAndTag expected{n.substr(0, n.size() - 4), n};
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << n;
  }
  EXPECT_NE(std::find(rows.begin(), rows.end(), NameAndTag{"One", "Quoted 'Folder'/One.app"}), rows.end());
}

TEST_F(ScanTest, LinksThatLeadNowhereOrInCirclesNeitherStopNorTrapTheScan) {
  Make({"Mail.app/", "Utilities/Terminal.app/", "Utilities/Console.app/"});
  fs::create_symlink(Home() + "/nowhere", Apps() + "Gone");
  fs::create_symlink(Home() + "/nowhere.app", Apps() + "Gone.app");
  fs::create_symlink(Apps() + "Self.app", Apps() + "Self.app");
  fs::create_symlink(Apps() + "PingB", Apps() + "PingA");
  fs::create_symlink(Apps() + "PingA", Apps() + "PingB");
  // A link back to the Applications folder itself is entered one level only.
  fs::create_symlink(Apps(), Apps() + "Again");
  fs::create_symlink(Apps() + "Utilities", Apps() + "Tools");

  const auto rows = Scan();
  const std::vector<NameAndTag> expected = {
      {"Console", "Tools/Console.app"},    {"Console", "Utilities/Console.app"}, {"Gone", "Gone.app"},
      {"Gone", "Again/Gone.app"},          {"Mail", "Again/Mail.app"},          {"Mail", "Mail.app"},
      {"Self", "Again/Self.app"},          {"Self", "Self.app"},                {"Terminal", "Tools/Terminal.app"},
      {"Terminal", "Utilities/Terminal.app"},
  };
  auto sorted = [](std::vector<NameAndTag> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(rows), sorted(expected));
  EXPECT_EQ(Count(), std::to_string(expected.size()));
}

// Root reads every folder whatever its permissions say; while this lives the
// calling thread (the one that scans) is held to them like any other user.
class PermissionsApply {
 public:
  PermissionsApply() {
    if (geteuid() != 0) return;
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsApply() {
    if (active_) syscall(SYS_capset, &header_, saved_);
  }
  bool Held() const { return geteuid() != 0 || active_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

TEST_F(ScanTest, FoldersThatCannotBeReadAreTakenAsEmpty) {
  Make({"Mail.app/", "Locked/One.app/", "Locked/Two.app/", "Secret.app/Contents/", "Utilities/Terminal.app/",
        "Utilities/Console.app/"});
  fs::permissions(Apps() + "Locked", fs::perms::none);
  fs::permissions(Apps() + "Secret.app", fs::perms::none);
  std::vector<NameAndTag> rows;
  {
    PermissionsApply apply;
    if (!apply.Held()) GTEST_SKIP() << "running as root without the right to lower its own capabilities";
    rows = Scan();
  }
  fs::permissions(Apps() + "Locked", fs::perms::owner_all);
  fs::permissions(Apps() + "Secret.app", fs::perms::owner_all);
  EXPECT_EQ(rows, (std::vector<NameAndTag>{{"Console", "Utilities/Console.app"},
                                           {"Mail", "Mail.app"},
                                           {"Secret", "Secret.app"},
                                           {"Terminal", "Utilities/Terminal.app"}}));
}

TEST_F(ScanTest, AnApplicationsFolderThatCannotBeReadGivesNoRows) {
  Make({"Mail.app/", "Safari.app/"});
  fs::permissions(Apps(), fs::perms::none);
  std::vector<NameAndTag> rows;
  {
    PermissionsApply apply;
    if (!apply.Held()) GTEST_SKIP() << "running as root without the right to lower its own capabilities";
    rows = Scan();
  }
  fs::permissions(Apps(), fs::perms::owner_all);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(Count(), "0");
}

}  // namespace
