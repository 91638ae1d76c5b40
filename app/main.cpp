#include "app/Vantorek.h"
#include "app/mMenu.h"

int main(int argc, char** argv) {
  platform::InitPlatform(argc, argv);
  Vantorek app;
  app.SetMenuBar(mMenu());
  return app.Run();
}
