#pragma once
// A double of a platform service: from its making to its end it is the
// implementation in use, in place of the platform's own or of the double
// made before it, which it puts back. Doubles of one service end in the
// reverse order of their making.
#include <cstdlib>

#include "platform/core/service.h"

namespace platform::test {

template <class Interface>
class StandIn : public Interface {
 public:
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

 protected:
  StandIn() : previous_(Service<Interface>::Replace(this)) {}
  ~StandIn() override {
    // Put back out of order, a double that has ended would stay in use.
    if (Service<Interface>::Replace(previous_) != this) std::abort();
  }

 private:
  Interface* previous_;
};

}  // namespace platform::test
