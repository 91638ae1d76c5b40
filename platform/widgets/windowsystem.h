#pragma once
// The window system beneath Qt: what the program asks of it that Qt has no
// call for. Everything it does on screen (the launcher window's place and
// shape, the overlay's place, the global hot key) is X11, so on a Wayland
// desktop it runs through the X server beside the compositor (XWayland)
// unless the user names a platform. The platform's X11 layer answers these;
// where the program does not run on an X server they do nothing.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace platform::detail {

// "xcb" when the user named no platform (QT_QPA_PLATFORM unset or empty, no
// -platform argument) and an X display is reachable; "" otherwise, which
// leaves the user's choice or Qt's. Reachability is asked only when it counts.
std::string QtPlatformToAsk(const char* qpaPlatform, const std::vector<std::string>& arguments,
                            const std::function<bool()>& x11Reachable);

// DISPLAY names an X display and a connection to it opens.
bool X11DisplayReachable();

// A compositor blends the windows on the screen, so that a translucent
// window shows what lies beneath it. True where there is no X server to ask.
bool CompositorRunning();

// A window without frame or title bar is no window a user switches to: task
// bars and pagers leave it out. Asked before each showing, while the window
// is unmapped: a window manager drops a window's states each time it is
// hidden, and Qt adds its own to them as it shows the window.
void KeepOutOfTaskBar(QWidget& window);

// From now on the window manager's view of our windows follows Qt's (asked
// once, as the first window opens): a window of ours that Qt holds shown and
// that a window manager withdraws is shown again, and one that Qt holds
// hidden and a window manager maps all the same is withdrawn again.
void KeepWindowsAsShown();

// Gives a window of ours the keyboard as an act of the user's, at the
// window system's present time: a window manager may have handed it to
// another program meanwhile (as a window of ours closed), and refuses it
// back to a request that is older than that.
void GiveKeyboardTo(QWidget& window);

// Before a window of ours takes the keyboard: which program's window has it.
void NoteKeyboardOwner();
// No window of ours has the keyboard any more: where no window manager
// passes it on, it goes back to the window that had it before ours.
void GiveKeyboardBack();

}  // namespace platform::detail
