// Program information and the menu bar.
#include <regex>

#include "app/mMenu.h"
#include "app/mProgramInfo.h"
#include "tests/unit/support.h"

namespace {

class ProgramInfoTest : public testsupport::VantorekTest {};

TEST_F(ProgramInfoTest, IdentityTexts) {
  EXPECT_EQ(mProgramInfo::GETpProgramName(), "Vantorek");
  EXPECT_EQ(mProgramInfo::GETpProgramSubName(), "Launch Your Apps:  Fast");
  EXPECT_EQ(mProgramInfo::GETpProgramBuild(), "210611_0700");
  EXPECT_TRUE(std::regex_match(mProgramInfo::GETpProgramVersion(), std::regex("(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*)){2}")));
}

TEST_F(ProgramInfoTest, MenuItemsAndShortcutsInOrder) {
  const platform::Ref<class mMenu> bar = mMenu();
  EXPECT_EQ(bar, mMenu());
  ASSERT_EQ(bar->Count(), 2);
  struct Expected {
    const char* name;
    const char* text;
    const char* shortcut;
  };
  const Expected file[] = {{"FileQuit", "E&xit", "Cmd+Q"}};
  const Expected edit[] = {{"EditUndo", "&Undo", "Cmd+Z"},     {"UntitledMenu1", "-", ""},
                           {"EditCut", "Cu&t", "Cmd+X"},       {"EditCopy", "&Copy", "Cmd+C"},
                           {"EditPaste", "&Paste", "Cmd+V"},   {"EditClear", "&Delete", ""},
                           {"UntitledMenu0", "-", ""},         {"EditSelectAll", "Select &All", "Cmd+A"}};
  auto check = [](const platform::Ref<platform::MenuItem>& menu, const char* name, const char* text, auto& items) {
    EXPECT_EQ(menu->Name, name);
    EXPECT_EQ(menu->Text, text);
    EXPECT_TRUE(menu->AutoEnable);
    ASSERT_EQ(menu->Count(), static_cast<int32_t>(std::size(items)));
    for (int32_t i = 0; i < menu->Count(); ++i) {
      EXPECT_EQ(menu->Item(i)->Name, items[i].name);
      EXPECT_EQ(menu->Item(i)->Text, items[i].text);
      EXPECT_EQ(menu->Item(i)->KeyboardShortcut, items[i].shortcut);
      EXPECT_TRUE(menu->Item(i)->AutoEnable);
    }
  };
  check(bar->Item(0), "FileMenu", "&File", file);
  check(bar->Item(1), "EditMenu", "&Edit", edit);
  EXPECT_NE(bar->Child("FileMenu")->Child("FileQuit").As<platform::QuitMenuItem>(), nullptr);
}

}  // namespace
