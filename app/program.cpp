#include "app/Vantorek.h"
#include "app/mMenu.h"
#include "platform/start/start.h"

int VantorekProgram(int argc, char** argv, int laterStarts) {
  platform::InitPlatform(argc, argv);
  Vantorek app;
  app.SetMenuBar(mMenu());
  app.ListenForLaterStarts(laterStarts);
  return app.Run();
}
