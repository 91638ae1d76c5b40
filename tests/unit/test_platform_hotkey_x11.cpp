// The hot key on a real X server. Each test starts its own Xvfb and runs this
// program again as an X client ("--hotkey-client"): a Qt application on the
// xcb platform with a focused window, which registers a combination and
// reports on stdout what it hears. Keys are typed through XTest (xdotool).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/hotkey.h"

extern char** environ;

namespace {

using platform::HotKey;
using namespace std::chrono_literals;

constexpr uint32_t kXK_Return = 0xff0d;
constexpr uint32_t kXK_Num_Lock = 0xff7f;
constexpr int kMod3Index = 5;  // Shift, Lock, Control, Mod1, Mod2, Mod3, ...

const std::string kPressed = "pressed " + std::to_string(platform::OSTypeFromString("_k47")) + " 1";

// ---- The client ------------------------------------------------------------

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class KeyWindow : public QWindow {
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Space)
      Say("key " + QKeySequence(e->key()).toString().toStdString());
  }
};

class Printer : public platform::HotKeyListener {
 protected:
  void Event_HotKeyPressed(int32_t signature, int32_t id) override {
    Say("pressed " + std::to_string(signature) + " " + std::to_string(id));
  }
};

// argv: --hotkey-client <key code> <modifiers> <id>
int RunClient(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  KeyWindow window;
  window.resize(200, 100);
  window.show();
  window.requestActivate();
  if (QGuiApplication::focusWindow() != &window) {
    QEventLoop focused;
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, &focused, [&](QWindow* w) {
      if (w == &window) focused.quit();
    });
    QTimer::singleShot(5000, &focused, &QEventLoop::quit);
    focused.exec();
  }
  Printer listener;
  listener.Listen();
  HotKey key;
  key.AddKey(std::atoi(argv[2]), std::atoi(argv[3]), platform::OSTypeFromString("_k47"), std::atoi(argv[4]));
  Say("registered " + std::to_string(key.LastError));
  QTimer::singleShot(60000, &app, &QCoreApplication::quit);  // never outlive a lost test
  return app.exec();
}

// ---- Processes -------------------------------------------------------------

std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!overrides.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// A child process whose stdout the test reads line by line. It is killed when
// the object goes, and by the kernel if the test itself dies.
class Process {
 public:
  Process(std::vector<std::string> argv, std::vector<std::string> env, bool quiet) {
    int out[2];
    if (pipe(out) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      dup2(out[1], STDOUT_FILENO);
      if (quiet) freopen("/dev/null", "w", stderr);
      close(out[0]);
      close(out[1]);
      execvpe(argv[0].c_str(), CStrings(argv).data(), CStrings(env).data());
      std::fprintf(stderr, "cannot run %s\n", argv[0].c_str());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~Process() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(100000);
      if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    if (out_ >= 0) close(out_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The next line of output; none after the timeout or at the end of output.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[256];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

int RunToEnd(std::vector<std::string> argv, std::vector<std::string> env) {
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0].c_str(), nullptr, nullptr, CStrings(argv).data(), CStrings(env).data()) != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- A second X client, for grabs and keyboard state -----------------------

struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

class XClient {
 public:
  explicit XClient(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {}
  ~XClient() { xcb_disconnect(c_); }
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return xcb_connection_has_error(c_) == 0; }
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

  std::vector<xcb_keycode_t> Keycodes(uint32_t keysym) const {
    std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t*)> symbols(xcb_key_symbols_alloc(c_),
                                                                              xcb_key_symbols_free);
    const Owned<xcb_keycode_t> list(xcb_key_symbols_get_keycode(symbols.get(), keysym));
    std::vector<xcb_keycode_t> keycodes;
    for (const xcb_keycode_t* k = list.get(); k && *k; ++k) keycodes.push_back(*k);
    return keycodes;
  }

  // Holds one exact combination; true when the server granted it.
  bool Grab(uint32_t keysym, uint16_t modifiers) {
    bool granted = true;
    for (xcb_keycode_t k : Keycodes(keysym)) {
      const auto cookie =
          xcb_grab_key_checked(c_, 0, Root(), modifiers, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
      if (Owned<xcb_generic_error_t>(xcb_request_check(c_, cookie))) granted = false;
    }
    return granted;
  }

  // The modifier and lock bits as the server has them now.
  uint16_t State() const {
    const Owned<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c_, xcb_query_pointer(c_, Root()), nullptr));
    return reply ? reply->mask & 0xff : 0;
  }

  // Puts the keys of the keysym on modifier `index` alone; true on success.
  bool MoveToModifier(uint32_t keysym, int index) {
    const Owned<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(c_, xcb_get_modifier_mapping(c_), nullptr));
    if (!map) return false;
    const int per = map->keycodes_per_modifier;
    std::vector<xcb_keycode_t> rows(xcb_get_modifier_mapping_keycodes(map.get()),
                                    xcb_get_modifier_mapping_keycodes(map.get()) + 8 * per);
    const std::vector<xcb_keycode_t> moved = Keycodes(keysym);
    for (xcb_keycode_t& k : rows)
      if (std::find(moved.begin(), moved.end(), k) != moved.end()) k = 0;
    size_t next = 0;
    for (int i = 0; i < per && next < moved.size(); ++i)
      if (rows[index * per + i] == 0) rows[index * per + i] = moved[next++];
    if (next < moved.size()) return false;
    const Owned<xcb_set_modifier_mapping_reply_t> set(
        xcb_set_modifier_mapping_reply(c_, xcb_set_modifier_mapping(c_, per, rows.data()), nullptr));
    return set && set->status == XCB_MAPPING_STATUS_SUCCESS;
  }

 private:
  xcb_connection_t* c_;
};

// ---- The tests -------------------------------------------------------------

class HotKeyOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantorek-hotkey-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
        Environment({}), true);
    const std::optional<std::string> number = xvfb_->ReadLine(20s);
    ASSERT_TRUE(number.has_value()) << "Xvfb did not start (the package xvfb provides it)";
    display_ = ":" + *number;
  }

  void TearDown() override {
    xvfb_.reset();
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  std::vector<std::string> ClientEnvironment() const {
    return Environment({{"DISPLAY", display_},
                        {"QT_QPA_PLATFORM", "xcb"},
                        {"HOME", home_},
                        {"XDG_CONFIG_HOME", home_ + "/.config"},
                        {"XDG_RUNTIME_DIR", home_}});
  }

  // A client that has registered Command+Return with id 1; its LastError in `error`.
  std::unique_ptr<Process> StartClient(std::string& error) {
    auto client = std::make_unique<Process>(
        std::vector<std::string>{std::filesystem::read_symlink("/proc/self/exe"), "--hotkey-client",
                                 std::to_string(HotKey::kKeyReturn), std::to_string(HotKey::kCommand), "1"},
        ClientEnvironment(), false);
    const std::optional<std::string> line = client->ReadLine(20s);
    error = line && line->rfind("registered ", 0) == 0 ? line->substr(11) : "no answer";
    return client;
  }

  void Type(const std::string& keys) { ASSERT_EQ(RunToEnd({"xdotool", "key", keys}, ClientEnvironment()), 0) << keys; }

  std::string home_;
  std::string display_;
  std::unique_ptr<Process> xvfb_;
};

TEST_F(HotKeyOnX11, ThePressReachesTheListenerWhateverTheLocksAndOtherKeysPassThrough) {
  std::string error;
  const auto client = StartClient(error);
  ASSERT_EQ(error, "0");
  XClient x(display_);
  ASSERT_TRUE(x.Connected());

  Type("Return");
  EXPECT_EQ(client->ReadLine(), "key Return");
  Type("super+space");
  EXPECT_EQ(client->ReadLine(), "key Space");
  Type("super+Return");
  EXPECT_EQ(client->ReadLine(), kPressed);

  Type("Caps_Lock");
  ASSERT_TRUE(x.State() & XCB_MOD_MASK_LOCK);
  Type("super+Return");
  EXPECT_EQ(client->ReadLine(), kPressed);
  Type("Num_Lock");
  Type("super+Return");
  EXPECT_EQ(client->ReadLine(), kPressed);
  Type("Return");
  EXPECT_EQ(client->ReadLine(), "key Return");
}

TEST_F(HotKeyOnX11, NumLockIsFoundOnWhicheverModifierHoldsIt) {
  XClient x(display_);
  ASSERT_TRUE(x.Connected());
  ASSERT_TRUE(x.MoveToModifier(kXK_Num_Lock, kMod3Index));
  std::string error;
  const auto client = StartClient(error);
  ASSERT_EQ(error, "0");

  Type("Num_Lock");
  ASSERT_EQ(x.State(), XCB_MOD_MASK_3);
  Type("super+Return");
  EXPECT_EQ(client->ReadLine(), kPressed);
}

TEST_F(HotKeyOnX11, AHeldCombinationIsRefusedWithBadAccessAndNothingOfItStaysTaken) {
  auto holder = std::make_unique<XClient>(display_);
  ASSERT_TRUE(holder->Connected());
  // Only the CapsLock variant is held: the other variants the refused
  // registration took must be given back.
  ASSERT_TRUE(holder->Grab(kXK_Return, XCB_MOD_MASK_4 | XCB_MOD_MASK_LOCK));

  std::string error;
  const auto refused = StartClient(error);
  EXPECT_EQ(error, std::to_string(HotKey::kBadAccess));

  holder.reset();
  const auto accepted = StartClient(error);
  ASSERT_EQ(error, "0");
  Type("super+Return");
  EXPECT_EQ(accepted->ReadLine(), kPressed);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--hotkey-client") return RunClient(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
