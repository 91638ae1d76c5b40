// The search's filter over 10,000 installed applications, as Return in the
// launcher's search field runs it: every name of the hidden list upper-cased
// and searched for the text, the matches listed, the hidden list sorted
// again. Once for a text that matches many names (the panel of matches
// shows) and once for a text that matches none (the no-match notice, its
// wait made zero), against `grep -ci` counting the same text in the same
// names in a file.
#include <fstream>
#include <string>
#include <vector>

#include "app/Vantorek.h"
#include "bench/bench_support.h"
#include "codebase/mCodeBaseStd.h"
#include "launcher/wMain.h"
#include "overlay/OverlayLaunched.h"
#include "overlay/tOvlOpen.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/thread.h"

namespace {

constexpr int kNames = 10000;

// Names of two words and a number, so that a short text matches a good part
// of them and a text of rare letters none.
std::vector<std::string> Names() {
  const char* const words[] = {"Photo", "Studio", "Mail",  "Music", "Player", "Office", "Writer",  "Server",
                               "Notes", "Clock",  "Chess", "Maps",  "Books",  "Voice",  "Desktop", "Finder",
                               "Code",  "Editor", "Term",  "Shell", "Paint",  "Draw",   "Audio",   "Video"};
  constexpr int kWords = sizeof words / sizeof words[0];
  std::vector<std::string> names;
  for (int i = 0; i < kNames; ++i)
    names.push_back(std::string(words[i % kWords]) + " " + words[(i * 7 + i / kWords) % kWords] + " " +
                    std::to_string(i));
  return names;
}

// The no-match notice's own part, left out of the filter's time: its overlay
// made, shown and closed.
void NoticeOverlay() {
  App().pAppLaunchName = "No Match Found ...";
  auto thread = platform::New<tOvlOpen>();
  thread->Priority = 20;
  thread->Run();
  platform::DelayMBS(3.0);
  App().pOverlayLaunched->Close();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string home = bench::MakeHome();
  // The offscreen platform's complaints (it cannot raise windows) would bury
  // the figures.
  setenv("QT_LOGGING_RULES", "default.warning=false", 0);
  platform::InitPlatform(argc, argv);
  platform::test::SetDelayScale(0);
  Vantorek app;
  mCodeBaseStd::sSetFileNameConstants();
  mCodeBaseStd::sSetupLocalCache();
  mCodeBaseStd::sGetScreenSize();

  const auto names = Names();
  const std::string file = home + "/names.txt";
  {
    std::ofstream out(file);
    for (const auto& n : names) out << n << '\n';
  }
  auto w = wMain();
  w->Show();
  auto all = w->lstAllApps();
  for (const auto& n : names) {
    all->AddRow(n);
    all->SetRowTag(all->LastIndex(), home + "/Applications/" + n + ".app");
  }
  all->SetSortedColumn(0);
  all->Sort();

  // Return held in the search field: the key routine runs the search.
  platform::test::PressKey(platform::Keyboard::kReturn);
  const auto search = [&](const std::string& text) {
    w->edtSearch()->SetText(text);
    w->edtSearch_KeyDown(*w->edtSearch(), "\r");
  };

  const std::string many = "er";
  const std::string none = "qzx";
  int32_t matches = 0;
  const double manyMs = bench::MedianMs(51, [&] {
    search(many);
    matches = w->lstApps()->ListCount();
  });
  const double noneWholeMs = bench::MedianMs(51, [&] { search(none); });
  const bool noneFound = w->lstApps()->ListCount() == 0 && App().pAppLaunchName == "No Match Found ...";
  const double noticeMs = bench::MedianMs(51, NoticeOverlay);
  const double grepMany = bench::MedianMs(21, [&] { bench::RunQuietly({"grep", "-ci", many, file}); });
  const double grepNone = bench::MedianMs(21, [&] { bench::RunQuietly({"grep", "-ci", none, file}); });

  std::printf("filter: %d names; \"%s\" matches %d, \"%s\" none; the notice's overlay alone %.3f ms, left out\n",
              kNames, many.c_str(), matches, none.c_str(), noticeMs);
  bench::PrintRatio("filter: 10,000 names, many matches", manyMs, "grep -ci, same names", grepMany);
  bench::PrintRatio("filter: 10,000 names, no match", noneWholeMs - noticeMs, "grep -ci, same names", grepNone);
  platform::test::ReleaseKey(platform::Keyboard::kReturn);
  w->Close();
  std::filesystem::remove_all(home);
  return matches > 0 && noneFound ? 0 : 1;
}
