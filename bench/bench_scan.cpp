// The application scan over a large Applications folder (10,000 bundles in
// 500 folders), against `find <folder> -maxdepth 2` walking the same tree in
// the same run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Vantorek.h"
#include "bench/bench_support.h"
#include "launcher/wMain.h"
#include "platform/widgets/application.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 500;
constexpr int kBundlesPerFolder = 20;

void MakeApplications(const std::string& apps) {
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = apps + "/Group " + std::to_string(f);
    for (int b = 0; b < kBundlesPerFolder; ++b)
      fs::create_directories(folder + "/App " + std::to_string(f * kBundlesPerFolder + b) + ".app/Contents/MacOS");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::InitPlatform(argc, argv);
  const std::string home = bench::MakeHome();
  const std::string apps = home + "/Applications";
  MakeApplications(apps);

  Vantorek app;
  const auto window = wMain();
  window->Hide();

  const auto [scan, find] = bench::AlternatingMedians(
      21, [&] { window->sInitiallyPopulateAppList(); }, [&] { bench::RunQuietly({"find", apps, "-maxdepth", "2"}); });
  const int listed = window->lstAllApps()->ListCount();

  bench::PrintRatio("scan: 10,000 bundles in 500 folders", scan, "find -maxdepth 2", find);
  platform::CloseAllWindows();
  fs::remove_all(home);
  return listed == kFolders * kBundlesPerFolder ? 0 : 1;
}
