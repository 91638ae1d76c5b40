#include "app/mMenu.h"

using platform::MenuItem;
using platform::New;
using platform::QuitMenuItem;
using platform::Ref;
using platform::String;

namespace {

Ref<MenuItem> MakeItem(Ref<MenuItem> item, const String& name, const String& text, const String& shortcut) {
  item->Name = name;
  item->AutoEnable = true;
  item->Text = text;
  item->KeyboardShortcut = shortcut;
  return item;
}

Ref<MenuItem> NewItem(const String& name, const String& text, const String& shortcut = "") {
  return MakeItem(New<MenuItem>(), name, text, shortcut);
}

}  // namespace

mMenu::mMenu() {
  Untitled0();
  Untitled1();
}

void mMenu::Untitled0() {
  Append(NewItem("FileMenu", "&File"));
  Child("FileMenu")->Append(MakeItem(New<QuitMenuItem>(), "FileQuit", "E&xit", "Cmd+Q"));
}

void mMenu::Untitled1() {
  Append(NewItem("EditMenu", "&Edit"));
  const Ref<MenuItem> edit = Child("EditMenu");
  edit->Append(NewItem("EditUndo", "&Undo", "Cmd+Z"));
  edit->Append(NewItem("UntitledMenu1", "-"));
  edit->Append(NewItem("EditCut", "Cu&t", "Cmd+X"));
  edit->Append(NewItem("EditCopy", "&Copy", "Cmd+C"));
  edit->Append(NewItem("EditPaste", "&Paste", "Cmd+V"));
  edit->Append(NewItem("EditClear", "&Delete"));
  edit->Append(NewItem("UntitledMenu0", "-"));
  edit->Append(NewItem("EditSelectAll", "Select &All", "Cmd+A"));
}

Ref<class mMenu> mMenu() {
  static Ref<class mMenu> instance;
  if (!instance) instance = New<class mMenu>();
  return instance;
}
