#pragma once
// The application object and its event loop. The program's own application
// class derives from Application; its Open event runs once the loop has
// started.
#include <cstdint>
#include <string>

#include "platform/core/folderitem.h"
#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/widgets/menu.h"

class QSocketNotifier;

namespace platform {

// The application icon: the framework's Dock tile. Badges are drawn on a copy
// of the plain icon and shown at once; ResetIcon puts the plain icon back.
class DockItem {
 public:
  DockItem();
  Ref<::platform::Graphics> Graphics();
  void UpdateNow();
  void ResetIcon();
  Ref<Picture> Icon() const { return icon_; }

 private:
  Ref<Picture> plain_;
  Ref<Picture> icon_;
};

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Ref<MenuItem> MenuBar() const { return menuBar_; }
  // The program's menu bar: its shortcuts work in every window.
  void SetMenuBar(const Ref<MenuItem>& bar);
  int32_t MajorVersion() const;
  int32_t MinorVersion() const;
  int32_t BugVersion() const;
  Ref<::platform::DockItem> DockItem();
  Ref<FolderItem> ExecutableFile() const;

  // Runs the event loop: raises Open once the loop has started, returns when
  // the quit item (or Quit) ends it.
  int Run();
  // Each later start of the program that reaches this socket (see ClaimStart)
  // raises Reopen, from the end of the Open event on, and is answered once
  // Reopen has run. The application owns the socket from now on.
  void ListenForLaterStarts(int socket);
  // Closes every window through its Close event, then ends the loop; Run
  // returns the status.
  void Quit(int status = 0);

 protected:
  virtual void Event_Open() {}
  // The program was started again while it runs (from a desktop shortcut or
  // its menu entry), once for each such start. Held back, as keys are, while
  // a wait holds user input.
  virtual void Event_Reopen() {}

 private:
  void AcceptLaterStarts();
  void WatchLaterStartsAgainLater();

  Ref<MenuItem> menuBar_;
  Ref<::platform::DockItem> dock_;
  int laterStarts_ = -1;
  QSocketNotifier* laterStartsNotifier_ = nullptr;
  int heldStarts_ = 0;  // accepted, their answer to come
};

// The registered application object.
Application* TheApplication();

// Must run before anything else touches the platform: creates the Qt
// application object, on X11 where an X display is reachable and the user
// named no platform (see windowsystem.h).
void InitPlatform(int& argc, char** argv);

// The bundle's "Resources" folder: beside the executable's folder. Nil when missing.
Ref<FolderItem> ApplicationBundleResources();

// Where the running executable lives. The platform's own asks Qt.
class ExecutableLocation {
 public:
  virtual ~ExecutableLocation() = default;
  virtual std::string Path() = 0;
  static ExecutableLocation& Own();
};

// Opens an address in the desktop's default browser.
void ShowURL(const std::string& url);

// How ShowURL opens an address. The platform's own hands it to the desktop's
// opener, xdg-open, started as a launched program is, in the home folder.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
  static UrlOpener& Own();
};

}  // namespace platform
