#include "platform/start.h"

// A start while the program runs for the same settings folder hands over to
// the running copy and ends, before anything of the window system is loaded;
// any other start runs the program.
int main(int argc, char** argv) {
  const platform::StartClaim claim = platform::ClaimStart();
  if (claim.handedOver) return 0;
  return platform::RunProgram(argc, argv, claim.laterStarts);
}
