#pragma once
// What the launcher window's tests stand on: the file names formed, the cache
// made, the screen known to the application object, an Applications folder to
// fill, and the window's rows read back.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "launcher/wMain.h"
#include "platform/core/database.h"
#include "tests/unit/gui_support.h"

namespace testsupport {

// One row of a list: column 0 and the row's tag.
using NameAndTag = std::pair<std::string, std::string>;

inline std::vector<NameAndTag> NamesAndTags(platform::Listbox& list) {
  std::vector<NameAndTag> rows;
  for (int32_t row = 0; row < list.ListCount(); ++row) rows.emplace_back(list.Cell(row, 0), list.RowTag(row));
  return rows;
}

class LauncherTest : public VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    QuietOffscreen();
    FormFileNames();
    mCodeBaseStd::sSetupLocalCache();
    mGeneralSettings::sSavePrefs("MIDDLE", "0");
    app_->pMainScreenWidth = 1280;
    app_->pMainScreenHeight = 800;
    std::filesystem::create_directories(Apps());
  }

  void TearDown() override {
    platform::CloseAllWindows();
    DeleteLeftovers();
    VantorekTest::TearDown();
  }

  // The Applications folder's path, as the scan forms it (with its "/").
  std::string Apps() const { return Home() + "/Applications/"; }

  // Makes the items under the Applications folder: a name ending in "/" is a
  // folder, any other a file.
  void Make(const std::vector<std::string>& items) const {
    for (const std::string& item : items) {
      const std::string path = Apps() + item;
      if (item.back() == '/') {
        std::filesystem::create_directories(path);
      } else {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, "");
      }
    }
  }

  // Writes an application record straight into the cache.
  void Record(const std::string& name, const std::string& path, int runtimes, const std::string& lastRun) const {
    platform::Database db;
    db.DatabaseFile = platform::GetFolderItem(CachePath(), 0);
    ASSERT_TRUE(db.Connect());
    ASSERT_TRUE(db.SQLExecute("INSERT INTO csh_app_main VALUES (?, ?, ?, ?, ?)",
                              {name, path, std::to_string(runtimes), lastRun, "typed"}));
  }
};

}  // namespace testsupport
