#include <cstdio>

#include "platform/start/start.h"

// A start while the program runs for the same settings folder hands over to
// the running copy and ends, before anything of the window system is loaded;
// any other start runs the program. What the start did, when it did not
// simply run, is said on standard error: a developer's `make run` beside an
// installed copy would otherwise look as if it had run.
int main(int argc, char** argv) {
  const platform::StartClaim claim = platform::ClaimStart();
  if (!claim.said.empty()) std::fprintf(stderr, "vantorek: %s\n", claim.said.c_str());
  switch (claim.outcome) {
    case platform::StartClaim::Outcome::HandedOver:
      return 0;
    case platform::StartClaim::Outcome::Failed:
      return 1;
    case platform::StartClaim::Outcome::Run:
      break;
  }
  return platform::RunProgram(argc, argv, claim.laterStarts);
}
