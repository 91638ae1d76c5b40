// The launch overlay on a real X server, with and without a compositor. Each
// test starts its own Xvfb and runs this program again as an X client
// ("--overlay-client <report file>"): over a plain window of a known colour
// it shows the launch overlay, reads the screen back, clicks the overlay
// through XTest (xdotool) and writes what it found to the report file.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Vantorek.h"
#include "overlay/OverlayLaunched.h"
#include "overlay/tOvlOpen.h"
#include "platform/core/thread.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const QColor kBackground(0x3b, 0x6e, 0xa5);

// ---- Processes -------------------------------------------------------------

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Starts a program; `fd3`, when given, becomes its descriptor 3.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int fd3 = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, CStrings(argv).data(), CStrings(env).data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Xvfb on a display number of its own choosing (so tests running side by
// side never share one); the number, or empty when it did not start.
std::string StartXvfb(pid_t& pid, const std::vector<std::string>& env) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, env, out[1]);
  close(out[1]);
  std::string number;
  pollfd p{out[0], POLLIN, 0};
  char c;
  while (pid > 0 && poll(&p, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') number += c;
  close(out[0]);
  return number;
}

// Whether the child still runs; an ended one is left for Wait to collect.
bool Running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Waits until a compositing manager owns the screen's compositor selection,
// as it does once it composites; false when the compositor ends first or
// takes longer than ten seconds.
bool CompositorTakesOver(const std::string& display, pid_t compositor) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  bool owned = false;
  if (!xcb_connection_has_error(connection)) {
    const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    QElapsedTimer clock;
    clock.start();
    while (atom && !owned && clock.elapsed() < 10000 && Running(compositor)) {
      xcb_get_selection_owner_reply_t* owner =
          xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
      owned = owner && owner->owner != XCB_NONE;
      free(owner);
      if (!owned) std::this_thread::sleep_for(10ms);
    }
    free(atom);
  }
  xcb_disconnect(connection);
  return owned;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  Wait(pid);
}

// ---- The client ------------------------------------------------------------

// Processes events for a while, or until `done` says so.
template <class F>
bool WaitFor(F done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

QImage Screen(int x, int y, int w, int h) {
  return QGuiApplication::primaryScreen()->grabWindow(0, x, y, w, h).toImage().convertToFormat(QImage::Format_RGB32);
}

std::string Hex(QColor c) { return c.name().mid(1).toStdString(); }

// argv: --overlay-client <report file>
int RunClient(int argc, char** argv) {
  platform::InitPlatform(argc, argv);
  std::ofstream report(argv[2]);

  // Something to see through the overlay, holding the focus.
  QWidget plain;
  plain.setWindowFlags(Qt::FramelessWindowHint);
  plain.setStyleSheet("background-color: " + kBackground.name());
  plain.setAutoFillBackground(true);
  plain.setGeometry(0, 500, 800, 300);
  plain.show();
  plain.windowHandle()->requestActivate();
  WaitFor([&] { return Screen(600, 600, 1, 1).pixelColor(0, 0) == kBackground; });
  WaitFor([&] { return QGuiApplication::focusWindow() == plain.windowHandle(); }, 2000);
  const bool focusedBefore = QGuiApplication::focusWindow() == plain.windowHandle();

  Vantorek app;
  App().pMainScreenHeight = 800;
  App().pAppLaunchName = "No Match Found ...";
  auto thread = platform::New<tOvlOpen>();
  thread->Priority = 20;
  thread->Run();
  platform::YieldToThreads();
  // Overlay at (65, 650), 506 by 100; its box 486 wide.
  WaitFor([&] { return Screen(65 + 250, 650 + 8, 1, 1).pixelColor(0, 0) != kBackground; });
  const QImage shot = Screen(65, 650, 506, 100);
  int white = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y) == Qt::white) ++white;
  report << "box " << Hex(shot.pixelColor(250, 8)) << "\n"
         << "strip " << Hex(shot.pixelColor(496, 50)) << "\n"
         << "white " << white << "\n"
         << "focus " << (focusedBefore && QGuiApplication::focusWindow() == plain.windowHandle() ? "kept" : "lost")
         << "\n";

  std::string clicked = "none";
  App().pOverlayLaunched->MouseDown = [&](int32_t x, int32_t y, int32_t button, int32_t, int32_t) {
    clicked = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(button);
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  const pid_t xdotool = Spawn({"xdotool", "mousemove", "100", "700", "click", "1"}, env);
  WaitFor([&] { return clicked != "none"; });
  Wait(xdotool);
  report << "click " << clicked << "\n";

  App().pOverlayLaunched->Close();
  WaitFor([&] { return Screen(65 + 250, 650 + 8, 1, 1).pixelColor(0, 0) == kBackground; });
  report << "closed " << Hex(Screen(65 + 250, 650 + 8, 1, 1).pixelColor(0, 0)) << "\n";
  return 0;
}

// ---- The tests -------------------------------------------------------------

class OverlayOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantorek-overlay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    const std::string number = StartXvfb(xvfb_, Environment());
    ASSERT_FALSE(number.empty()) << "Xvfb did not start (the package xvfb provides it)";
    display_ = ":" + number;
  }

  void TearDown() override {
    Stop(xvfb_);
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env;
    const std::map<std::string, std::string> own = {{"DISPLAY", display_},
                                                    {"QT_QPA_PLATFORM", "xcb"},
                                                    {"HOME", home_},
                                                    {"XDG_CONFIG_HOME", home_ + "/.config"},
                                                    {"XDG_RUNTIME_DIR", home_}};
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!own.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [name, value] : own) env.push_back(name + "=" + value);
    return env;
  }

  std::map<std::string, std::string> RunClient() {
    const std::string file = home_ + "/report";
    const pid_t client = Spawn({"timeout", "60", fs::read_symlink("/proc/self/exe"), "--overlay-client", file},
                               Environment());
    EXPECT_EQ(Wait(client), 0);
    std::map<std::string, std::string> report;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      const size_t space = line.find(' ');
      report[line.substr(0, space)] = line.substr(space + 1);
    }
    return report;
  }

  // What a user sees: the plain window darkened by half inside the box, left
  // as it is in the clear strip, white letters, the focus where it was, and
  // a click reaching the overlay at its own coordinates.
  static void ExpectLaunchOverlaySeen(const std::map<std::string, std::string>& report) {
    ASSERT_EQ(report.count("box"), 1u) << "the client reported nothing";
    const QColor box(QString::fromStdString("#" + report.at("box")));
    EXPECT_NEAR(box.red(), kBackground.red() * 128 / 255, 2) << report.at("box");
    EXPECT_NEAR(box.green(), kBackground.green() * 128 / 255, 2) << report.at("box");
    EXPECT_NEAR(box.blue(), kBackground.blue() * 128 / 255, 2) << report.at("box");
    EXPECT_EQ(report.at("strip"), Hex(kBackground));
    EXPECT_GT(std::stoi(report.at("white")), 1500);
    EXPECT_EQ(report.at("focus"), "kept");
    EXPECT_EQ(report.at("click"), "35 50 1");
    EXPECT_EQ(report.at("closed"), Hex(kBackground));
  }

  std::string home_;
  std::string display_;
  pid_t xvfb_ = -1;
};

TEST_F(OverlayOnX11, WithoutACompositorTheOverlayComposesOverTheScreenBeneath) {
  ExpectLaunchOverlaySeen(RunClient());
}

TEST_F(OverlayOnX11, WithACompositorTheOverlayIsTranslucent) {
  const pid_t compositor = Spawn({"xcompmgr"}, Environment());
  if (compositor <= 0) GTEST_SKIP() << "no compositor to test with (the package xcompmgr provides one)";
  if (!CompositorTakesOver(display_, compositor)) {
    Stop(compositor);
    FAIL() << "xcompmgr did not take over compositing";
  }
  ExpectLaunchOverlaySeen(RunClient());
  Stop(compositor);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--overlay-client") return RunClient(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
