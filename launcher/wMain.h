#pragma once
// The launcher window: a title-less 473 by 276 window cut to the outline of
// the bundle's shape picture, with the search field, the most used
// applications, the panel of matches, the reset and information buttons, the
// logo and the mascot; beyond its right edge, never shown, the list of every
// installed application and its count. One instance for the whole run: made
// at start-up, hidden, shown by the hot key, reset at every activation.
#include <cstdint>

#include "platform/core/graphics.h"
#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/core/text.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/standard_controls.h"
#include "platform/widgets/window.h"

class AutoButton;

class wMain : public platform::Window {
 public:
  // The controls, each by its name.
  platform::Ref<platform::RoundRectangle> rrSearch() const;
  platform::Ref<platform::TextField> edtSearch() const;
  platform::Ref<platform::Canvas> canSearchImg() const;
  platform::Ref<AutoButton> btnClear() const;
  platform::Ref<platform::RoundRectangle> rrTopApps() const;
  platform::Ref<platform::Listbox> lstTopApps() const;
  platform::Ref<platform::Canvas> canClick2Qorv() const;
  platform::Ref<AutoButton> btbInfo() const;
  platform::Ref<platform::RoundRectangle> rrMatches() const;
  platform::Ref<platform::Label> sttMatches() const;
  platform::Ref<platform::RoundRectangle> rrApps() const;
  platform::Ref<platform::Listbox> lstApps() const;
  platform::Ref<platform::Canvas> canPlimbo() const;
  platform::Ref<platform::Listbox> lstAllApps() const;

  // The Edit menu of the window's menu bar.
  platform::Ref<platform::MenuItem> EditMenu() const;

  // The controls' event handlers.
  void edtSearch_LostFocus(platform::TextField& field);
  bool edtSearch_MouseDown(platform::TextField& field, int32_t X, int32_t Y);
  bool edtSearch_KeyDown(platform::TextField& field, const platform::String& key);
  void edtSearch_TextChange(platform::TextField& field);
  void btnClear_Action(AutoButton& button);
  bool lstTopApps_KeyDown(platform::Listbox& list, const platform::String& key);
  void lstTopApps_DoubleClick(platform::Listbox& list);
  void lstTopApps_LostFocus(platform::Listbox& list);
  void lstTopApps_GotFocus(platform::Listbox& list);
  void canClick2Qorv_DoubleClick(platform::Canvas& canvas, int32_t X, int32_t Y);
  bool canClick2Qorv_KeyDown(platform::Canvas& canvas, const platform::String& key);
  void btbInfo_Action(AutoButton& button);
  void btbInfo_KeyUp(platform::Canvas& button, const platform::String& key);
  bool lstApps_KeyDown(platform::Listbox& list, const platform::String& key);
  void lstApps_DoubleClick(platform::Listbox& list);
  void lstApps_LostFocus(platform::Listbox& list);
  void lstApps_GotFocus(platform::Listbox& list);
  bool lstAllApps_KeyDown(platform::Listbox& list, const platform::String& key);
  void lstAllApps_DoubleClick(platform::Listbox& list);
  void lstAllApps_LostFocus(platform::Listbox& list);

  // Rebuilds the list of installed applications from the Applications
  // folder and the folders one level below it.
  void sInitiallyPopulateAppList();

 protected:
  void Layout() override;
  void CreateControls() override;
  void Event_Close() override;
  void Event_Open() override;
  void Event_Paint(const platform::Ref<platform::Graphics>& g) override;
  void Event_Activate() override;

 private:
  void _CreateControls0();
  void sActionList(const platform::String& path, const platform::String& name);
  void sFindAndExecute(const platform::String& text);
  void sShowTopApps();
  void sMakeShapedWindow();
  void sKeyPressed();
  // What the three lists share; the name column is their one difference.
  bool ListKeyDown(platform::Listbox& list, const platform::String& key, int32_t nameColumn);
  void ListDoubleClick(platform::Listbox& list, int32_t nameColumn);
  void ListGotFocus(platform::Listbox& list);
  void ListLostFocus(platform::Listbox& list);
  void LaunchPick(platform::Listbox& list, int32_t nameColumn);

  // The shape picture with its mask, once read; and the same again once the
  // window could be made transparent (it is then painted stretched over the
  // whole window, which cuts the window to its outline).
  platform::Ref<platform::Picture> pIC;
  platform::Ref<platform::Picture> cG;
};

// The single instance, made on first use. (The accessor shares the class's
// name; elsewhere the class is named as `class wMain`.)
platform::Ref<class wMain> wMain();
