// Claiming a start: one running copy per settings folder, which later starts
// reach and which answers them, whatever the spelling of the folder's path
// and whatever the environment of each start; a start without a guard says
// so; the copies meet in a folder of this user's alone, whatever the umask,
// and change nothing outside it; a socket left by a killed copy stops nobody; starts at the same moment end
// with exactly one running copy; a copy that does not answer is named within
// the start's 5 s; another user's process listening at the socket is never
// handed over to. Other copies are forked processes of this test, or
// threads.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/start/start.h"
#include "tests/unit/support.h"

namespace fs = std::filesystem;

namespace {

using platform::ClaimStart;
using platform::StartClaim;
using platform::SystemFolders;
using Outcome = platform::StartClaim::Outcome;
using Clock = std::chrono::steady_clock;

constexpr const char* kHandedOver = "already running; its launcher is shown";

// Ends a claim the way a copy that quits does.
void Release(const StartClaim& claim) {
  if (claim.laterStarts >= 0) ::close(claim.laterStarts);
}

// Serves one later start as the running copy does, if one comes.
void ServeWhileWaiting(int laterStarts, const std::atomic<bool>& done) {
  while (!done) {
    pollfd wait{laterStarts, POLLIN, 0};
    if (::poll(&wait, 1, 20) <= 0) continue;
    if (const int start = platform::AcceptLaterStart(laterStarts); start >= 0) platform::AnswerLaterStart(start);
  }
}

// A later start, made on a thread while this one serves the running copy's
// socket.
StartClaim StartWhileServing(int laterStarts, const SystemFolders& system) {
  std::atomic<bool> done = false;
  StartClaim claim;
  std::thread start([&] {
    claim = ClaimStart(system);
    done = true;
  });
  if (laterStarts >= 0) ServeWhileWaiting(laterStarts, done);
  start.join();
  return claim;
}

// The sockets in a folder, where a running copy may listen.
std::vector<std::string> SocketsIn(const std::string& folder) {
  std::vector<std::string> sockets;
  std::error_code missing;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, missing))
    if (entry.is_socket()) sockets.push_back(entry.path().string());
  return sockets;
}

fs::perms PermissionsOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

// Every path under a folder, links not followed; none when it is missing.
std::set<std::string> Tree(const std::string& folder) {
  std::set<std::string> paths;
  std::error_code missing;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, missing);
       it != fs::recursive_directory_iterator(); ++it)
    paths.insert(it->path().string());
  return paths;
}

// The permissions and content of every regular file under a folder.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& path : Tree(folder))
    if (fs::is_regular_file(fs::symlink_status(path)))
      files[path] = std::to_string(static_cast<int>(PermissionsOf(path))) + " " + testsupport::ReadFile(path);
  return files;
}

void MakeFolder(const std::string& folder, fs::perms perms) {
  fs::create_directories(folder);
  fs::permissions(folder, perms);
}

std::string User() { return std::to_string(::geteuid()); }

// The system's folders for the copies of a test, in a folder of its own,
// with or without a runtime folder for this user.
struct System {
  std::string root;
  std::string runtime() const { return root + "/run-user/" + User(); }
  std::string temporary() const { return root + "/tmp"; }
  SystemFolders folders() const { return {root + "/run-user", temporary()}; }
  void Make(bool withRuntime) const {
    MakeFolder(root + "/run-user", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    if (withRuntime) MakeFolder(runtime(), fs::perms::owner_all);
    MakeFolder(temporary(), fs::perms::all | fs::perms::sticky_bit);
  }
};

class StartTest : public testsupport::VantorekTest {
 protected:
  void SetUp() override {
    VantorekTest::SetUp();
    TheSystem().Make(true);
  }

  void TearDown() override {
    KillCopies();
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) unsetenv(variable);
    VantorekTest::TearDown();
  }

  System TheSystem() const { return {Home() + "/system"}; }
  // The runtime folder that the system gives this user, where the copies meet.
  std::string Runtime() const { return TheSystem().runtime(); }
  StartClaim Claim() const { return ClaimStart(TheSystem().folders()); }
  StartClaim LaterStart(int laterStarts) const { return StartWhileServing(laterStarts, TheSystem().folders()); }

  // A copy in a process of its own: it claims the start, writes 'F' (running
  // copy) or 'H' (handed over) to `report`, and then serves later starts
  // until it is killed. With a `go` pipe it first waits for the word.
  pid_t Copy(int report, int go = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
      char word;
      if (go >= 0 && ::read(go, &word, 1) < 0) ::_exit(1);
      const StartClaim claim = Claim();
      const char role = claim.outcome == Outcome::HandedOver ? 'H' : 'F';
      if (::write(report, &role, 1) != 1) ::_exit(1);
      const std::atomic<bool> never = false;
      if (claim.laterStarts >= 0) ServeWhileWaiting(claim.laterStarts, never);
      ::pause();
      ::_exit(0);
    }
    children_.push_back(child);
    return child;
  }

  void KillCopies() {
    for (const pid_t child : children_) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    children_.clear();
  }

  std::vector<pid_t> children_;
};

// What a start finds in its environment; an empty text leaves the variable
// unset.
struct Environment {
  std::string home = "", config = "", runtime = "", temporary = "";
  void Apply() const {
    const std::pair<const char*, const std::string&> variables[] = {
        {"HOME", home}, {"XDG_CONFIG_HOME", config}, {"XDG_RUNTIME_DIR", runtime}, {"TMPDIR", temporary}};
    for (const auto& [name, value] : variables) {
      if (value.empty()) {
        unsetenv(name);
      } else {
        setenv(name, value.c_str(), 1);
      }
    }
  }
};

// Two starts of one user, the first running the program: the environment
// of each (given the folder of the case, and making what it names).
struct MeetingCase {
  const char* what;
  std::function<Environment(const std::string&)> first;
  std::function<Environment(const std::string&)> later;
  bool handedOver = true;
};

// A later start for the same settings folder reaches the running copy
// however its path is spelt, from HOME or from XDG_CONFIG_HOME, and whatever
// runtime and temporary folders its environment names, as starts from a
// desktop, a terminal, ssh, su or cron differ; whether the system gives this
// user a runtime folder or not.
TEST_F(StartTest, ALaterStartForTheSameSettingsFolderReachesTheRunningCopyWhateverItsSpellingAndEnvironment) {
  constexpr auto kOwner = fs::perms::owner_all;
  constexpr auto kShared = fs::perms::all | fs::perms::sticky_bit;
  const auto settings = [](const std::string& h) { return Environment{h, h + "/.config"}; };
  const auto spelt = [](const std::string& spelling) {
    return [spelling](const std::string& h) { return Environment{h, h + spelling}; };
  };
  const auto session = [](const std::string& h) {
    MakeFolder(h + "/session", kOwner);
    return Environment{h, h + "/.config", h + "/session"};
  };
  const auto sharedWithTemporary = [](const std::string& name) {
    return [name](const std::string& h) {
      MakeFolder(h + "/.config", kShared);
      MakeFolder(h + "/" + name, kShared);
      return Environment{h, h + "/.config", "", h + "/" + name};
    };
  };
  const MeetingCase cases[] = {
      {"the same spelling", settings, settings},
      {"a trailing slash", settings, spelt("/.config/")},
      {"a doubled slash", settings, spelt("//.config")},
      {"a \".\" in the path", settings, spelt("/./.config")},
      {"a \"..\" in the path",
       [&](const std::string& h) {
         MakeFolder(h + "/Applications", kOwner);
         return settings(h);
       },
       spelt("/Applications/../.config")},
      {"a link to the folder",
       [&](const std::string& h) {
         MakeFolder(h + "/.config", kOwner);
         fs::create_directory_symlink(h + "/.config", h + "/link");
         return settings(h);
       },
       spelt("/link")},
      {"HOME alone, then HOME with a trailing slash", [](const std::string& h) { return Environment{h}; },
       [](const std::string& h) { return Environment{h + "/"}; }},
      {"HOME alone, then XDG_CONFIG_HOME", [](const std::string& h) { return Environment{h}; }, settings},
      {"a session's runtime folder, then none", session, settings},
      {"no runtime folder, then a session's", settings, session},
      {"one temporary folder, then another, the settings folder shared", sharedWithTemporary("tmp-a"),
       sharedWithTemporary("tmp-b")},
      {"another settings folder", settings, spelt("/other"), false},
  };
  for (const bool withRuntime : {true, false}) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const MeetingCase& c = cases[i];
      SCOPED_TRACE(testing::Message() << c.what << (withRuntime ? ", a runtime folder" : ", no runtime folder"));
      const std::string h = Home() + "/" + (withRuntime ? "with" : "without") + "-" + std::to_string(i);
      MakeFolder(h, kOwner);
      const System system{h + "/system"};
      system.Make(withRuntime);
      c.first(h).Apply();
      const StartClaim first = ClaimStart(system.folders());
      EXPECT_EQ(first.outcome, Outcome::Run);
      EXPECT_EQ(first.said, "");
      EXPECT_GE(first.laterStarts, 0);

      c.later(h).Apply();
      const StartClaim later = StartWhileServing(first.laterStarts, system.folders());
      EXPECT_EQ(later.outcome, c.handedOver ? Outcome::HandedOver : Outcome::Run);
      EXPECT_EQ(later.said, c.handedOver ? kHandedOver : "");
      EXPECT_EQ(later.laterStarts >= 0, !c.handedOver);
      Release(first);
      Release(later);
    }
  }
}

// A start that has no settings folder to guard meets no other start: it
// runs unguarded, and says so.
TEST_F(StartTest, AStartWithoutASettingsFolderRunsUnguardedAndSaysSo) {
  const std::pair<const char*, Environment> cases[] = {
      {"neither HOME nor XDG_CONFIG_HOME", {}},
      {"a relative HOME", {"home"}},
      {"a relative XDG_CONFIG_HOME and no HOME", {"", "config"}},
      {"a settings folder that cannot be made", {Home() + "/missing/home"}},
  };
  for (const auto& [what, environment] : cases) {
    SCOPED_TRACE(what);
    environment.Apply();
    const StartClaim claim = Claim();
    EXPECT_EQ(claim.outcome, Outcome::Run);
    EXPECT_LT(claim.laterStarts, 0);
    EXPECT_TRUE(claim.said.ends_with(": this copy runs on its own")) << claim.said;
  }
}

// Each setup makes a world of its own: its settings folder, the system's
// folders (this user's runtime folder made by the setup, if any, and the
// temporary folder where the private folder goes), a folder beside them, and
// what the setup plants there.
struct World {
  std::string root;
  std::string settings() const { return root + "/settings"; }
  System system() const { return {root + "/system"}; }
  std::string runtime() const { return system().runtime(); }
  std::string own() const { return system().temporary() + "/vantorek-" + User(); }
  std::string elsewhere() const { return root + "/elsewhere"; }
};

// A listening socket at a path that nobody serves.
int ListenAt(const std::string& path) {
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0) {
    ::close(listener);
    return -1;
  }
  return listener;
}

// A path of `length` characters for the settings folder, in the world.
std::string SettingsOfLength(const World& world, size_t length) {
  std::string path = world.root + "/";
  path += std::string(length - path.size(), 's');
  return path;
}

// The name the copies give their lock and socket ("vantorek-<hash>"),
// learnt from a claim in a scratch world with a runtime folder of ours.
std::string MeetingName(const World& world) {
  const System scratch{world.root + "/scratch"};
  scratch.Make(true);
  const StartClaim claim = ClaimStart(scratch.folders());
  const std::vector<std::string> sockets = SocketsIn(scratch.runtime());
  Release(claim);
  fs::remove_all(scratch.root);
  return sockets.empty() ? "" : fs::path(sockets.front()).stem().string();
}

struct PlaceCase {
  const char* what;
  std::function<void(const World&)> setup;
  std::function<std::string(const World&)> meeting;  // the folder the copies meet in; empty: none
};

void MakeRuntime(const World& world, fs::perms perms) { MakeFolder(world.runtime(), perms); }

// The copies meet only in a folder of this user's alone, and only its lock
// and socket, both mode 0600, are made there (beside the settings folder
// when missing): not through a link, not in a folder others may write in,
// under whatever umask. A runtime or private folder that is there but not
// ours alone, or a lock that is not, leaves the start unguarded, saying so.
// A second start meets the first. Nothing outside the meeting place changes.
TEST_F(StartTest, TheCopiesMeetInAFolderOfThisUsersAlone) {
  constexpr auto kOwner = fs::perms::owner_all;
  constexpr auto kEveryone = fs::perms::all;
  const auto runtime = [](const World& w) { return w.runtime(); };
  const auto settings = [](const World& w) { return w.settings(); };
  const auto own = [](const World& w) { return w.own(); };
  const auto none = [](const World&) { return std::string(); };
  const auto noRuntime = [](const World&) {};
  const auto sharedSettings = [](const World& w) { MakeFolder(w.settings(), kEveryone | fs::perms::sticky_bit); };
  const size_t addressHolds = sizeof(sockaddr_un::sun_path) - 1;
  const PlaceCase cases[] = {
      {"a runtime folder of ours", [&](const World& w) { MakeRuntime(w, kOwner); }, runtime},
      {"a runtime folder we cannot write in",
       [&](const World& w) { MakeRuntime(w, fs::perms::owner_read | fs::perms::owner_exec); }, none},
      {"a runtime folder others can write in", [&](const World& w) { MakeRuntime(w, kEveryone); }, none},
      {"a runtime folder that is a link to one of ours",
       [&](const World& w) {
         MakeFolder(w.elsewhere(), kOwner);
         fs::create_directory_symlink(w.elsewhere(), w.runtime());
       },
       none},
      {"no runtime folder and no settings folder yet", noRuntime, settings},
      {"a settings folder others can write in", sharedSettings, own},
      {"a settings folder that is a link to one of ours",
       [&](const World& w) {
         MakeFolder(w.elsewhere(), kOwner);
         fs::create_directory_symlink(w.elsewhere(), w.settings());
       },
       [](const World& w) { return w.elsewhere(); }},
      {"a settings path of the length a socket address holds",
       [&](const World& w) { setenv("XDG_CONFIG_HOME", SettingsOfLength(w, addressHolds).c_str(), 1); },
       [&](const World& w) { return SettingsOfLength(w, addressHolds); }},
      {"a settings path longer than a socket address holds",
       [&](const World& w) { setenv("XDG_CONFIG_HOME", SettingsOfLength(w, 2 * addressHolds).c_str(), 1); },
       [&](const World& w) { return SettingsOfLength(w, 2 * addressHolds); }},
      {"the private folder's name taken by a link",
       [&](const World& w) {
         sharedSettings(w);
         MakeFolder(w.elsewhere(), kOwner);
         fs::create_directory_symlink(w.elsewhere(), w.own());
       },
       none},
      {"a link at the lock's path",
       [&](const World& w) {
         MakeRuntime(w, kOwner);
         MakeFolder(w.elsewhere(), kEveryone);
         fs::create_symlink(w.elsewhere() + "/planted", w.runtime() + "/" + MeetingName(w) + ".lock");
       },
       none},
      {"a hard link at the lock's path to a file of ours",
       [&](const World& w) {
         MakeRuntime(w, kOwner);
         MakeFolder(w.elsewhere(), kOwner);
         testsupport::WriteFile(w.elsewhere() + "/precious", "precious");
         fs::permissions(w.elsewhere() + "/precious", fs::perms::owner_read | fs::perms::owner_write |
                                                          fs::perms::group_read | fs::perms::others_read);
         fs::create_hard_link(w.elsewhere() + "/precious", w.runtime() + "/" + MeetingName(w) + ".lock");
       },
       none},
      {"a link at the socket's path to a socket that listens",
       [&](const World& w) {
         MakeRuntime(w, kOwner);
         MakeFolder(w.elsewhere(), kOwner);
         ListenAt(w.elsewhere() + "/listening");  // open until the test ends, never served
         fs::create_symlink(w.elsewhere() + "/listening", w.runtime() + "/" + MeetingName(w) + ".socket");
       },
       runtime},
  };
  for (const mode_t umask : {022, 002}) {
    const mode_t umaskBefore = ::umask(umask);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const PlaceCase& c = cases[i];
      SCOPED_TRACE(testing::Message() << c.what << ", umask 0" << std::oct << umask);
      const World world{Home() + "/world-" + std::to_string(umask) + "-" + std::to_string(i)};
      MakeFolder(world.root, fs::perms::owner_all);
      world.system().Make(false);
      setenv("XDG_CONFIG_HOME", world.settings().c_str(), 1);
      c.setup(world);
      const std::set<std::string> before = Tree(world.root);
      const std::map<std::string, std::string> filesBefore = Files(world.root);

      const StartClaim first = ClaimStart(world.system().folders());
      const std::string meeting = c.meeting(world);
      EXPECT_EQ(first.outcome, Outcome::Run);
      if (meeting.empty() || first.laterStarts < 0) {
        EXPECT_EQ(meeting, "") << "no place to meet";
        EXPECT_LT(first.laterStarts, 0);
        EXPECT_TRUE(first.said.ends_with(": this copy runs on its own")) << first.said;
      } else {
        EXPECT_EQ(first.said, "");
        const std::vector<std::string> sockets = SocketsIn(meeting);
        EXPECT_EQ(sockets.size(), 1u);
        for (const std::string& socket : sockets) {
          EXPECT_EQ(fs::path(socket).filename().string().rfind("vantorek-", 0), 0u) << socket;
          EXPECT_EQ(PermissionsOf(socket), fs::perms::owner_read | fs::perms::owner_write);
        }
        for (const std::string& path : Tree(meeting)) {
          if (path.ends_with(".lock")) {
            EXPECT_EQ(PermissionsOf(path), fs::perms::owner_read | fs::perms::owner_write);
          }
        }
        EXPECT_EQ(StartWhileServing(first.laterStarts, world.system().folders()).outcome, Outcome::HandedOver);
      }
      for (const std::string& path : Tree(world.root)) {
        if (!before.count(path) && path != platform::PreferencesPath() && path != meeting) {
          EXPECT_EQ(fs::path(path).parent_path(), meeting) << "made outside the meeting place: " << path;
        }
      }
      std::map<std::string, std::string> filesAfter = Files(world.root);
      for (const auto& [path, before] : filesBefore) {
        if (fs::path(path).parent_path() != meeting) {
          EXPECT_EQ(filesAfter[path], before) << "changed outside the meeting place: " << path;
        }
      }
      Release(first);
    }
    ::umask(umaskBefore);
  }
}

// A start that cannot have the lock says why: what kept it from opening the
// lock (a full disk, a folder in its place), or that the file there is not
// ours alone.
TEST_F(StartTest, AStartWithoutTheLockSaysWhy) {
  const std::pair<std::function<void(const std::string&)>, std::string> cases[] = {
      {[](const std::string& lock) { fs::create_directory(lock); },
       "cannot open {lock} (" + std::string(std::strerror(EISDIR)) + "): this copy runs on its own"},
      {[](const std::string& lock) {
         testsupport::WriteFile(lock + ".other", "");
         fs::create_hard_link(lock + ".other", lock);
       },
       "{lock} is not a lock file of this user's alone: this copy runs on its own"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& [plant, said] = cases[i];
    const World world{Home() + "/world-" + std::to_string(i)};
    MakeFolder(world.root, fs::perms::owner_all);
    world.system().Make(false);
    MakeRuntime(world, fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", world.settings().c_str(), 1);
    const std::string lock = world.runtime() + "/" + MeetingName(world) + ".lock";
    plant(lock);
    SCOPED_TRACE(lock);
    std::string expected = said;
    expected.replace(expected.find("{lock}"), 6, lock);

    const StartClaim claim = ClaimStart(world.system().folders());
    EXPECT_EQ(claim.outcome, Outcome::Run);
    EXPECT_LT(claim.laterStarts, 0);
    EXPECT_EQ(claim.said, expected);
  }
}

TEST_F(StartTest, AStartAfterTheRunningCopyWasKilledBecomesTheRunningCopy) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t killed = Copy(report[1]);
  char role = 0;
  ASSERT_EQ(::read(report[0], &role, 1), 1);
  ASSERT_EQ(role, 'F');
  ASSERT_EQ(Claim().outcome, Outcome::HandedOver);  // it runs: the start goes to it
  ASSERT_EQ(children_, std::vector<pid_t>{killed});
  KillCopies();

  const StartClaim next = Claim();
  EXPECT_EQ(next.outcome, Outcome::Run);
  ASSERT_GE(next.laterStarts, 0);
  EXPECT_EQ(LaterStart(next.laterStarts).outcome, Outcome::HandedOver);
  Release(next);
  ::close(report[0]);
  ::close(report[1]);
}

// The window in which two starts could both find no running copy is short:
// rounds of many copies let a fault there show.
TEST_F(StartTest, StartsAtTheSameMomentEndWithExactlyOneRunningCopy) {
  constexpr int kRounds = 20;
  constexpr int kCopies = 16;
  for (int round = 0; round < kRounds; ++round) {
    setenv("XDG_CONFIG_HOME", (Home() + "/settings-" + std::to_string(round)).c_str(), 1);
    int report[2], go[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(go), 0);
    for (int i = 0; i < kCopies; ++i) Copy(report[1], go[0]);
    const std::string word(kCopies, 'g');  // one write: every copy reads its letter at once
    ASSERT_EQ(::write(go[1], word.data(), word.size()), kCopies);
    std::string roles;
    for (int i = 0; i < kCopies; ++i) {
      char role = 0;
      ASSERT_EQ(::read(report[0], &role, 1), 1);
      roles += role;
    }
    EXPECT_EQ(std::count(roles.begin(), roles.end(), 'F'), 1) << "round " << round << ": " << roles;
    EXPECT_EQ(std::count(roles.begin(), roles.end(), 'H'), kCopies - 1) << "round " << round << ": " << roles;
    KillCopies();
    for (const int fd : {go[0], go[1], report[0], report[1]}) ::close(fd);
  }
}

// A running copy that does not answer (stopped, or hung) is this test, which
// never serves its socket. More starts come at once than its queue takes,
// each in a process of its own: every one gives up within the 5 s, naming
// the copy, none hands over.
TEST_F(StartTest, StartsToACopyThatDoesNotAnswerEndWithin5SecondsNamingIt) {
  constexpr int kStarts = 24;
  const StartClaim silent = Claim();
  ASSERT_GE(silent.laterStarts, 0);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const Clock::time_point started = Clock::now();
  for (int i = 0; i < kStarts; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      const Clock::time_point claimed = Clock::now();
      const StartClaim claim = Claim();
      const bool inTime = Clock::now() - claimed < std::chrono::milliseconds(5500);
      const std::string line =
          std::to_string(static_cast<int>(claim.outcome)) + (inTime ? " in time: " : " late: ") + claim.said + "\n";
      ::_exit(::write(report[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    children_.push_back(child);
  }
  std::string lines;
  while (std::count(lines.begin(), lines.end(), '\n') < kStarts && Clock::now() - started < std::chrono::seconds(8)) {
    pollfd wait{report[0], POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(report[0], chunk, sizeof chunk);
    if (n > 0) lines.append(chunk, static_cast<size_t>(n));
  }
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), kStarts) << lines;
  const std::string expected = std::to_string(static_cast<int>(Outcome::Failed)) + " in time: the running copy (process " +
                               std::to_string(::getpid()) + ") does not answer\n";
  for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1)
    EXPECT_EQ(lines.substr(at, lines.find('\n', at) + 1 - at), expected);
  Release(silent);
  ::close(report[0]);
  ::close(report[1]);
}

// Connections that fill a listener's queue, none of them taken.
std::vector<int> FillQueue(const std::string& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket.copy(address.sun_path, sizeof address.sun_path - 1);
  std::vector<int> connections;
  for (;;) {
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(connection);
      return connections;
    }
    connections.push_back(connection);
  }
}

// A running copy whose queue is full cannot be asked who it is: the starts
// name the process that the lock file names, and only when a process of that
// number runs, not one that is gone, nor what is no number at all. Each case
// is a copy of its own, all at once.
TEST_F(StartTest, StartsToAFullQueueNameTheRecordedProcessOnlyWhenItRuns) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string unnamed = "the running copy does not answer";
  const std::pair<std::string, std::string> cases[] = {  // what the lock file holds, what a start says
      {std::to_string(::getpid()), "the running copy (process " + std::to_string(::getpid()) + ") does not answer"},
      {std::to_string(gone), unnamed},
      {"a copy", unnamed},
  };
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  std::vector<StartClaim> copies;
  std::vector<int> queued;
  std::set<std::string> expected;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const System system{Home() + "/full-" + std::to_string(i)};
    system.Make(true);
    copies.push_back(ClaimStart(system.folders()));
    for (const fs::directory_entry& entry : fs::directory_iterator(system.runtime())) {
      if (entry.path().extension() == ".lock") testsupport::WriteFile(entry.path(), cases[i].first);
      if (entry.is_socket()) std::ranges::copy(FillQueue(entry.path()), std::back_inserter(queued));
    }
    const std::string tag = std::to_string(i) + " " + std::to_string(static_cast<int>(Outcome::Failed)) + " ";
    expected.insert(tag + cases[i].second);
    const pid_t child = ::fork();
    if (child == 0) {
      const StartClaim claim = ClaimStart(system.folders());
      const std::string line = std::to_string(i) + " " + std::to_string(static_cast<int>(claim.outcome)) + " " +
                               claim.said + "\n";
      ::_exit(::write(report[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    children_.push_back(child);
  }
  std::string lines;
  const Clock::time_point started = Clock::now();
  while (std::count(lines.begin(), lines.end(), '\n') < std::ssize(cases) &&
         Clock::now() - started < std::chrono::seconds(8)) {
    pollfd wait{report[0], POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(report[0], chunk, sizeof chunk);
    if (n > 0) lines.append(chunk, static_cast<size_t>(n));
  }
  std::set<std::string> said;
  for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1)
    said.insert(lines.substr(at, lines.find('\n', at) - at));
  EXPECT_EQ(said, expected);
  for (const StartClaim& copy : copies) Release(copy);
  for (const int connection : queued) ::close(connection);
  ::close(report[0]);
  ::close(report[1]);
}

// Another user's process that listens at the socket in our own folder (only
// root could put it there) and answers as a running copy does: a start
// neither hands over to it nor waits for its answer, but takes its place and
// says so.
TEST_F(StartTest, AStartNeverHandsOverToAnotherUsersProcessListeningAtTheSocket) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user (setresuid) takes root";
  constexpr uid_t kStranger = 64012;
  const StartClaim ours = Claim();
  const std::string socket = SocketsIn(Runtime()).at(0);
  Release(ours);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t stranger = ::fork();
  if (stranger == 0) {
    ::unlink(socket.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    // The listener's user is the one it has when it starts listening.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::setresgid(kStranger, kStranger, kStranger) != 0 || ::setresuid(kStranger, kStranger, kStranger) != 0 ||
        ::listen(listener, 4) != 0 || ::write(report[1], "L", 1) != 1)
      ::_exit(1);
    for (;;) {
      const int start = ::accept(listener, nullptr, nullptr);
      if (start >= 0 && ::write(start, "s", 1) == 1) ::close(start);
    }
  }
  children_.push_back(stranger);
  char listening = 0;
  ASSERT_EQ(::read(report[0], &listening, 1), 1);

  const StartClaim claim = Claim();
  EXPECT_EQ(claim.outcome, Outcome::Run);
  EXPECT_EQ(claim.said, "a process of another user (uid 64012, process " + std::to_string(stranger) +
                            ") listened at " + socket + ": this copy runs in its place");
  ASSERT_GE(claim.laterStarts, 0);
  EXPECT_EQ(SocketsIn(Runtime()), std::vector<std::string>{socket});
  EXPECT_EQ(LaterStart(claim.laterStarts).outcome, Outcome::HandedOver);
  Release(claim);
  ::close(report[0]);
  ::close(report[1]);
}

}  // namespace
