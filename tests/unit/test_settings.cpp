// The settings file: its tag parser, loading with and without a file, and
// saving byte for byte, whole or not at all.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "codebase/mCodeBaseGlv.h"
#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "platform/core/folderitem.h"
#include "platform/core/ref.h"
#include "tests/unit/support.h"

using mCodeBaseStd::fParseXMLTypeFile;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

TEST(TagParser, TakesTheTextBetweenTheFirstTags) {
  struct {
    const char* line;
    const char* tag;
    const char* value;
  } cases[] = {
      {"<pPosition>MIDDLE</pPosition>", "pPosition", "MIDDLE"},
      {"<pHotKeyChoice>1</pHotKeyChoice>", "pHotKeyChoice", "1"},
      {"<pPosition></pPosition>", "pPosition", ""},
      {"", "pPosition", ""},
      {"junk <pPosition>TOP</pPosition> more <pPosition>X</pPosition>", "pPosition", "TOP"},
      {"<pPosition> bottom</pPosition>", "pPosition", " bottom"},
      {"<pHotKeyChoice>0</pHotKeyChoice>", "pPosition", ""},  // lines swapped
      {"<pPosition>TOP", "pPosition", ""},                      // no closing tag
      {"TOP</pPosition>", "pPosition", ""},                     // no opening tag, closing early
      {"</pPosition><pPosition>TOP", "pPosition", ""},          // closing before opening
      {"<pPosition>Zürich ✓</pPosition>", "pPosition", "Zürich ✓"},
  };
  for (const auto& c : cases) EXPECT_EQ(fParseXMLTypeFile(c.line, c.tag), c.value) << c.line;
  // Without the opening tag the value starts at the tag name's length + 2.
  EXPECT_EQ(fParseXMLTypeFile("0123456789abcdefghij</pPosition>", "pPosition"), "abcdefghij");
}

class SettingsTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    FormFileNames();
  }
};

TEST_F(SettingsTest, NoFileWritesTheDefaults) {
  mGeneralSettings::sLoadPrefs();
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "MIDDLE");
  EXPECT_EQ(mGeneralSettings::GETpHotKeyChoice(), "0");
  EXPECT_EQ(ReadFile(SettingsPath()), "<pPosition>MIDDLE</pPosition>\n<pHotKeyChoice>0</pHotKeyChoice>\n");
}

TEST_F(SettingsTest, AFileThatOpensIsReadAndNeverRewritten) {
  using namespace std::literals;
  struct {
    std::string content;
    const char* position;
    const char* choice;
  } cases[] = {
      {"", "", ""},
      {"<pPosition>BOTTOM</pPosition>\n", "BOTTOM", ""},
      {"<pPosition>TOP</pPosition>\r\n<pHotKeyChoice>1</pHotKeyChoice>\r\n", "TOP", "1"},
      {"<pHotKeyChoice>1</pHotKeyChoice>\n<pPosition>TOP</pPosition>\n", "", ""},
      {"\xff\xfe\x00garbage\n\x01\x02"s, "", ""},
  };
  for (const auto& c : cases) {
    const std::string& content = c.content;
    WriteFile(SettingsPath(), content);
    mGeneralSettings::sLoadPrefs();
    EXPECT_EQ(mGeneralSettings::GETpPosition(), c.position) << c.content;
    EXPECT_EQ(mGeneralSettings::GETpHotKeyChoice(), c.choice) << c.content;
    EXPECT_EQ(ReadFile(SettingsPath()), content);
  }
}

TEST_F(SettingsTest, SavingReplacesTheWholeFile) {
  WriteFile(SettingsPath(), "<pPosition>TOP</pPosition>\n<pHotKeyChoice>0</pHotKeyChoice>\nextra line\n");
  mGeneralSettings::sSavePrefs("BOTTOM", "1");
  EXPECT_EQ(ReadFile(SettingsPath()), "<pPosition>BOTTOM</pPosition>\n<pHotKeyChoice>1</pHotKeyChoice>\n");
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "BOTTOM");
  mGeneralSettings::sLoadPrefs();
  EXPECT_EQ(mGeneralSettings::GETpHotKeyChoice(), "1");
}

// Writes that fail (a full disk) leave the file as it was, byte for byte, or
// missing when it was missing, with no new text left beside it. The save
// raises, with the values already set.
TEST_F(SettingsTest, ASaveWhoseWritesFailKeepsTheOldFile) {
  const std::string old = "<pPosition>TOP</pPosition>\n<pHotKeyChoice>1</pHotKeyChoice>\n";
  const struct {
    bool exists;
    size_t room;  // bytes the disk takes
  } cases[] = {{true, 0}, {true, 10}, {true, 40}, {false, 0}, {false, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.exists ? "a file" : "no file") << ", room for " << c.room);
    std::filesystem::remove(SettingsPath());
    if (c.exists) WriteFile(SettingsPath(), old);
    {
      const testsupport::FileSizeLimit full(c.room);
      EXPECT_THROW(mGeneralSettings::sSavePrefs("BOTTOM", "0"), platform::IOException);
    }
    EXPECT_EQ(mGeneralSettings::GETpPosition(), "BOTTOM");
    EXPECT_EQ(testsupport::FolderEntries(ConfigDir()),
              c.exists ? std::vector<std::string>{"Vantorek_Prefs.zq8"} : std::vector<std::string>{});
    if (c.exists) {
      EXPECT_EQ(ReadFile(SettingsPath()), old);
    }
  }
  // At start-up the failure goes to the caller, as a file that cannot be made does.
  const testsupport::FileSizeLimit full(0);
  EXPECT_THROW(mGeneralSettings::sLoadPrefs(), platform::IOException);
}

// The new text takes the place of the file the settings path names: the
// file keeps its permissions, a link to it stays a link (also one to a file
// not made yet), and no new text is left beside it.
TEST_F(SettingsTest, ASaveReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  namespace fs = std::filesystem;
  const std::string saved = "<pPosition>BOTTOM</pPosition>\n<pHotKeyChoice>1</pHotKeyChoice>\n";
  const std::string elsewhere = Home() + "/elsewhere";
  fs::create_directory(elsewhere);
  const struct {
    const char* what;
    std::string file;  // what the settings path names
    bool linked;
    bool exists;
  } cases[] = {
      {"a private file", SettingsPath(), false, true},
      {"a link to a file", elsewhere + "/prefs", true, true},
      {"a link to no file yet", elsewhere + "/new-prefs", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(SettingsPath());
    if (c.exists) {
      WriteFile(c.file, "old\n");
      fs::permissions(c.file, fs::perms::owner_read | fs::perms::owner_write);
    }
    if (c.linked) fs::create_symlink(c.file, SettingsPath());
    mGeneralSettings::sSavePrefs("BOTTOM", "1");
    EXPECT_EQ(ReadFile(c.file), saved);
    EXPECT_EQ(fs::is_symlink(SettingsPath()), c.linked);
    if (c.exists) {
      EXPECT_EQ(fs::status(c.file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(testsupport::FolderEntries(ConfigDir()), std::vector<std::string>{"Vantorek_Prefs.zq8"});
  }
  EXPECT_EQ(testsupport::FolderEntries(elsewhere), (std::vector<std::string>{"new-prefs", "prefs"}));
}

// A process that has ended and been reaped: its id names no process.
pid_t GoneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The new texts of saves whose process was killed before the rename go at
// the next save; those of a process that still runs stay (it may rename
// them yet), and so does whatever else is named alike.
TEST_F(SettingsTest, ASaveRemovesWhatSavesOfRunsNowGoneLeftBesideTheFile) {
  namespace fs = std::filesystem;
  enum class Kind { File, Folder, Link };
  const std::string gone = std::to_string(GoneProcess());
  const std::string running = std::to_string(::getppid());
  const struct {
    std::string name;
    Kind kind;
    bool stays;
  } cases[] = {
      {".Vantorek_Prefs.zq8." + gone + ".0", Kind::File, false},
      {".Vantorek_Prefs.zq8." + gone + ".17", Kind::File, false},
      {".Vantorek_Prefs.zq8." + running + ".0", Kind::File, true},
      {".Vantorek_Prefs.zq8." + gone, Kind::File, true},
      {".Vantorek_Prefs.zq8." + gone + ".x", Kind::File, true},
      {".Vantorek_Prefs.zq8.-" + gone + ".0", Kind::File, true},
      {".Vantorek_Cache.zq8." + gone + ".0", Kind::File, true},
      {"Vantorek_Prefs.zq8." + gone + ".0", Kind::File, true},
      {".Vantorek_Prefs.zq8." + gone + ".1", Kind::Folder, true},
      {".Vantorek_Prefs.zq8." + gone + ".2", Kind::Link, true},
  };
  WriteFile(SettingsPath(), "old\n");
  std::vector<std::string> expected = {"Vantorek_Prefs.zq8"};
  for (const auto& c : cases) {
    const std::string path = ConfigDir() + "/" + c.name;
    switch (c.kind) {
      case Kind::File:
        WriteFile(path, "half a text");
        break;
      case Kind::Folder:
        fs::create_directory(path);
        break;
      case Kind::Link:
        fs::create_symlink(SettingsPath(), path);
        break;
    }
    if (c.stays) expected.push_back(c.name);
  }
  std::sort(expected.begin(), expected.end());

  mGeneralSettings::sSavePrefs("BOTTOM", "1");
  EXPECT_EQ(testsupport::FolderEntries(ConfigDir()), expected);
  EXPECT_EQ(ReadFile(SettingsPath()), "<pPosition>BOTTOM</pPosition>\n<pHotKeyChoice>1</pHotKeyChoice>\n");
}

TEST_F(SettingsTest, AFileThatCannotBeMadeRaisesWithTheValuesAlreadySet) {
  std::filesystem::create_symlink(Home() + "/missing/prefs", SettingsPath());
  EXPECT_THROW(mGeneralSettings::sSavePrefs("TOP", "1"), platform::NilObjectException);
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "TOP");
  EXPECT_EQ(mGeneralSettings::GETpHotKeyChoice(), "1");
  EXPECT_THROW(mGeneralSettings::sLoadPrefs(), platform::NilObjectException);
  EXPECT_EQ(mGeneralSettings::GETpPosition(), "MIDDLE");
}

// A named pipe in the file's place has no writer and no reader: opening it
// the ordinary way would wait for one for ever.
TEST_F(SettingsTest, ANamedPipeIsNeitherReadNorWritten) {
  ASSERT_EQ(::mkfifo(SettingsPath().c_str(), 0600), 0);
  EXPECT_THROW(mGeneralSettings::sLoadPrefs(), platform::NilObjectException);
  EXPECT_THROW(mGeneralSettings::sSavePrefs("TOP", "1"), platform::NilObjectException);
}

}  // namespace
