#include "about/wAbout.h"

#include <initializer_list>

#include "app/mProgramInfo.h"
#include "codebase/mCodeBaseCsh.h"
#include "codebase/mCodeBaseGlv.h"
#include "codebase/mCodeBaseStd.h"
#include "codebase/mGeneralSettings.h"
#include "controls/Pictures.h"
#include "controls/RankedRow.h"
#include "platform/core/database.h"
#include "platform/core/folderitem.h"
#include "platform/core/thread.h"
#include "platform/widgets/screen.h"

using namespace platform;

namespace {

constexpr int32_t kWidth = 396;
constexpr int32_t kHeight = 236;
constexpr int32_t kPresetLeft = 60;
constexpr int32_t kPresetTopMac = 95;
constexpr int32_t kPresetTop = 70;
// A place nearer the main screen's left or top edge than these (but not
// beyond it) is moved out to them.
constexpr int32_t kLeftFloor = 20;
constexpr int32_t kTopFloor = 60;
constexpr double kOpacity = 0.8;
constexpr int32_t kStoredTransparency = 100;

constexpr int32_t kAboutTab = 0;
constexpr int32_t kStatisticsTab = 1;
constexpr int32_t kPreferencesTab = 2;

const char* const kSlogan = "Fewer Clicks.";
const char* const kRightsNotice = "\xC2\xA9 2026 Vantorek";
constexpr Color kSloganGrey = 0x333333;

// Whether a window of that place and size shows at least in part on one of
// the screens. A remembered place can lie off every screen (a screen since
// unplugged, or an edited cache row); such a window would open out of reach.
bool MeetsAScreen(int32_t left, int32_t top, int32_t width, int32_t height) {
  for (int32_t i = 0; const Ref<ScreenInfo> screen = Screen(i); ++i) {
    const int64_t right = int64_t{left} + width;
    const int64_t bottom = int64_t{top} + height;
    const int64_t screenRight = int64_t{screen->Left()} + screen->Width();
    const int64_t screenBottom = int64_t{screen->Top()} + screen->Height();
    if (left < screenRight && screen->Left() < right && top < screenBottom && screen->Top() < bottom) return true;
  }
  return false;
}

struct RadioDesign {
  int32_t index;
  int32_t left;
  int32_t top;
  int32_t width;
  const char* caption;
};

// Makes the members of a radio set in the order given, which is also the
// order the keyboard moves through them (Top, Bottom, Middle for the opening
// position); index 0 starts selected.
template <class Set>
void MakeRadioSet(class wAbout& window, const char* name, const Ref<GroupBox>& frame,
                  std::initializer_list<RadioDesign> members, void (wAbout::*handler)(RadioButton&)) {
  for (const RadioDesign& member : members) {
    const auto made = window.AddControl<Set>(name, member.index);
    made->SetParent(frame);
    made->SetBounds(member.left, member.top, member.width, 20);
    made->SetTextFont("System");
    made->SetCaption(member.caption);
    if (member.index == 0) made->SetValue(true);
    made->Action = [&window, handler](RadioButton& control) { (window.*handler)(control); };
  }
}

}  // namespace

wAbout::wAbout() : pWindowName("About") {}

void wAbout::Layout() {
  SetTitle("About");
  SetWidth(kWidth);
  SetHeight(kHeight);
  SetMinWidth(kWidth);
  SetMinHeight(kHeight);
  SetMaxWidth(kWidth);
  SetMaxHeight(kHeight);
  SetFrame(7);
  SetCloseBox(true);
  SetBackColor(0xFFFFFF);
  SetVisible(true);
}

void wAbout::CreateControls() { _CreateControls0(); }

void wAbout::_CreateControls0() {
  const auto tabs = AddControl<TabPanel>("tp1");
  tabs->SetBounds(11, 5, 372, 219);
  tabs->SetTextFont("System");
  tabs->Append("About");
  tabs->Append("Statistics");
  tabs->Append("Preferences");
  tabs->SetValue(kAboutTab);

  const auto label = [&](const char* name, int32_t left, int32_t top, int32_t width, int32_t height,
                         const char* font, bool bold, const String& text) {
    const auto made = AddControl<Label>(name);
    made->SetParent(tabs, kAboutTab);
    made->SetBounds(left, top, width, height);
    made->SetTextFont(font);
    made->SetBold(bold);
    made->SetText(text);
    return made;
  };

  const auto slogan = label("sttQorv", 21, 182, 354, 33, "Cracked", false, kSlogan);
  slogan->SetTextSize(36.0);
  slogan->SetTextColor(kSloganGrey);
  slogan->SetTextAlign(1);

  const auto mascot = AddControl<Canvas>("can1");
  mascot->SetBackdrop(plimbotan());
  mascot->SetParent(tabs, kAboutTab);
  mascot->SetBounds(19, 45, 128, 126);

  label("sttProgramName", 159, 49, 183, 20, "System", true, "Name");
  label("sttVersion", 159, 99, 183, 20, "SmallSystem", false, "Version");
  label("sttProgramSubName", 159, 74, 183, 20, "SmallSystem", true, "SubName");
  label("sttCopyright", 159, 124, 183, 20, "SmallSystem", false, kRightsNotice);
  label("sttRights", 159, 150, 183, 20, "SmallSystem", true, "All Rights Reserved");

  const auto group = [&](const char* name, int32_t top, const char* caption) {
    const auto made = AddControl<GroupBox>(name);
    made->SetParent(tabs, kPreferencesTab);
    made->SetBounds(19, top, 356, 55);
    made->SetTextFont("SmallSystem");
    made->SetCaption(caption);
    return made;
  };
  const auto where = group("grp1", 43, "Opening Position");
  MakeRadioSet<class rbWhere>(*this, "rbWhere", where,
                              {{0, 33, 67, 49, "Top"}, {2, 286, 67, 69, "Bottom"}, {1, 151, 67, 69, "Middle"}},
                              &wAbout::rbWhere_Action);
  const auto key = group("grp2", 106, "Launch Key");
  MakeRadioSet<class rbKey>(*this, "rbKey", key,
                            {{0, 33, 131, 151, "Super + Return"}, {1, 204, 131, 151, "Super + Space"}},
                            &wAbout::rbKey_Action);

  const auto list = AddControl<Listbox>("lstAppStats");
  list->SetParent(tabs, kStatisticsTab);
  list->SetBounds(19, 46, 356, 113);
  list->SetTextFont("SmallSystem");
  list->SetColumnCount(4);
  list->SetColumnWidths("40,120,45");
  list->SetHasHeading(true);
  list->SetDefaultRowHeight(19);
  list->SetGridLinesHorizontal(3);
  list->SetGridLinesVertical(3);
  list->SetScrollBarVertical(true);
  list->SetScrollBarHorizontal(false);
  list->SetHasBorder(true);
  list->SetUseFocusRing(false);
  list->SetAcceptFocus(false);
  list->SetSortedColumn(-1);

  const auto button = [&](const char* name, int32_t tab, int32_t left, const Ref<Picture>& picture,
                          const char* help) {
    const auto made = AddControl<AutoButton>(name);
    made->SetBackdrop(picture);
    made->SetParent(tabs, tab);
    made->SetBounds(left, 168, 51, 52);
    made->SetHelpTag(help);
    made->SetAcceptFocus(false);
    return made;
  };
  const auto butSaveFile = button("butSaveFile", kPreferencesTab, 326, save(), "Save Preferences");
  butSaveFile->SetAutoDeactivate(true);
  butSaveFile->Action = [this](AutoButton& control) { butSaveFile_Action(control); };
  button("butExportTAB", kStatisticsTab, 329, exportstats(), "Export as TAB Limited");
  button("butExportXLS", kStatisticsTab, 266, exportstats(), "Export as XLS File");
  button("butClearStats", kStatisticsTab, 19, cleardatabase(), "Clear the Statistics Database")->Action =
      [this](AutoButton& control) { butClearStats_Action(control); };
}

Ref<TabPanel> wAbout::tp1() const { return ControlByName<TabPanel>("tp1"); }
Ref<Label> wAbout::sttQorv() const { return ControlByName<Label>("sttQorv"); }
Ref<Canvas> wAbout::can1() const { return ControlByName<Canvas>("can1"); }
Ref<Label> wAbout::sttProgramName() const { return ControlByName<Label>("sttProgramName"); }
Ref<Label> wAbout::sttVersion() const { return ControlByName<Label>("sttVersion"); }
Ref<Label> wAbout::sttProgramSubName() const { return ControlByName<Label>("sttProgramSubName"); }
Ref<Label> wAbout::sttCopyright() const { return ControlByName<Label>("sttCopyright"); }
Ref<Label> wAbout::sttRights() const { return ControlByName<Label>("sttRights"); }
Ref<GroupBox> wAbout::grp1() const { return ControlByName<GroupBox>("grp1"); }
Ref<class wAbout::rbWhere> wAbout::rbWhere(int32_t index) const {
  return ControlByName<class rbWhere>("rbWhere", index);
}
Ref<GroupBox> wAbout::grp2() const { return ControlByName<GroupBox>("grp2"); }
Ref<class wAbout::rbKey> wAbout::rbKey(int32_t index) const { return ControlByName<class rbKey>("rbKey", index); }
Ref<Listbox> wAbout::lstAppStats() const { return ControlByName<Listbox>("lstAppStats"); }
Ref<AutoButton> wAbout::butSaveFile() const { return ControlByName<AutoButton>("butSaveFile"); }
Ref<AutoButton> wAbout::butExportTAB() const { return ControlByName<AutoButton>("butExportTAB"); }
Ref<AutoButton> wAbout::butExportXLS() const { return ControlByName<AutoButton>("butExportXLS"); }
Ref<AutoButton> wAbout::butClearStats() const { return ControlByName<AutoButton>("butClearStats"); }

void wAbout::rbWhere_Action(RadioButton& control) {
  switch (control.Index()) {
    case 0: pPosition = "TOP"; break;
    case 1: pPosition = "MIDDLE"; break;
    case 2: pPosition = "BOTTOM"; break;
    default: break;
  }
}

void wAbout::rbKey_Action(RadioButton& control) {
  switch (control.Index()) {
    case 0: pHotKeyChoice = "0"; break;
    case 1: pHotKeyChoice = "1"; break;
    default: break;
  }
}

// A settings file that cannot be made or written keeps the window open with
// the choices still shown, so that nothing is lost without a word.
void wAbout::butSaveFile_Action(AutoButton& /*control*/) {
  bool saved = false;
  try {
    mGeneralSettings::sSavePrefs(pPosition, pHotKeyChoice);
    saved = true;
  } catch (const NilObjectException&) {
  } catch (const IOException&) {
  }
  if (!saved) {
    mCodeBaseStd::sDisplayWarningMessage("Preferences Not Saved ...");
    return;
  }
  Close();
}

void wAbout::butClearStats_Action(AutoButton& /*control*/) {
  mCodeBaseCsh::APP_f_Cache_DeleteAppRecords();
  sBuildAppsList();
}

void wAbout::Event_Close() {
  sSetWindowPosition();
  mCodeBaseStd::sFXWindowTransition("Flip", "Up", 1, 0, *this);
}

void wAbout::Event_Open() {
  sGetWindowPosition();
  sttProgramName()->SetText(mProgramInfo::GETpProgramName());
  sttProgramSubName()->SetText(mProgramInfo::GETpProgramSubName());

  String platformName = "...";
  if (mCodeBaseGlv::GETpPlatform() == "M") platformName = "Macintosh";
  if (mCodeBaseGlv::GETpPlatform() == "W") platformName = "Windows";
  if (mCodeBaseGlv::GETpPlatform() == "L") platformName = "Linux";
  sttVersion()->SetText(mProgramInfo::GETpProgramVersion() + " - " + platformName + " - " +
                        mProgramInfo::GETpProgramBuild());

  pPosition = mGeneralSettings::GETpPosition();
  if (pPosition == "TOP") rbWhere(0)->SetValue(true);
  if (pPosition == "MIDDLE") rbWhere(1)->SetValue(true);
  if (pPosition == "BOTTOM") rbWhere(2)->SetValue(true);

  pHotKeyChoice = mGeneralSettings::GETpHotKeyChoice();
  if (pHotKeyChoice == "0") rbKey(0)->SetValue(true);
  if (pHotKeyChoice == "1") rbKey(1)->SetValue(true);

  sBuildAppsList();
}

void wAbout::sGetWindowPosition() {
  const bool mac = mCodeBaseGlv::GETpPlatform() == "M";
  const int32_t presetLeft = kPresetLeft;
  const int32_t presetTop = mac ? kPresetTopMac : kPresetTop;
  mCodeBaseGlv::SETpWinHeight(MinHeight());
  mCodeBaseGlv::SETpWinWidth(MinWidth());
  mCodeBaseGlv::SETpWinTransp(kStoredTransparency);
  mCodeBaseGlv::SETpWinLeft(presetLeft);
  mCodeBaseGlv::SETpWinTop(presetTop);

  mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition(pWindowName);
  MakeTransparent();

  SetHeight(mCodeBaseGlv::GETpWinHeight() < MinHeight() ? MinHeight() : mCodeBaseGlv::GETpWinHeight());
  SetWidth(mCodeBaseGlv::GETpWinWidth() < MinWidth() ? MinWidth() : mCodeBaseGlv::GETpWinWidth());

  const int32_t left = mCodeBaseGlv::GETpWinLeft();
  const int32_t top = mCodeBaseGlv::GETpWinTop();
  int32_t placedLeft = 0 <= left && left < kLeftFloor ? kLeftFloor : left;
  int32_t placedTop = 0 <= top && top < kTopFloor ? kTopFloor : top;
  if (!MeetsAScreen(placedLeft, placedTop, Width(), Height())) {
    placedLeft = presetLeft;
    placedTop = presetTop;
  }
  SetLeft(placedLeft);
  SetTop(placedTop);

  SetTransparency(static_cast<float>(kOpacity));
}

void wAbout::sSetWindowPosition() {
  mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(pWindowName, Height(), Width(), Left(), Top(),
                                                 kStoredTransparency);
}

void wAbout::sBuildAppsList() {
  try {
    const Ref<Listbox> list = lstAppStats();
    list->DeleteAllRows();
    list->SetHeading(-1, "Rank" + Chr(9) + "Name" + Chr(9) + "Execs" + Chr(9) + "Last Exec");
    const Ref<RecordSet> records = mCodeBaseCsh::APP_f_Cache_FetchAllApplicationRecords();
    if (!records) return;
    records->MoveFirst();
    int32_t n = 0;
    while (!records->IsEOF()) {
      AddRankedRow(*list, n + 1, *records);
      ++n;
      records->MoveNext();
      YieldToThreads();
    }
  } catch (const NilObjectException&) {
    // What was listed before the missing object stays listed.
  }
}

Ref<class wAbout> wAbout() { return ImplicitInstance<class wAbout>(); }
