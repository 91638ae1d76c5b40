#pragma once
// What the search and key tests of the launcher window stand on: the window
// shown as the hot key leaves it, an Applications folder scanned into it, a
// top applications list filled from the cache, and what a launch leaves
// behind read back: the cache's records, the launch overlay and the window.
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "codebase/mCodeBaseStd.h"
#include "overlay/OverlayLaunched.h"
#include "platform/core/database.h"
#include "platform/testing/keyboard.h"
#include "platform/widgets/keyboard.h"
#include "tests/unit/launcher_support.h"

namespace testsupport {

class LaunchTest : public LauncherTest {
 protected:
  void TearDown() override {
    platform::test::ReleaseKey(platform::Keyboard::kEscape);
    platform::test::ReleaseKey(platform::Keyboard::kReturn);
    platform::test::ReleaseKey(platform::Keyboard::kDownArrow);
    App().pOverlayLaunched = nullptr;
    LauncherTest::TearDown();
  }

  // The window shown and active, reset by its activation as by the hot key.
  platform::Ref<class wMain> Shown() {
    auto w = wMain();
    w->Hide();
    w->Show();
    WaitActive(w->Widget());
    return w;
  }

  // Makes the items (as LauncherTest::Make) and scans them into the window.
  void Scan(const std::vector<std::string>& items) {
    Make(items);
    wMain()->sInitiallyPopulateAppList();
  }

  // Empties the cache, so that each launch from now on makes a record of its
  // own that keeps the typed text.
  void EmptyCache() const {
    std::filesystem::remove(CachePath());
    mCodeBaseStd::sSetupLocalCache();
  }

  // Shows the window with these applications ranked in its top list (their
  // bundles made in the Applications folder), then empties the cache.
  platform::Ref<class wMain> ShownWithTopApps(const std::vector<std::string>& names) {
    EmptyCache();
    int runtimes = static_cast<int>(names.size()) + 1;
    for (const std::string& name : names) {
      Make({name + ".app/"});
      Record(name, Apps() + name + ".app", runtimes--, "2026/03/01 10:00:00");
    }
    auto w = Shown();
    EmptyCache();
    return w;
  }

  // Every application record: name|path (below the Applications folder)|count|typed text.
  std::vector<std::string> Records() const {
    platform::Database db;
    db.DatabaseFile = platform::GetFolderItem(CachePath(), 0);
    EXPECT_TRUE(db.Connect());
    std::vector<std::string> rows;
    auto rs = db.SQLSelect(
        "SELECT app_name, app_path, app_runtimes, app_inputstring FROM csh_app_main ORDER BY app_name, app_path");
    if (!rs) return rows;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
      std::string path = rs->IdxField(2)->StringValue();
      if (path.rfind(Apps(), 0) == 0) path = path.substr(Apps().size());
      rows.push_back(rs->IdxField(1)->StringValue() + "|" + path + "|" + rs->IdxField(3)->StringValue() + "|" +
                     rs->IdxField(4)->StringValue());
    }
    return rows;
  }

  // Types nothing: puts the text in the search field and presses Return there.
  void Search(const std::string& text) {
    wMain()->edtSearch()->SetText(text);
    QTest::keyClick(wMain()->edtSearch()->Widget(), Qt::Key_Return);
  }

  // The rows of a list by their column 0.
  static std::vector<std::string> Names(platform::Listbox& list) {
    std::vector<std::string> names;
    for (int32_t row = 0; row < list.ListCount(); ++row) names.push_back(list.Cell(row, 0));
    return names;
  }

  // Whether an overlay was made since the test cleared it, and whether it shows.
  static bool OverlayMade() { return !App().pOverlayLaunched.IsNil(); }
  static bool OverlayShows() { return OverlayMade() && App().pOverlayLaunched->Visible(); }
};

}  // namespace testsupport
