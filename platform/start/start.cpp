#include "platform/start/start.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long a start waits in all: for its turn, for room in the running
// copy's queue, and for its answer.
constexpr std::chrono::milliseconds kPatience{5000};
// Between two tries for a turn or for room in the queue.
constexpr int kRetryMilliseconds = 2;
// The running copy's answer: the launcher is shown.
constexpr char kLauncherShown = 's';

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// FNV-1a: a short, stable name for a folder's path of any length.
std::string HashOf(std::string_view folder) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : folder) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

std::string ErrorText() { return std::strerror(errno); }

// A folder that this user owns and may write in, and nobody else may: no
// one else can put anything there.
bool OursAlone(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// What is at a folder's path, opened once and never through a link in its
// place. From then on the folder is reached only through the descriptor:
// whatever is swapped in at its path after the check is never used.
struct Folder {
  std::string path;
  Descriptor opened;     // -1 unless a folder ours alone (of the mode asked for, if any) is there
  bool missing = false;  // nothing is there
};

Folder OpenFolder(std::string path, mode_t mode = 0) {
  Descriptor opened(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const bool missing = opened.get() < 0 && errno == ENOENT;
  struct stat st {};
  if (opened.get() >= 0 &&
      (::fstat(opened.get(), &st) != 0 || !OursAlone(st) || (mode != 0 && (st.st_mode & 07777) != mode)))
    opened.reset();
  return {std::move(path), std::move(opened), missing};
}

// Where the copies of one settings folder meet, chosen by nothing but the
// user and that folder, so that starts of every environment meet: the
// user's runtime folder when the system gives one, else the settings folder
// when it is ours alone, else a folder made for it in the temporary folder
// (anyone may have made that name first). A runtime or private folder that
// is there but not ours alone leaves no place to meet: going on to the next
// would let whoever swaps it for a link part the copies.
Folder MeetingFolder(const std::string& settings, const SystemFolders& system) {
  const std::string user = std::to_string(::geteuid());
  if (Folder runtime = OpenFolder(system.runtime + "/" + user); !runtime.missing) return runtime;
  if (Folder own = OpenFolder(settings); own.opened.get() >= 0) return own;
  const std::string made = system.temporary + "/vantorek-" + user;
  ::mkdir(made.c_str(), 0700);
  return OpenFolder(made, 0700);
}

struct Place {
  std::string folder;      // as the start names it
  Descriptor directory;    // the folder, as checked
  std::string name;        // of the lock and the socket, less their endings
  Descriptor lock;         // -1 when the lock is not ours
  int lockError = 0;       // why it could not be opened, when it could not
  sockaddr_un address{};   // the socket's, through the folder's descriptor
  std::string socketName() const { return name + ".socket"; }
  std::string lockPath() const { return folder + "/" + name + ".lock"; }
  std::string socketPath() const { return folder + "/" + socketName(); }
};

// The meeting place in a folder of ours alone: the lock file, opened there
// (made mode 0600; a regular file of ours that no other link leads to, and
// never reached through a link: a file with another link is not ours to
// write), and the socket's address, which reaches the folder through its
// descriptor, /proc/self/fd/N/..., and so fits an address whatever the
// folder's path.
Place PlaceIn(Folder folder, const std::string& hash) {
  Place place{std::move(folder.path), std::move(folder.opened), "vantorek-" + hash, Descriptor(), 0, {}};
  place.lock.reset(::openat(place.directory.get(), (place.name + ".lock").c_str(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (place.lock.get() < 0) place.lockError = errno;
  struct stat st {};
  if (place.lock.get() >= 0 && (::fstat(place.lock.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
                                st.st_uid != ::geteuid() || st.st_nlink != 1 || ::fchmod(place.lock.get(), 0600) != 0))
    place.lock.reset();
  const std::string socket = "/proc/self/fd/" + std::to_string(place.directory.get()) + "/" + place.socketName();
  place.address.sun_family = AF_UNIX;
  socket.copy(place.address.sun_path, sizeof place.address.sun_path - 1);
  return place;
}

// The path without links, "." or "..": the same for every spelling of it.
// Empty when it cannot be found.
std::string CanonicalPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> canonical(::realpath(path.c_str(), nullptr), &std::free);
  return canonical ? canonical.get() : "";
}

int NewSocket(int flags) { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0); }

const sockaddr* Address(const sockaddr_un& address) { return reinterpret_cast<const sockaddr*>(&address); }

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void Pause() { ::poll(nullptr, 0, kRetryMilliseconds); }

// Waits for the lock until the deadline. False when it did not come, errno
// telling why.
bool TakeTurn(int lock, Clock::time_point deadline) {
  while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (Clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    Pause();
  }
  return true;
}

// The running copy's process, kept in the lock file from when it takes the
// place, for the starts that cannot reach it to name it.
bool RecordCopy(int lock) {
  const std::string pid = std::to_string(::getpid());
  return ::ftruncate(lock, 0) == 0 && ::pwrite(lock, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
}

// The process the lock file names, when a process of that number runs;
// none otherwise, as the copy that wrote it may be gone.
std::optional<pid_t> RecordedCopy(int lock) {
  char text[16];
  const ssize_t length = ::pread(lock, text, sizeof text, 0);
  if (length <= 0) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(text, text + length, pid);
  if (error != std::errc() || end != text + length || pid <= 0 || ::kill(pid, 0) != 0) return std::nullopt;
  return pid;
}

std::string Silence(std::optional<pid_t> process) {
  return process ? "the running copy (process " + std::to_string(*process) + ") does not answer"
                 : "the running copy does not answer";
}

StartClaim Ran(int laterStarts, std::string said) { return {StartClaim::Outcome::Run, laterStarts, std::move(said)}; }
StartClaim Failed(std::string why) { return {StartClaim::Outcome::Failed, -1, std::move(why)}; }

// Takes the socket's place: whatever was there (a socket a killed copy
// left, a stranger's, a link) goes, and a socket of mode 0600 listens
// there, whatever the umask.
StartClaim Listen(const Place& place, std::string said) {
  ::unlinkat(place.directory.get(), place.socketName().c_str(), 0);
  Descriptor listener(NewSocket(SOCK_NONBLOCK));
  const mode_t before = ::umask(0177);
  const bool bound = listener.get() >= 0 && ::bind(listener.get(), Address(place.address), sizeof place.address) == 0;
  ::umask(before);
  if (!bound || ::listen(listener.get(), kLaterStartsAtOnce) != 0)
    return Ran(-1, "cannot listen at " + place.socketPath() + " (" + ErrorText() + "): this copy runs on its own");
  RecordCopy(place.lock.get());
  return Ran(listener.release(), std::move(said));
}

// What is at the socket's path, as a connection reaches it.
enum class Found {
  Nobody,    // no socket, or one no process listens at
  Copy,      // a process of ours listens
  Stranger,  // a process of another user listens
  Full,      // the listener's queue of starts has no room
};

// Connects without waiting; a link in the socket's place is never followed.
Found Look(const Place& place, Descriptor& connection, ucred& peer) {
  struct stat st {};
  if (::fstatat(place.directory.get(), place.socketName().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISSOCK(st.st_mode))
    return Found::Nobody;
  Descriptor probe(NewSocket(SOCK_NONBLOCK));
  if (probe.get() < 0) return Found::Nobody;
  if (::connect(probe.get(), Address(place.address), sizeof place.address) != 0)
    return errno == EAGAIN ? Found::Full : Found::Nobody;
  socklen_t length = sizeof peer;
  if (::getsockopt(probe.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return Found::Nobody;
  connection = std::move(probe);
  return peer.uid == ::geteuid() ? Found::Copy : Found::Stranger;
}

enum class Answer { Shown, Gone, None };

// The running copy answers once its launcher is shown; it goes without an
// answer when it ends meanwhile.
Answer AwaitAnswer(int connection, Clock::time_point deadline) {
  for (;;) {
    pollfd wait{connection, POLLIN, 0};
    const int ready = ::poll(&wait, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Answer::None;
    char answer = 0;
    const ssize_t n = ::read(connection, &answer, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return n == 1 && answer == kLauncherShown ? Answer::Shown : Answer::Gone;
  }
}

// Waits for the running copy's answer; none when the copy went without one
// (it ended meanwhile), and the start looks again.
std::optional<StartClaim> HandOver(int connection, const ucred& copy, Clock::time_point deadline) {
  switch (AwaitAnswer(connection, deadline)) {
    case Answer::Shown:
      return StartClaim{StartClaim::Outcome::HandedOver, -1, "already running; its launcher is shown"};
    case Answer::None:
      return Failed(Silence(copy.pid));
    case Answer::Gone:
      break;
  }
  return std::nullopt;
}

std::string StrangerAt(const Place& place, const ucred& stranger) {
  return "a process of another user (uid " + std::to_string(stranger.uid) + ", process " +
         std::to_string(stranger.pid) + ") listened at " + place.socketPath() + ": this copy runs in its place";
}

// The lock did not come in time: another start holds it (a stopped one,
// say), and whether a copy runs cannot be told. A lock that cannot be taken
// at all leaves this copy to run on its own.
StartClaim TurnNotTaken(const Place& place) {
  if (errno == EWOULDBLOCK) return Failed("another start holds " + place.lockPath() + " and does not let go");
  return Ran(-1, "cannot lock " + place.lockPath() + " (" + ErrorText() + "): this copy runs on its own");
}

// A start that reaches a running copy of ours hands over without the lock;
// only one that would take the socket's place takes it, and looks again
// under it, so that of starts at the same moment one alone listens. The
// lock is never held while a start waits for an answer or for room in the
// copy's queue.
StartClaim Claim(const Place& place, Clock::time_point deadline) {
  std::string silence = Silence(RecordedCopy(place.lock.get()));
  for (;;) {
    if (Clock::now() >= deadline) return Failed(silence);
    Descriptor connection;
    ucred peer{};
    Found found = Look(place, connection, peer);
    if (found == Found::Nobody || found == Found::Stranger) {
      if (!TakeTurn(place.lock.get(), deadline)) return TurnNotTaken(place);
      found = Look(place, connection, peer);
    }
    switch (found) {
      case Found::Nobody:
        return Listen(place, "");
      case Found::Stranger:
        return Listen(place, StrangerAt(place, peer));
      case Found::Full:
        silence = Silence(RecordedCopy(place.lock.get()));
        break;
      case Found::Copy:
        ::flock(place.lock.get(), LOCK_UN);
        silence = Silence(peer.pid);
        if (std::optional<StartClaim> claim = HandOver(connection.get(), peer, deadline)) return std::move(*claim);
        break;
    }
    ::flock(place.lock.get(), LOCK_UN);
    Pause();
  }
}

// Everything before the path's last "/".
std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

std::string PreferencesPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.config";
  return "";
}

StartClaim ClaimStart(const SystemFolders& system) {
  const std::string preferences = PreferencesPath();
  if (preferences.empty())
    return Ran(-1, "neither XDG_CONFIG_HOME nor HOME gives a settings folder: this copy runs on its own");
  const Clock::time_point deadline = Clock::now() + kPatience;
  // Made here when missing, as start-up would.
  ::mkdir(preferences.c_str(), 0700);
  const std::string settings = CanonicalPath(preferences);
  if (settings.empty())
    return Ran(-1, "cannot reach the settings folder " + preferences + " (" + ErrorText() +
                       "): this copy runs on its own");
  Folder folder = MeetingFolder(settings, system);
  if (folder.opened.get() < 0)
    return Ran(-1, folder.path + " is not a folder of this user's alone to meet later starts in: this copy runs on "
                                 "its own");
  const Place place = PlaceIn(std::move(folder), HashOf(settings));
  // A full disk or a link in the lock's place says why; a file that is there
  // but not ours alone does not.
  if (place.lock.get() < 0 && place.lockError != 0)
    return Ran(-1, "cannot open " + place.lockPath() + " (" + std::strerror(place.lockError) +
                       "): this copy runs on its own");
  if (place.lock.get() < 0)
    return Ran(-1, place.lockPath() + " is not a lock file of this user's alone: this copy runs on its own");
  return Claim(place, deadline);
}

int AcceptLaterStart(int laterStarts) {
  for (;;) {
    Descriptor connection(::accept4(laterStarts, nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.get() < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return -1;
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid())
      return connection.release();
  }
}

void AnswerLaterStart(int connection) {
  // The start may have given up and gone: that is no reason to end.
  ::send(connection, &kLauncherShown, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(connection);
}

int RunProgram(int argc, char** argv, int laterStarts) {
  // The bundle: the executable's folder's parent, whatever link started it.
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string executable = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string(argv[0]);
  const std::string library = ParentOf(ParentOf(executable)) + "/lib/libvantorek.so";

  void* program = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto* entry = program ? reinterpret_cast<decltype(&VantorekProgram)>(::dlsym(program, "VantorekProgram")) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "vantorek: cannot load the program: %s\n", ::dlerror());
    return 1;
  }
  return entry(argc, argv, laterStarts);
}

}  // namespace platform
