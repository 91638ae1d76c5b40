// Another user who may rename what is in a folder above the launcher's
// meeting place, for the tests of the single running copy (run it as that
// user):
//   exchange_paths A B   exchanges what is at the two paths (a folder and a
//                        link, say) over and over, each time at once
//                        (renameat2 RENAME_EXCHANGE); prints "exchanging"
//                        once the first exchange is made, until it is killed.
#include <fcntl.h>
#include <stdio.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: exchange_paths A B\n", stderr);
    return 2;
  }
  if (::renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) != 0) {
    std::perror("exchange_paths");
    return 1;
  }
  std::puts("exchanging");
  std::fflush(stdout);
  for (;;) ::renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE);
}
