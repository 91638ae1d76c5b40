#pragma once
// The program's second window: its name and version on the About tab, every
// recorded launch on the Statistics tab, the two preferences on the
// Preferences tab. One instance at most; it remembers where it stood in the
// cache database under its own name, and flips away as it closes.
#include <cstdint>

#include "controls/AutoButton.h"
#include "platform/core/text.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/standard_controls.h"
#include "platform/widgets/window.h"

class wAbout : public platform::Window {
 public:
  // The two radio sets: each member is made with its index; clicks go to the
  // window's handler for the set.
  class rbWhere : public platform::RadioButton {
   public:
    explicit rbWhere(int32_t index) { SetIndex(index); }
  };
  class rbKey : public platform::RadioButton {
   public:
    explicit rbKey(int32_t index) { SetIndex(index); }
  };

  wAbout();

  platform::Ref<platform::TabPanel> tp1() const;
  platform::Ref<platform::Label> sttQorv() const;
  platform::Ref<platform::Canvas> can1() const;
  platform::Ref<platform::Label> sttProgramName() const;
  platform::Ref<platform::Label> sttVersion() const;
  platform::Ref<platform::Label> sttProgramSubName() const;
  platform::Ref<platform::Label> sttCopyright() const;
  platform::Ref<platform::Label> sttRights() const;
  platform::Ref<platform::GroupBox> grp1() const;
  platform::Ref<class rbWhere> rbWhere(int32_t index) const;
  platform::Ref<platform::GroupBox> grp2() const;
  platform::Ref<class rbKey> rbKey(int32_t index) const;
  platform::Ref<platform::Listbox> lstAppStats() const;
  platform::Ref<AutoButton> butSaveFile() const;
  platform::Ref<AutoButton> butExportTAB() const;
  platform::Ref<AutoButton> butExportXLS() const;
  platform::Ref<AutoButton> butClearStats() const;

  void rbWhere_Action(platform::RadioButton& control);
  void rbKey_Action(platform::RadioButton& control);
  void butSaveFile_Action(AutoButton& control);
  void butClearStats_Action(AutoButton& control);

 protected:
  void Layout() override;
  void CreateControls() override;
  void Event_Close() override;
  void Event_Open() override;

  platform::String pHotKeyChoice;

 private:
  void _CreateControls0();
  void sGetWindowPosition();
  void sSetWindowPosition();
  void sBuildAppsList();

  platform::String pWindowName;
  platform::String pPosition;
};

// The open statistics window, made (and opened) when there is none.
platform::Ref<class wAbout> wAbout();
