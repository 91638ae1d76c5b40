// A launched program that records how it was started: the signals it ignores
// and blocks (as /proc gives them, in hexadecimal) and the descriptors it has
// open, written whole to its own path followed by ".ran".
#include <dirent.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

int main(int, char** argv) {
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

  const std::string ran = std::string(argv[0]) + ".ran";
  {
    std::ofstream out(ran + ".tmp");
    out << "ignored " << ignored << "\nblocked " << blocked << "\nopen";
    for (int fd : open) out << ' ' << fd;
    out << '\n';
  }
  return std::rename((ran + ".tmp").c_str(), ran.c_str()) == 0 ? 0 : 1;
}
