#pragma once
// What the program takes from the system behind a small interface (alerts,
// the clock, the screens, the hot key, ...). The program calls the
// implementation in use, which is the platform's own, Interface::Own(),
// until another is put in its place.
#include <utility>

namespace platform {

template <class Interface>
class Service {
 public:
  static Interface& Get() { return *InUse(); }

  // Puts another implementation in use; returns the one it takes the place of.
  static Interface* Replace(Interface* other) { return std::exchange(InUse(), other); }

 private:
  static Interface*& InUse() {
    static Interface* inUse = &Interface::Own();
    return inUse;
  }
};

}  // namespace platform
