// The Preferences tab: the radio buttons show the settings as the window
// opens, clicks change only the window's copy, the save button writes both
// values and closes the window, the close box discards, and a settings file
// that cannot be written is reported with the window left open.
#include <filesystem>
#include <string>

#include "tests/unit/about_support.h"

namespace {

using namespace platform;
using testsupport::About;

class AboutPreferencesTest : public testsupport::AboutTest {
 protected:
  std::string Saved() const { return testsupport::ReadFile(SettingsPath()); }

  static std::string FileText(const std::string& position, const std::string& choice) {
    return "<pPosition>" + position + "</pPosition>\n<pHotKeyChoice>" + choice + "</pHotKeyChoice>\n";
  }

  // The settings as start-up reads them from the file.
  void Settings(const std::string& position, const std::string& choice) {
    testsupport::WriteFile(SettingsPath(), FileText(position, choice));
    mGeneralSettings::sLoadPrefs();
  }

  static std::string Selected(const About& w) {
    std::string where;
    for (int32_t i = 0; i < 3; ++i) {
      if (w->rbWhere(i)->Value()) where += w->rbWhere(i)->Caption();
    }
    std::string key;
    for (int32_t i = 0; i < 2; ++i) {
      if (w->rbKey(i)->Value()) key += w->rbKey(i)->Caption();
    }
    return where + " / " + key;
  }
};

struct ShownCase {
  const char* position;
  const char* choice;
  const char* shown;
};

TEST_F(AboutPreferencesTest, TheSettingsAreSelectedAsTheWindowOpens) {
  const std::string odd = "\xFF\xFE MIDDLE \xC3";
  const std::string longText(100000, 'M');
  const ShownCase cases[] = {
      {"TOP", "0", "Top / Super + Return"},
      {"MIDDLE", "1", "Middle / Super + Space"},
      {"BOTTOM", "1", "Bottom / Super + Space"},
      {"middle", "2", "Top / Super + Return"},  // none of the values: the first of each set shows
      {"", "", "Top / Super + Return"},
      {odd.c_str(), odd.c_str(), "Top / Super + Return"},
      {longText.c_str(), longText.c_str(), "Top / Super + Return"},
  };
  for (const ShownCase& c : cases) {
    Settings(c.position, c.choice);
    About w = wAbout();
    EXPECT_EQ(Selected(w), c.shown) << std::string(c.position).substr(0, 20);
    w->Close();
  }
}

TEST_F(AboutPreferencesTest, SavingWritesBothChoicesAndClosesTheWindow) {
  QWidget* saveButton = nullptr;
  {
    About w = wAbout();
    Click(w, 2, w->rbWhere(2));
    Click(w, 2, w->rbKey(1));
    EXPECT_EQ(Saved(), FileText("MIDDLE", "0"));  // clicks alone write nothing
    saveButton = w->butSaveFile()->Widget();
  }
  // Only the list of open windows holds the window now, as when the user
  // clicks: it ends while its save button's click is being handled.
  QTest::mouseClick(saveButton, Qt::LeftButton, {}, QPoint(17, 26));
  EXPECT_EQ(Saved(), FileText("BOTTOM", "1"));
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "BOTTOM");
  EXPECT_EQ(mGeneralSettings::GETpHotKeyChoice(), "1");
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(WindowRows().size(), 1u);  // closed the usual way
  EXPECT_TRUE(Dialogs().empty());

  EXPECT_EQ(Selected(wAbout()), "Bottom / Super + Space");
}

TEST_F(AboutPreferencesTest, TheCloseBoxDiscardsUnsavedClicks) {
  About w = wAbout();
  Click(w, 2, w->rbWhere(2));
  Click(w, 2, w->rbKey(1));
  CloseBox(w);
  EXPECT_FALSE(IsOpen(w));
  EXPECT_EQ(Saved(), FileText("MIDDLE", "0"));
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "MIDDLE");
  EXPECT_EQ(Selected(wAbout()), "Middle / Super + Return");
}

TEST_F(AboutPreferencesTest, AValueNoButtonShowsIsWrittenBackUnchangedUntilClicked) {
  const std::string odd = "\xFF\xFE SIDE</ways \xC3";
  const std::string longText(100000, 'x');
  for (const std::string& stored : {std::string("SIDEWAYS"), odd, longText}) {
    Settings(stored, stored);
    About w = wAbout();
    Click(w, 2, w->butSaveFile());
    EXPECT_EQ(Saved(), FileText(stored, stored)) << stored.substr(0, 20);
  }

  Settings("SIDEWAYS", "7");
  About w = wAbout();
  Click(w, 2, w->rbWhere(0));
  Click(w, 2, w->butSaveFile());
  EXPECT_EQ(Saved(), FileText("TOP", "7"));
}

// The disk full: the file keeps what it held, byte for byte, and the user
// hears of it with the choices still shown.
TEST_F(AboutPreferencesTest, ASaveWhoseWritesFailWarnsAndKeepsTheOldFile) {
  Settings("TOP", "1");
  const std::string before = Saved();
  About w = wAbout();
  Click(w, 2, w->rbWhere(2));
  {
    const testsupport::FileSizeLimit full(0);
    Click(w, 2, w->butSaveFile());
  }
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].explanation, "Preferences Not Saved ...");
  EXPECT_TRUE(IsOpen(w));
  EXPECT_TRUE(w->rbWhere(2)->Value());
  EXPECT_EQ(Saved(), before);
  Click(w, 2, w->butSaveFile());
  EXPECT_EQ(Saved(), FileText("BOTTOM", "1"));
  EXPECT_FALSE(IsOpen(w));
}

TEST_F(AboutPreferencesTest, ASaveThatCannotBeWrittenWarnsAndKeepsTheWindowOpen) {
  About w = wAbout();
  Click(w, 2, w->rbWhere(2));
  std::filesystem::remove(SettingsPath());
  std::filesystem::create_directory(SettingsPath());  // no file can be made there
  Click(w, 2, w->butSaveFile());
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].icon, 1);
  EXPECT_EQ(Dialogs()[0].explanation, "Preferences Not Saved ...");
  EXPECT_TRUE(IsOpen(w));
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(w->rbWhere(2)->Value());
  EXPECT_TRUE(WindowRows().empty());
  // The settings module holds the values all the same, as a save sets them first.
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "BOTTOM");

  // Once the file can be written again, the same choices save.
  std::filesystem::remove(SettingsPath());
  Click(w, 2, w->butSaveFile());
  EXPECT_EQ(Saved(), FileText("BOTTOM", "0"));
  EXPECT_FALSE(IsOpen(w));
  EXPECT_EQ(Dialogs().size(), 1u);
}

}  // namespace
