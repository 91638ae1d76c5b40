#include "platform/start.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

constexpr int kWaitingStarts = 16;

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// FNV-1a: a short, stable name for a folder's path of any length.
std::string NameFor(std::string_view folder) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : folder) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  char name[32];
  std::snprintf(name, sizeof name, "vantorek-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

// Where the copies of one user meet: the runtime folder the session gives,
// else the settings folder (made here when missing, as start-up would).
std::string MeetingFolder(const std::string& settings) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && IsDirectory(runtime))
    return WithoutTrailingSlashes(runtime);
  ::mkdir(settings.c_str(), 0700);
  return settings;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

int NewSocket(int flags = 0) { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0); }

const sockaddr* Address(const sockaddr_un& address) { return reinterpret_cast<const sockaddr*>(&address); }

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

StartClaim ClaimStart() {
  const std::string settings = WithoutTrailingSlashes(PreferencesPath());
  if (settings.empty()) return {};
  const std::string base = MeetingFolder(settings) + "/" + NameFor(settings);
  const std::string socketPath = base + ".socket";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof address.sun_path) return {};
  socketPath.copy(address.sun_path, socketPath.size());

  // Held until this start has either reached the running copy or listens
  // in its place; the lock goes with the descriptor, also when killed.
  const Descriptor lock(::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0) return {};

  StartClaim claim;
  if (const Descriptor probe(NewSocket()); probe.get() >= 0 && ::connect(probe.get(), Address(address), sizeof address) == 0) {
    claim.handedOver = true;
    return claim;
  }
  ::unlink(socketPath.c_str());
  Descriptor listener(NewSocket(SOCK_NONBLOCK));
  if (listener.get() >= 0 && ::bind(listener.get(), Address(address), sizeof address) == 0 &&
      ::listen(listener.get(), kWaitingStarts) == 0)
    claim.laterStarts = listener.release();
  return claim;
}

bool AcceptLaterStart(int laterStarts) {
  const int connection = ::accept4(laterStarts, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return false;
  ::close(connection);
  return true;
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
