#include "launcher/wMain.h"

#include "about/wAbout.h"
#include "app/Vantorek.h"
#include "app/mMenu.h"
#include "codebase/mGeneralSettings.h"
#include "controls/AutoButton.h"
#include "controls/Pictures.h"
#include "platform/core/folderitem.h"
#include "platform/widgets/application.h"

using namespace platform;

namespace {

const Color kFrameBorder = 0xCCCCCC;
const Color kFrameFill = 0xFFFFFF;
const char* const kMakersSite = "https://vantorek.example/";

}  // namespace

Ref<class wMain> wMain() { return ImplicitInstance<class wMain>(); }

Ref<RoundRectangle> wMain::rrSearch() const { return ControlByName<RoundRectangle>("rrSearch"); }
Ref<TextField> wMain::edtSearch() const { return ControlByName<TextField>("edtSearch"); }
Ref<Canvas> wMain::canSearchImg() const { return ControlByName<Canvas>("canSearchImg"); }
Ref<AutoButton> wMain::btnClear() const { return ControlByName<AutoButton>("btnClear"); }
Ref<RoundRectangle> wMain::rrTopApps() const { return ControlByName<RoundRectangle>("rrTopApps"); }
Ref<Listbox> wMain::lstTopApps() const { return ControlByName<Listbox>("lstTopApps"); }
Ref<Canvas> wMain::canClick2Qorv() const { return ControlByName<Canvas>("canClick2Qorv"); }
Ref<AutoButton> wMain::btbInfo() const { return ControlByName<AutoButton>("btbInfo"); }
Ref<RoundRectangle> wMain::rrMatches() const { return ControlByName<RoundRectangle>("rrMatches"); }
Ref<Label> wMain::sttMatches() const { return ControlByName<Label>("sttMatches"); }
Ref<RoundRectangle> wMain::rrApps() const { return ControlByName<RoundRectangle>("rrApps"); }
Ref<Listbox> wMain::lstApps() const { return ControlByName<Listbox>("lstApps"); }
Ref<Canvas> wMain::canPlimbo() const { return ControlByName<Canvas>("canPlimbo"); }
Ref<Listbox> wMain::lstAllApps() const { return ControlByName<Listbox>("lstAllApps"); }

Ref<MenuItem> wMain::EditMenu() const { return MenuBar()->Child("EditMenu"); }

void wMain::Layout() {
  SetMenuBar(mMenu());
  SetTitle("");
  SetWidth(473);
  SetHeight(276);
  SetMinWidth(473);
  SetMinHeight(276);
  SetMaxWidth(473);
  SetMaxHeight(276);
  SetFrame(7);
  SetFrameless(true);
  SetCloseBox(false);
  SetVisible(true);
}

void wMain::CreateControls() { _CreateControls0(); }

namespace {

void FrameDesign(RoundRectangle& frame, int32_t oval) {
  frame.SetOvalWidth(oval);
  frame.SetOvalHeight(oval);
  frame.SetBorderWidth(2);
  frame.SetBorderColor(kFrameBorder);
  frame.SetFillColor(kFrameFill);
}

// A list that shows its rows and nothing else: no heading, border, scroll
// bars or focus ring, one row selected at a time.
void ShownListDesign(Listbox& list) {
  list.SetHasHeading(false);
  list.SetHasBorder(false);
  list.SetScrollBarVertical(false);
  list.SetScrollBarHorizontal(false);
  list.SetUseFocusRing(false);
  list.SetGridLinesHorizontal(1);
  list.SetGridLinesVertical(1);
}

}  // namespace

void wMain::_CreateControls0() {
  const auto rrSearch = AddControl<RoundRectangle>("rrSearch");
  rrSearch->SetBounds(24, 7, 423, 31);
  FrameDesign(*rrSearch, 16);
  rrSearch->SetTabIndex(2);

  const auto edtSearch = AddControl<TextField>("edtSearch");
  edtSearch->SetTextFont("System");
  edtSearch->SetTextSize(0);
  edtSearch->SetParent(rrSearch);
  edtSearch->SetBounds(58, 13, 356, 19);
  edtSearch->SetLimitText(50);
  edtSearch->SetTextColor(0x333333);
  edtSearch->SetBackColor(0xFFFFFF);
  edtSearch->SetHasBorder(false);
  edtSearch->SetUseFocusRing(false);
  edtSearch->SetText("");
  edtSearch->SetTabIndex(0);
  edtSearch->LostFocus = [this](TextField& f) { edtSearch_LostFocus(f); };
  edtSearch->MouseDown = [this](TextField& f, int32_t x, int32_t y) { return edtSearch_MouseDown(f, x, y); };
  edtSearch->KeyDown = [this](TextField& f, const String& key) { return edtSearch_KeyDown(f, key); };
  edtSearch->TextChange = [this](TextField& f) { edtSearch_TextChange(f); };

  const auto canSearchImg = AddControl<Canvas>("canSearchImg");
  canSearchImg->SetBackdrop(search());
  canSearchImg->SetParent(rrSearch);
  canSearchImg->SetBounds(32, 15, 16, 16);
  canSearchImg->SetAcceptFocus(false);
  canSearchImg->SetTabIndex(2);

  const auto btnClear = AddControl<AutoButton>("btnClear");
  btnClear->Toggle = false;
  btnClear->ButtonType = 0;
  btnClear->toggleOn = false;
  btnClear->SetBackdrop(searchclearicon());
  btnClear->SetParent(rrSearch);
  btnClear->SetBounds(420, 14, 19, 17);
  btnClear->SetAcceptFocus(false);
  btnClear->SetHelpTag("Reset Application Search");
  btnClear->SetTabIndex(3);
  btnClear->Action = [this](AutoButton& b) { btnClear_Action(b); };

  const auto rrTopApps = AddControl<RoundRectangle>("rrTopApps");
  rrTopApps->SetBounds(187, 42, 260, 197);
  FrameDesign(*rrTopApps, 24);
  rrTopApps->SetHelpTag("Your Most Used Applications");
  rrTopApps->SetTabIndex(0);

  const auto lstTopApps = AddControl<Listbox>("lstTopApps");
  lstTopApps->SetTextFont("Verdana");
  lstTopApps->SetTextSize(12);
  lstTopApps->SetParent(rrTopApps);
  lstTopApps->SetBounds(196, 50, 242, 183);
  lstTopApps->SetColumnCount(4);
  lstTopApps->SetColumnWidths("40,300");
  lstTopApps->SetDefaultRowHeight(20);
  ShownListDesign(*lstTopApps);
  lstTopApps->SetHelpTag("Your Most Used Applications");
  lstTopApps->SetTabIndex(1);
  lstTopApps->KeyDown = [this](Listbox& l, const String& key) { return lstTopApps_KeyDown(l, key); };
  lstTopApps->DoubleClick = [this](Listbox& l) { lstTopApps_DoubleClick(l); };
  lstTopApps->LostFocus = [this](Listbox& l) { lstTopApps_LostFocus(l); };
  lstTopApps->GotFocus = [this](Listbox& l) { lstTopApps_GotFocus(l); };

  const auto canClick2Qorv = AddControl<Canvas>("canClick2Qorv");
  canClick2Qorv->SetBackdrop(qorvLogo200());
  canClick2Qorv->SetBounds(242, 218, 151, 39);
  canClick2Qorv->SetAcceptFocus(false);
  canClick2Qorv->SetHelpTag("Double Click to Visit our Website");
  canClick2Qorv->SetTabIndex(3);
  canClick2Qorv->DoubleClick = [this](Canvas& c, int32_t x, int32_t y) { canClick2Qorv_DoubleClick(c, x, y); };
  canClick2Qorv->KeyDown = [this](Canvas& c, const String& key) { return canClick2Qorv_KeyDown(c, key); };

  const auto btbInfo = AddControl<AutoButton>("btbInfo");
  btbInfo->Toggle = false;
  btbInfo->ButtonType = 0;
  btbInfo->toggleOn = false;
  btbInfo->SetBackdrop(info());
  btbInfo->SetBounds(423, 216, 35, 34);
  btbInfo->SetAcceptFocus(false);
  btbInfo->SetHelpTag("Information");
  btbInfo->SetTabIndex(5);
  btbInfo->Action = [this](AutoButton& b) { btbInfo_Action(b); };
  btbInfo->KeyUp = [this](Canvas& b, const String& key) { btbInfo_KeyUp(b, key); };

  const auto rrMatches = AddControl<RoundRectangle>("rrMatches");
  rrMatches->SetBounds(509, 0, 58, 31);
  FrameDesign(*rrMatches, 16);
  rrMatches->SetVisible(false);
  rrMatches->SetEnabled(false);
  rrMatches->SetTabIndex(6);

  const auto sttMatches = AddControl<Label>("sttMatches");
  sttMatches->SetTextFont("Verdana");
  sttMatches->SetTextSize(12);
  sttMatches->SetParent(rrMatches);
  sttMatches->SetBounds(518, 6, 40, 20);
  sttMatches->SetTextColor(0x000080);
  sttMatches->SetText("");
  sttMatches->SetVisible(false);
  sttMatches->SetEnabled(false);

  const auto rrApps = AddControl<RoundRectangle>("rrApps");
  rrApps->SetBounds(9, 108, 173, 150);
  FrameDesign(*rrApps, 24);
  rrApps->SetVisible(false);
  rrApps->SetTabIndex(5);

  const auto lstApps = AddControl<Listbox>("lstApps");
  lstApps->SetTextFont("Verdana");
  lstApps->SetTextSize(10);
  lstApps->SetParent(rrApps);
  lstApps->SetBounds(18, 117, 155, 131);
  lstApps->SetColumnCount(2);
  lstApps->SetColumnWidths("300");
  lstApps->SetDefaultRowHeight(18);
  ShownListDesign(*lstApps);
  lstApps->SetHelpTag("Matching Applications");
  lstApps->SetTabIndex(2);
  lstApps->KeyDown = [this](Listbox& l, const String& key) { return lstApps_KeyDown(l, key); };
  lstApps->DoubleClick = [this](Listbox& l) { lstApps_DoubleClick(l); };
  lstApps->LostFocus = [this](Listbox& l) { lstApps_LostFocus(l); };
  lstApps->GotFocus = [this](Listbox& l) { lstApps_GotFocus(l); };

  const auto canPlimbo = AddControl<Canvas>("canPlimbo");
  canPlimbo->SetBackdrop(plimbotan());
  canPlimbo->SetBounds(42, 33, 131, 131);
  canPlimbo->SetAcceptFocus(false);
  canPlimbo->SetTabIndex(4);
  // The matches panel, when it shows, covers the mascot's lower part.
  rrApps->BringToFront();
  lstApps->BringToFront();

  const auto lstAllApps = AddControl<Listbox>("lstAllApps");
  lstAllApps->SetTextFont("Verdana");
  lstAllApps->SetTextSize(10);
  lstAllApps->SetBounds(509, 42, 58, 25);
  lstAllApps->SetColumnCount(2);
  lstAllApps->SetDefaultRowHeight(18);
  lstAllApps->SetVisible(false);
  lstAllApps->SetEnabled(false);
  lstAllApps->SetTabIndex(7);
  lstAllApps->KeyDown = [this](Listbox& l, const String& key) { return lstAllApps_KeyDown(l, key); };
  lstAllApps->DoubleClick = [this](Listbox& l) { lstAllApps_DoubleClick(l); };
  lstAllApps->LostFocus = [this](Listbox& l) { lstAllApps_LostFocus(l); };
}

void wMain::Event_Close() { Hide(); }

void wMain::Event_Open() {
  const int32_t screenWidth = App().pMainScreenWidth;
  const int32_t screenHeight = App().pMainScreenHeight;
  const int32_t left = CInt((screenWidth + Width()) / 2.0 - Width());
  if (mGeneralSettings::GETpPosition() == "TOP" || mGeneralSettings::GETpPosition() == "") {
    SetLeft(left);
    SetTop(20);
  }
  if (mGeneralSettings::GETpPosition() == "MIDDLE") {
    SetLeft(left);
    SetTop(CInt((screenHeight + Height()) / 2.0 - Height()));
  }
  if (mGeneralSettings::GETpPosition() == "BOTTOM") {
    SetLeft(left);
    SetTop(screenHeight - 300);
  }

  sMakeShapedWindow();

  edtSearch()->SetFocus();
}

void wMain::sMakeShapedWindow() {
  const Ref<FolderItem> shapeFile =
      App().ExecutableFile()->Parent()->Parent()->Child("Resources")->Child("Morquell.tiff");
  const Ref<TiffPicture> tiff = OpenAsTiff(shapeFile->AbsolutePath());
  if (!tiff) return;

  const Ref<Picture> shape = NewPicture(tiff->Width(), tiff->Height(), 32);
  shape->Graphics()->DrawPicture(tiff->Pict, 0, 0);
  shape->Mask(true)->Graphics()->DrawPicture(tiff->Mask, 0, 0);
  pIC = shape;

  if (!MakeTransparent()) return;
  cG = pIC;
}

void wMain::Event_Paint(const Ref<Graphics>& g) {
  if (cG) {
    g->ClearRect(0, 0, g->Width(), g->Height());
    g->DrawPicture(cG, 0, 0, g->Width(), g->Height());
  } else if (pIC) {
    g->DrawPicture(pIC, 0, 0);
  }
}

void wMain::Event_Activate() {
  rrApps()->SetVisible(false);
  sShowTopApps();
  edtSearch()->SetText("");
  edtSearch()->SetFocus();
}

void wMain::btnClear_Action(AutoButton& /*button*/) {
  sInitiallyPopulateAppList();
  edtSearch()->SetText("");
  sShowTopApps();
}

void wMain::btbInfo_Action(AutoButton& /*button*/) { wAbout()->Show(); }

void wMain::canClick2Qorv_DoubleClick(Canvas& /*canvas*/, int32_t /*X*/, int32_t /*Y*/) { ShowURL(kMakersSite); }
