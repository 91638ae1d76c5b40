// Another user's process at the launcher's socket, for the tests of the
// single running copy (run it as that user):
//   stranger_socket listen PATH  listens at PATH, which every user may reach,
//                                and answers each connection as a running copy
//                                does; prints "listening" once it listens and
//                                "connection" for each, until it is killed.
//   stranger_socket knock PATH   connects as a later start does and prints
//                                what came of it: "refused" (no connection),
//                                "answered" or "unanswered" (closed, or no
//                                answer within 5 s).
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What a running copy writes once the launcher is shown.
constexpr char kLauncherShown = 's';

sockaddr_un AddressOf(const char* path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  return address;
}

void Say(const char* what) {
  std::puts(what);
  std::fflush(stdout);
}

int Listen(const char* path) {
  const sockaddr_un address = AddressOf(path);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ::umask(0);
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 64) != 0) {
    std::perror("stranger_socket: listen");
    return 1;
  }
  Say("listening");
  for (;;) {
    const int start = ::accept(listener, nullptr, nullptr);
    if (start < 0) continue;
    Say("connection");
    if (::write(start, &kLauncherShown, 1) != 1) std::perror("stranger_socket: answer");
    ::close(start);
  }
}

int Knock(const char* path) {
  const sockaddr_un address = AddressOf(path);
  const int start = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (::connect(start, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    Say("refused");
    return 0;
  }
  pollfd wait{start, POLLIN, 0};
  char answer = 0;
  Say(::poll(&wait, 1, 5000) == 1 && ::read(start, &answer, 1) == 1 ? "answered" : "unanswered");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "listen") return Listen(argv[2]);
  if (mode == "knock") return Knock(argv[2]);
  std::fputs("usage: stranger_socket listen|knock PATH\n", stderr);
  return 2;
}
