#pragma once
// What the statistics window's tests share: a started-up foundation (platform
// letter, file names, cache, settings) in the temporary config folder, the
// cache's rows written and read directly, and the user's clicks.
#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <cstdint>
#include <string>
#include <vector>

#include "about/wAbout.h"
#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseGlv.h"
#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "platform/core/database.h"
#include "platform/core/folderitem.h"
#include "tests/unit/gui_support.h"

namespace testsupport {

// The class name: the plain name is the window's accessor.
using About = platform::Ref<class wAbout>;

struct WindowRow {
  int64_t height, width, left, top, transparency;
  bool operator==(const WindowRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const WindowRow& r) {
  return out << "{h " << r.height << ", w " << r.width << ", l " << r.left << ", t " << r.top << ", transp "
             << r.transparency << "}";
}

class AboutTest : public VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    QuietOffscreen();
    mCodeBaseStd::sSetPlatformVariable();
    FormFileNames();
    mCodeBaseCsh::sQZDB_CreateCacheDatabaseIfNotExist();
    mGeneralSettings::sLoadPrefs();
  }

  void TearDown() override {
    platform::CloseAllWindows();
    DeleteLeftovers();
    VantorekTest::TearDown();
  }

  // Runs one statement on the cache; values are bound as text (the table's
  // integer columns turn digits into numbers).
  void Sql(const std::string& statement, const std::vector<std::string>& values = {}) {
    platform::Database db;
    db.DatabaseFile = platform::GetFolderItem(CachePath(), 0);
    ASSERT_TRUE(db.Connect());
    ASSERT_TRUE(db.SQLExecute(statement, values)) << db.ErrorMessage();
  }

  void StoreWindowRow(const std::vector<std::string>& heightWidthLeftTopTransp) {
    Sql("DELETE FROM csh_win_main");
    std::vector<std::string> values{"About"};
    values.insert(values.end(), heightWidthLeftTopTransp.begin(), heightWidthLeftTopTransp.end());
    Sql("INSERT INTO csh_win_main VALUES (?, ?, ?, ?, ?, ?)", values);
  }

  std::vector<WindowRow> WindowRows() {
    platform::Database db;
    db.DatabaseFile = platform::GetFolderItem(CachePath(), 0);
    EXPECT_TRUE(db.Connect());
    std::vector<WindowRow> rows;
    auto rs = db.SQLSelect(
        "SELECT win_height, win_width, win_left, win_top, win_transp FROM csh_win_main WHERE win_name = 'About'");
    if (!rs) return rows;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
      rows.push_back({rs->IdxField(1)->IntegerValue(), rs->IdxField(2)->IntegerValue(),
                      rs->IdxField(3)->IntegerValue(), rs->IdxField(4)->IntegerValue(),
                      rs->IdxField(5)->IntegerValue()});
    }
    return rows;
  }

  void AddLaunch(const std::string& name, int64_t runs, const std::string& lastRun) {
    Sql("INSERT INTO csh_app_main VALUES (?, ?, ?, ?, ?)",
        {name, "/apps/" + name + ".app", std::to_string(runs), lastRun, name.substr(0, 2)});
  }

  // Brings a tab forward and clicks one of its controls as the user would:
  // the window is the active one by then.
  static void Click(const About& w, int32_t tab, const platform::Ref<platform::Control>& control) {
    WaitActive(w->Widget());
    w->tp1()->SetValue(tab);
    QTest::mouseClick(control->Widget(), Qt::LeftButton, {}, QPoint(control->Width() / 3, control->Height() / 2));
  }

  // A close request as the window system sends it when the user clicks the close box.
  static void CloseBox(const About& w) {
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    QApplication::instance()->notify(w->Widget(), &request);
  }

  static bool IsOpen(const About& w) {
    for (const auto& open : platform::OpenWindows()) {
      if (open == platform::Ref<platform::Window>(w)) return true;
    }
    return false;
  }
};

}  // namespace testsupport
