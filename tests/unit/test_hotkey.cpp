// The global hot key of the settings' choice: which combination is
// registered, the warning for a refused one, and what a press does.
#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "codebase/myHotkey.h"
#include "platform/widgets/hotkey.h"
#include "tests/unit/support.h"

using platform::HotKey;

namespace {

class HotKeyTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    FormFileNames();
  }
  void Choose(const std::string& choice) {
    testsupport::WriteFile(SettingsPath(), "<pPosition>TOP</pPosition>\n<pHotKeyChoice>" + choice + "</pHotKeyChoice>\n");
    mGeneralSettings::sLoadPrefs();
  }
};

TEST_F(HotKeyTest, TheChoiceNamesTheCombination) {
  struct {
    const char* choice;
    bool commandReturn, commandSpace;
  } cases[] = {{"0", true, false}, {"", true, false}, {"1", false, true}, {"2", false, false}, {" 0", false, false}};
  for (const auto& c : cases) {
    Choose(c.choice);
    app_->keyHotKey = nullptr;
    app_->pHotKey = nullptr;
    mCodeBaseStd::sSetupHotKeys();
    EXPECT_EQ(HotKeys().Press(HotKey::kKeyReturn, HotKey::kCommand), c.commandReturn) << '"' << c.choice << '"';
    EXPECT_EQ(HotKeys().Press(HotKey::kKeySpace, HotKey::kCommand), c.commandSpace) << '"' << c.choice << '"';
    EXPECT_EQ(app_->keyHotKey == nullptr, !c.commandReturn && !c.commandSpace);
  }
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(HotKeyTest, ARefusedCombinationWarnsOnceAndKeepsTheListener) {
  Choose("0");
  HotKeys().RefuseWith(HotKey::kBadAccess);
  mCodeBaseStd::sSetupHotKeys();
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].explanation, "Key Combination Not Registered ...");
  EXPECT_NE(app_->keyHotKey, nullptr);
  EXPECT_EQ(app_->pHotKey->LastError, HotKey::kBadAccess);
}

TEST_F(HotKeyTest, ARefusedCombinationDoesNotStopStartUp) {
  HotKeys().RefuseWith(HotKey::kBadAccess);
  app_->Event_Open();
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].explanation, "Key Combination Not Registered ...");
  EXPECT_TRUE(testsupport::FileExists(SettingsPath()));
}

TEST(HotKeyWithoutX11, RegistrationReportsAnError) {
  HotKey key;
  key.AddKey(HotKey::kKeyReturn, HotKey::kCommand, platform::OSTypeFromString("_k47"), 1);
  EXPECT_NE(key.LastError, 0);
}

}  // namespace
