#pragma once
// What every unit test stands on: the platform up (offscreen), a fresh
// application object, a temporary HOME and config folder, the bundle's
// Resources at hand, and the platform's doubles in place: alerts recorded
// instead of shown, a hot key the test presses, a main screen of 1280 by 800
// and short delays.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Vantorek.h"
#include "platform/testing/application.h"
#include "platform/testing/dialog.h"
#include "platform/testing/hotkey.h"
#include "platform/testing/screen.h"
#include "platform/testing/thread.h"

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
  const std::vector<platform::test::ShownDialog>& Dialogs() const { return doubles_->dialogs.Shown(); }
  // Hot keys register with a backend the test presses (the offscreen platform has no X11).
  platform::test::PressableHotKeys& HotKeys() { return doubles_->hotKeys; }
  // The executable's place: the built bundle's unless a test moves it.
  platform::test::ExecutableAt& Executable() { return doubles_->executable; }
  // Every delay takes a thousandth of its time unless a test says otherwise.
  platform::test::ScaledDelay& Delays() { return doubles_->delay; }

  std::unique_ptr<TestVantorek> app_;

 private:
  struct Doubles {
    explicit Doubles(std::string executablePath) : executable(std::move(executablePath)) {}
    platform::test::ExecutableAt executable;
    platform::test::MainScreenSize screen{1280, 800};
    platform::test::ScaledDelay delay{0.001};
    platform::test::DialogRecorder dialogs;
    platform::test::PressableHotKeys hotKeys;
  };
  std::string home_;
  std::unique_ptr<Doubles> doubles_;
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
