#include "tests/unit/support.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codebase/mCodeBaseStd.h"
#include "platform/widgets/window.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {
void EnsurePlatform() {
  static int argc = 1;
  static char name[] = "vantorek-test";
  static char* argv[] = {name, nullptr};
  platform::InitPlatform(argc, argv);
}
}  // namespace

void VantorekTest::SetUp() {
  EnsurePlatform();
  std::string pattern = (fs::temp_directory_path() / "vantorek-test-XXXXXX").string();
  home_ = mkdtemp(pattern.data());
  setenv("HOME", home_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
  doubles_ = std::make_unique<Doubles>(std::string(VANTOREK_TEST_BUNDLE) + "/bin/vantorek");
  app_ = std::make_unique<TestVantorek>();
}

void VantorekTest::TearDown() {
  // Windows a test had made (start-up makes the launcher's) go with it.
  platform::CloseAllWindows();
  app_.reset();
  doubles_.reset();
  std::error_code ignored;
  fs::permissions(home_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(home_, ignored);
}

void VantorekTest::FormFileNames() { mCodeBaseStd::sSetFileNameConstants(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

bool FileExists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

FileSizeLimit::FileSizeLimit(size_t bytes) {
  getrlimit(RLIMIT_FSIZE, &before_);
  signal_ = std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, before_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &before_);
  std::signal(SIGXFSZ, signal_);
}

}  // namespace testsupport
