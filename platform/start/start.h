#pragma once
// The start of a run, before anything of the window system is loaded. One
// copy of the program runs per settings folder: a start while such a copy
// runs hands over to it (the running copy shows its launcher window and
// answers) and ends. Only the running copy loads the program proper, a
// library beside the executable's folder, as the window system's libraries
// alone take longer to load than a handover may.
//
// The copies meet at a Unix socket named from the settings folder's
// canonical path, in a folder chosen by nothing but the user and that path,
// so that starts from a desktop, a terminal, ssh, su or cron meet whatever
// their environment: the user's runtime folder when the system gives one
// (/run/user/UID), else the settings folder when it is ours alone, else a
// folder made for it, /tmp/vantorek-UID. The folder is opened and checked
// once, and the lock and the socket are reached only through what was
// opened. A socket that takes the connection is a running copy; one that
// does not was left by a copy that was killed, and the start takes its
// place, in turn with other starts under a lock file beside it. Both ends
// check that the other is of the same user, and a start waits 5 s at most
// in all. A start that finds no place to meet runs unguarded and says so.
#include <string>

namespace platform {

struct StartClaim {
  enum class Outcome {
    Run,         // this start runs the program
    HandedOver,  // the running copy took this start over and showed its launcher
    Failed,      // neither could be done safely: the start ends, with status 1
  };
  Outcome outcome = Outcome::Run;
  int laterStarts = -1;  // for the running copy: the socket later starts reach; -1 none
  std::string said;      // a line for standard error, or empty: what happened, or why
};

// The system's folders the copies may meet in: the one that holds each
// user's runtime folder under the user's id, and the temporary folder. Tests
// give folders of their own.
struct SystemFolders {
  std::string runtime = "/run/user";
  std::string temporary = "/tmp";
};

// How many later starts wait in the running copy's queue, and how many it
// holds unanswered at most.
inline constexpr int kLaterStartsAtOnce = 16;

// A start claims the settings folder: hands over, or becomes the running copy.
StartClaim ClaimStart(const SystemFolders& system = SystemFolders());

// For the running copy: takes one later start of this user that waits on the
// socket, whose connection it returns. Starts of other users are turned
// away. Never blocks. -1 when none waits (errno EAGAIN), or when no
// descriptor is left to take one with (errno EMFILE or ENFILE).
int AcceptLaterStart(int laterStarts);

// Tells a later start that its launcher is shown, which ends it, and closes
// the connection.
void AnswerLaterStart(int connection);

// Loads the program proper and runs it; its exit status.
int RunProgram(int argc, char** argv, int laterStarts);

// The settings folder: $XDG_CONFIG_HOME, else ~/.config, whether made yet or
// not, as the environment spells it; empty when neither variable gives an
// absolute path.
std::string PreferencesPath();

}  // namespace platform

// The program proper's entry, in its library.
extern "C" int VantorekProgram(int argc, char** argv, int laterStarts);
