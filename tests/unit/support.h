#pragma once
// What every unit test stands on: the platform up (offscreen), a fresh
// application object, a temporary HOME and config folder, the bundle's
// Resources at hand, alerts recorded instead of shown, and short delays.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Vantorek.h"
#include "platform/dialog.h"
#include "platform/hotkey.h"

namespace testsupport {

// The application object with its Open event reachable from tests.
class TestVantorek : public Vantorek {
 public:
  using Vantorek::Event_Open;
};

class VantorekTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the start-up file-name step so the cache and settings paths point
  // into the temporary config folder.
  void FormFileNames();
  std::string Home() const { return home_; }
  std::string ConfigDir() const { return home_ + "/.config"; }
  std::string CachePath() const { return ConfigDir() + "/Vantorek_Cache.zq8"; }
  std::string SettingsPath() const { return ConfigDir() + "/Vantorek_Prefs.zq8"; }
  const std::vector<platform::test::ShownDialog>& Dialogs() const { return dialogs_->Shown(); }
  // Hot keys register with a backend the test presses (the offscreen platform has no X11).
  platform::test::HotKeyBackend& HotKeys() { return *hotKeys_; }

  std::unique_ptr<TestVantorek> app_;

 private:
  std::string home_;
  std::unique_ptr<platform::test::DialogRecorder> dialogs_;
  std::unique_ptr<platform::test::HotKeyBackend> hotKeys_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// While one lives, no file of this process grows past `bytes`: a write
// beyond fails as it would on a full disk (EFBIG; the signal the system would
// send with it is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int) = nullptr;
};

}  // namespace testsupport
