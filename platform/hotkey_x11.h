#pragma once
// The X11 side of the hot key: passive key grabs on the root windows, and the
// filter that picks their presses out of the X events that Qt reads.
#include <cstdint>

namespace platform::detail {

// A combination in X terms: a keysym and a modifier mask without lock bits.
struct KeyCombination {
  uint32_t keysym = 0;
  uint16_t modifiers = 0;
  friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// Takes the combination on every screen, with each NumLock and CapsLock
// variant. Returns 0, HotKey::kNoWindowSystem, HotKey::kUnknownKey (no key of
// the keyboard gives the keysym) or the X error code; after an error nothing
// of the combination is left grabbed.
int32_t GrabX11(const KeyCombination& combination);
void UngrabX11(const KeyCombination& combination);

// Raised on the main thread when a grabbed combination is pressed; defined
// with the registrations. False when no registration holds it (nothing will
// handle the press).
bool X11HotKeyPressed(const KeyCombination& combination);

// The handlers of a press have run (see the keyboard hold in the .cpp).
void X11HotKeyHandled();

}  // namespace platform::detail
