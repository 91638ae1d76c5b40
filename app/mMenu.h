#pragma once
// The program's one menu bar: a File menu with the quit item and an Edit menu
// with the standard editing items.
#include "platform/widgets/menu.h"

class mMenu : public platform::MenuItem {
 public:
  mMenu();

 private:
  void Untitled0();
  void Untitled1();
};

// The single instance, made on first use. (The accessor shares the class's
// name; elsewhere the class is named as `class mMenu`.)
platform::Ref<class mMenu> mMenu();
