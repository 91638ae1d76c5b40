#include "platform/core/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// A started program is our child until it ends. It is reaped then, without
// waiting for it now, so that no zombie stays behind: the event loop hears of
// its end through a pidfd; where there is no event loop or no pidfd, a thread
// of its own waits for it.
void ReapWhenItEnds(pid_t pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0 && QCoreApplication::instance()) {
    auto* ended = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(ended, &QSocketNotifier::activated, ended, [ended, pid, fd] {
      ::waitpid(pid, nullptr, WNOHANG);
      ended->setEnabled(false);
      ended->deleteLater();
      ::close(fd);
    });
    return;
  }
  if (fd >= 0) ::close(fd);
  std::thread([pid] {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

// The program starts so that it outlives us and our terminal, as from a login
// shell: every signal at its default (a start from a desktop's script
// ignores SIGINT and SIGQUIT, nohup SIGHUP), none blocked, and no descriptor
// but the standard three. posix_spawn starts it without copying this
// process, and reports a program that cannot run. posix_spawnp, because the
// desktop's opener is a name to find on PATH, as the freedesktop convention
// has it: the C library's own search, the one a shell makes, and a path with
// a "/" (every bundle's program) is started as it stands, so that both start
// through this one call. The arguments go to the system as the bytes the
// file system gave: Qt's text would turn bytes that are not UTF-8 into
// replacement characters and miss the file.
bool StartDetached(const std::vector<std::string>& arguments, const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  ::sigemptyset(&none);
  ::sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const bool started = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (started) ReapWhenItEnds(pid);
  return started;
}

bool OpenWithDesktop(const std::string& target, const std::string& folder) {
  return StartDetached({"xdg-open", target}, folder);
}

}  // namespace platform
