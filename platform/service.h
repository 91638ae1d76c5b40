#pragma once
// What the program takes from the system behind a small interface (alerts,
// the clock, the screens, the hot key, ...). The program calls the
// implementation in use: the platform's own, Interface::Own(), unless
// another has been put in its place.
#include <utility>

namespace platform {

template <class Interface>
class Service {
 public:
  static Interface& Get() {
    Interface* other = Replacement();
    return other ? *other : Interface::Own();
  }

  // Puts another implementation in use (nullptr: the platform's own again);
  // returns the one it takes the place of, nullptr for the platform's own.
  static Interface* Replace(Interface* other) { return std::exchange(Replacement(), other); }

 private:
  static Interface*& Replacement() {
    static Interface* other = nullptr;
    return other;
  }
};

}  // namespace platform
