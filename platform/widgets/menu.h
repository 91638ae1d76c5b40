#pragma once
// Menus: a menu bar is a MenuItem whose children are the menus. Items named
// as the standard editing items (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll) act on the focused text field, and a QuitMenuItem
// ends the event loop. "Cmd+" shortcuts map to Ctrl, Qt's convention here.
// The application's menu bar is the program's: its shortcuts work in every
// window of the program.
#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/text.h"

class QAction;
class QWidget;

namespace platform {

class MenuItem : public std::enable_shared_from_this<MenuItem> {
 public:
  MenuItem() = default;
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  String Name;
  String Text;
  String KeyboardShortcut;
  bool AutoEnable = false;

  void Append(const Ref<MenuItem>& item);
  int32_t Count() const { return static_cast<int32_t>(children_.size()); }
  Ref<MenuItem> Item(int32_t index) const;  // from 0
  Ref<MenuItem> Child(const String& name) const;
  // Shows the item's children as a contextual menu at the pointer; returns
  // the chosen item, or nil.
  Ref<MenuItem> PopUp();

  // What choosing the item does; the standard items act by their name.
  virtual void Perform();

  // For the platform: the item's keyboard shortcut as one action, made on
  // first use and shared by every window that the shortcut works in.
  QAction* ShortcutAction();

 private:
  std::vector<Ref<MenuItem>> children_;
  QAction* action_ = nullptr;
};

class QuitMenuItem : public MenuItem {
 public:
  void Perform() override;
};

// Makes the bar's keyboard shortcuts work while the window is active.
void AttachMenuBar(QWidget* window, const Ref<MenuItem>& bar);

// How contextual menus reach the user. The platform's own shows the menu's
// children at the pointer and returns the chosen one, or nil.
class PopUpMenus {
 public:
  virtual ~PopUpMenus() = default;
  virtual Ref<MenuItem> PopUp(const MenuItem& menu) = 0;
  static PopUpMenus& Own();
};

}  // namespace platform
