// A launched program that records how it was started: its process id, the
// signals it ignores and blocks (as /proc gives them, in hexadecimal), the
// descriptors it has open, whether it leads a session of its own, the folder
// it runs in and the arguments it was given, written whole beside its own
// file under its name followed by ".ran". Its own file, not its argv[0]: a
// program found on PATH is given its bare name there.
#include <dirent.h>
#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

int main(int argc, char** argv) {
  std::string ignored, blocked;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:", 0) == 0) ignored = line.substr(line.find_first_not_of(" \t", 7));
    if (line.rfind("SigBlk:", 0) == 0) blocked = line.substr(line.find_first_not_of(" \t", 7));
  }
  status.close();
  std::set<int> open;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return 1;
  while (const dirent* entry = readdir(fds))
    if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(fds)) open.insert(std::atoi(entry->d_name));
  closedir(fds);
  char self[PATH_MAX], folder[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0 || !getcwd(folder, sizeof folder)) return 1;
  self[length] = '\0';

  const std::string ran = std::string(self) + ".ran";
  {
    std::ofstream out(ran + ".tmp", std::ios::binary);
    out << "process " << getpid() << "\nignored " << ignored << "\nblocked " << blocked << "\nopen";
    for (int fd : open) out << ' ' << fd;
    out << "\nown session " << (getsid(0) == getpid() ? "yes" : "no") << "\nfolder " << folder << '\n';
    for (int i = 1; i < argc; ++i) out << "argument " << argv[i] << '\n';
  }
  return std::rename((ran + ".tmp").c_str(), ran.c_str()) == 0 ? 0 : 1;
}
