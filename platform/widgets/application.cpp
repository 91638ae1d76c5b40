#include "platform/widgets/application.h"

#include <malloc.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/dispatch.h"
#include "platform/core/process.h"
#include "platform/core/service.h"
#include "platform/core/thread.h"
#include "platform/start/start.h"
#include "platform/widgets/window.h"
#include "platform/widgets/windowsystem.h"

namespace platform {

namespace {
Application* g_application = nullptr;

constexpr int32_t kPlainIconSize = 64;
// How long the running copy, out of descriptors with no start held, waits
// before it looks for later starts again.
constexpr int kDescriptorsAwaitedMilliseconds = 100;

std::string ExecutablePath() { return Service<ExecutableLocation>::Get().Path(); }

class QtExecutableLocation final : public ExecutableLocation {
 public:
  std::string Path() override { return QCoreApplication::applicationFilePath().toStdString(); }
};

// The folder a browser started for an address runs in, as from a login
// shell: the home folder, else the root.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  struct stat st {};
  return home && home[0] == '/' && ::stat(home, &st) == 0 && S_ISDIR(st.st_mode) ? home : "/";
}

class DesktopUrlOpener final : public UrlOpener {
 public:
  void Open(const std::string& url) override { OpenWithDesktop(url, HomeFolder()); }
};

Ref<Picture> CopyOf(const Ref<Picture>& source) {
  auto copy = NewPicture(source->Width(), source->Height());
  copy->SetImage(source->Composed());
  return copy;
}
}  // namespace

void InitPlatform(int& argc, char** argv) {
  static QApplication* qapp = nullptr;
  if (qapp) return;
  // Qt keeps both for the whole run. The platform is asked for on the
  // command line, not in the environment, which the programs that the
  // launcher starts inherit.
  static std::vector<char*> arguments(argv, argv + argc);
  static std::string platform = detail::QtPlatformToAsk(
      std::getenv("QT_QPA_PLATFORM"), std::vector<std::string>(argv, argv + argc), detail::X11DisplayReachable);
  static char platformOption[] = "-platform";
  if (!platform.empty()) arguments.insert(arguments.end(), {platformOption, platform.data()});
  static int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  qapp = new QApplication(count, arguments.data());
  // The launcher lives hidden: closing or hiding its last window never ends the run.
  QApplication::setQuitOnLastWindowClosed(false);
}

Application* TheApplication() { return g_application; }

Application::Application() { g_application = this; }

Application::~Application() {
  if (g_application == this) g_application = nullptr;
  delete laterStartsNotifier_;
  if (laterStarts_ >= 0) ::close(laterStarts_);
}

// The bar's shortcuts work in every window of the program: those open now,
// and each window made later takes them as it is made.
void Application::SetMenuBar(const Ref<MenuItem>& bar) {
  menuBar_ = bar;
  for (const Ref<Window>& window : OpenWindows()) AttachMenuBar(window->Widget(), bar);
}

int32_t Application::MajorVersion() const { return VANTOREK_VERSION_MAJOR; }
int32_t Application::MinorVersion() const { return VANTOREK_VERSION_MINOR; }
int32_t Application::BugVersion() const { return VANTOREK_VERSION_PATCH; }

Ref<DockItem> Application::DockItem() {
  if (!dock_) dock_ = New<::platform::DockItem>();
  return dock_;
}

Ref<FolderItem> Application::ExecutableFile() const { return New<FolderItem>(ExecutablePath()); }

int Application::Run() {
  QTimer::singleShot(0, qApp, [this] {
    Dispatch("Open", [&] { Event_Open(); });
    // Starts made meanwhile have waited on the socket until now.
    if (laterStarts_ >= 0 && !laterStartsNotifier_) {
      laterStartsNotifier_ = new QSocketNotifier(laterStarts_, QSocketNotifier::Read);
      QObject::connect(laterStartsNotifier_, &QSocketNotifier::activated, [this] { AcceptLaterStarts(); });
    }
    // What start-up used and let go (pictures decoded, composed and
    // scaled) goes back to the system: a program that waits hidden for
    // its hot key keeps only what it holds.
    ::malloc_trim(0);
  });
  return QApplication::exec();
}

void Application::ListenForLaterStarts(int socket) { laterStarts_ = socket; }

// Each start waits for its answer until its launcher is shown, also when
// the showing is held back. The copy holds as many such starts at most as
// wait in the socket's queue, and the rest wait there; out of descriptors,
// it takes no more until a held start is answered (or, with none held, for
// a moment) rather than trying the socket again and again.
void Application::AcceptLaterStarts() {
  while (heldStarts_ < kLaterStartsAtOnce) {
    const int start = AcceptLaterStart(laterStarts_);
    if (start < 0) {
      if (errno == EMFILE || errno == ENFILE) WatchLaterStartsAgainLater();
      return;
    }
    ++heldStarts_;
    detail::WhenInputFree([this, start] {
      Dispatch("Reopen", [&] { Event_Reopen(); });
      AnswerLaterStart(start);
      --heldStarts_;
      laterStartsNotifier_->setEnabled(true);
    });
  }
  laterStartsNotifier_->setEnabled(false);
}

void Application::WatchLaterStartsAgainLater() {
  laterStartsNotifier_->setEnabled(false);
  if (heldStarts_ == 0)
    QTimer::singleShot(kDescriptorsAwaitedMilliseconds, laterStartsNotifier_,
                       [notifier = laterStartsNotifier_] { notifier->setEnabled(true); });
}

// Every window closes through its Close event before the loop ends, hidden
// ones too, so that what a window keeps at its close is kept at the end.
void Application::Quit(int status) {
  CloseAllWindows();
  QCoreApplication::exit(status);
}

DockItem::DockItem() {
  const Ref<FolderItem> resources = ApplicationBundleResources();
  plain_ = resources ? resources->Child("AppIcon.png")->OpenAsPicture() : nullptr;
  if (!plain_) plain_ = NewPicture(kPlainIconSize, kPlainIconSize);
  icon_ = CopyOf(plain_);
}

Ref<Graphics> DockItem::Graphics() { return icon_->Graphics(); }

void DockItem::UpdateNow() {
  if (QCoreApplication::instance()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon_->Composed())));
}

void DockItem::ResetIcon() { icon_ = CopyOf(plain_); }

Ref<FolderItem> ApplicationBundleResources() {
  const Ref<FolderItem> bin = New<FolderItem>(ExecutablePath())->Parent();
  const Ref<FolderItem> contents = bin ? bin->Parent() : nullptr;
  const Ref<FolderItem> resources = contents ? contents->Child("Resources") : nullptr;
  return resources && resources->Directory() ? resources : nullptr;
}

ExecutableLocation& ExecutableLocation::Own() {
  static QtExecutableLocation own;
  return own;
}

void ShowURL(const std::string& url) { Service<UrlOpener>::Get().Open(url); }

UrlOpener& UrlOpener::Own() {
  static DesktopUrlOpener own;
  return own;
}

}  // namespace platform
