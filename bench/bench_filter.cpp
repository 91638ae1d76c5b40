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
#include "platform/testing/keyboard.h"
#include "platform/testing/thread.h"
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

// The no-match notice's own part, timed apart and taken off the no-match
// search's time: its overlay made, shown and closed.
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
  const platform::test::ScaledDelay noWait(0);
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

  // Return pressed in the search field: the key routine runs the search.
  // (The notice's overlay coming up lets go of every key, so each search
  // presses Return anew.)
  const auto search = [&](const std::string& text) {
    w->edtSearch()->SetText(text);
    platform::test::PressKey(platform::Keyboard::kReturn);
    w->edtSearch_KeyDown(*w->edtSearch(), "\r");
    platform::test::ReleaseKey(platform::Keyboard::kReturn);
  };

  const std::string many = "er";
  const std::string none = "qzx";
  int32_t matches = 0;
  const double manyMs = bench::MedianMs(51, [&] {
    search(many);
    matches = w->lstApps()->ListCount();
  });
  int notices = 0;
  const double noneWholeMs = bench::MedianMs(51, [&] {
    App().pOverlayLaunched = nullptr;
    search(none);
    notices += App().pOverlayLaunched && w->lstApps()->ListCount() == 0;
  });
  const double noticeMs = bench::MedianMs(51, NoticeOverlay);
  const double grepMany = bench::MedianMs(21, [&] { bench::RunQuietly({"grep", "-ci", many, file}); });
  const double grepNone = bench::MedianMs(21, [&] { bench::RunQuietly({"grep", "-ci", none, file}); });

  char manyLabel[64];
  std::snprintf(manyLabel, sizeof manyLabel, "filter: 10,000 names, %d match", matches);
  bench::PrintRatio(manyLabel, manyMs, "grep -ci, same names", grepMany);
  bench::PrintRatio("filter: 10,000 names, none match", noneWholeMs - noticeMs, "grep -ci, same names", grepNone);
  w->Close();
  std::filesystem::remove_all(home);
  return matches > 0 && notices == 51 ? 0 : 1;
}
