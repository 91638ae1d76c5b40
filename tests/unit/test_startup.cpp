// The start-up sequence: what a clean start sets up, and how each failing
// step ends it or lets it go on, with the dialogs shown in order.
#include <filesystem>

#include "app/mProgramInfo.h"
#include "codebase/mCodeBaseGlv.h"
#include "codebase/mGeneralSettings.h"
#include "platform/widgets/window.h"
#include "tests/unit/support.h"

namespace fs = std::filesystem;

namespace {

class StartupTest : public testsupport::VantorekTest {
 protected:
  std::vector<std::string> Explanations() const {
    std::vector<std::string> out;
    for (const auto& d : Dialogs()) out.push_back(d.explanation);
    return out;
  }
};

TEST_F(StartupTest, ACleanStartShowsNothingAndSetsEverythingUp) {
  app_->Event_Open();
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "L");
  EXPECT_EQ(app_->pOverlayCharWidth, 27);
  EXPECT_EQ(app_->pMainScreenWidth, 1280);
  EXPECT_EQ(app_->pMainScreenHeight, 800);
  EXPECT_EQ(mCodeBaseGlv::GETpLocalCacheFileName(), CachePath());
  EXPECT_EQ(mCodeBaseGlv::GETpGeneralSettingsFileName(), SettingsPath());
  EXPECT_TRUE(testsupport::FileExists(CachePath()));
  EXPECT_EQ(testsupport::ReadFile(SettingsPath()),
            "<pPosition>MIDDLE</pPosition>\n<pHotKeyChoice>0</pHotKeyChoice>\n");
}

TEST_F(StartupTest, WithoutAPreferencesFolderStartUpStopsAtTheFileNames) {
  testsupport::WriteFile(Home() + "/plain-file", "");
  setenv("XDG_CONFIG_HOME", (Home() + "/plain-file/config").c_str(), 1);
  mCodeBaseGlv::SETpLocalCacheFileName("");
  app_->Event_Open();
  EXPECT_EQ(Explanations(), std::vector<std::string>{"Unhandled Exception ... [001]"});
  EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "L");
  EXPECT_EQ(mCodeBaseGlv::GETpLocalCacheFileName(), "");
  EXPECT_EQ(app_->pMainScreenWidth, 0);
}

TEST_F(StartupTest, ASettingsFileThatCannotBeMadeStopsAfterTheScreenSize) {
  fs::create_directories(ConfigDir());
  fs::create_symlink(Home() + "/missing/prefs", SettingsPath());
  app_->Event_Open();
  EXPECT_EQ(Explanations(), std::vector<std::string>{"Unhandled Exception ... [001]"});
  EXPECT_TRUE(testsupport::FileExists(CachePath()));
  EXPECT_EQ(app_->pMainScreenHeight, 800);
}

struct WindowlessCase {
  const char* what;
  void (*make)(const std::string& home, const std::string& configDir, const std::string& settings);
};

// Nothing is on screen to quit from: after the warning the run ends, failed.
TEST_F(StartupTest, AStartUpThatEndsWithNoWindowEndsTheRunWithStatusOne) {
  const WindowlessCase cases[] = {
      {"no preferences folder",
       [](const std::string& home, const std::string&, const std::string&) {
         testsupport::WriteFile(home + "/plain-file", "");
         setenv("XDG_CONFIG_HOME", (home + "/plain-file/config").c_str(), 1);
       }},
      {"a settings file that cannot be made",
       [](const std::string& home, const std::string& configDir, const std::string& settings) {
         fs::create_directories(configDir);
         fs::create_symlink(home + "/missing/prefs", settings);
       }},
  };
  for (const WindowlessCase& c : cases) {
    c.make(Home(), ConfigDir(), SettingsPath());
    EXPECT_EQ(app_->Run(), 1) << c.what;
    EXPECT_EQ(Explanations(), std::vector<std::string>{"Unhandled Exception ... [001]"}) << c.what;
    EXPECT_TRUE(platform::OpenWindows().empty()) << c.what;
    TearDown();
    SetUp();
  }
}

TEST_F(StartupTest, ARefusedCacheWarnsAndStartUpGoesOn) {
  fs::create_directories(ConfigDir());
  fs::create_symlink(Home() + "/missing/cache", CachePath());
  app_->Event_Open();
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Explanations()[0].rfind("Warning:  Could Not Create Local Cache (2) ...", 0), 0u);
  EXPECT_EQ(Explanations()[1].rfind("Warning:  Could Not Connect to Local Cache (3) ...", 0), 0u);
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "MIDDLE");
  EXPECT_TRUE(testsupport::FileExists(SettingsPath()));
}

TEST_F(StartupTest, TheTwoFilesShareOneFolderAndDifferInTheirSuffixes) {
  app_->Event_Open();
  const fs::path cache = mCodeBaseGlv::GETpLocalCacheFileName();
  const fs::path settings = mCodeBaseGlv::GETpGeneralSettingsFileName();
  EXPECT_EQ(cache.parent_path(), settings.parent_path());
  EXPECT_EQ(cache.filename(), mProgramInfo::GETpProgramName() + "_Cache.zq8");
  EXPECT_EQ(settings.filename(), mProgramInfo::GETpProgramName() + "_Prefs.zq8");
}

}  // namespace
