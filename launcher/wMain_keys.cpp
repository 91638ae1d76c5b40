// The launcher window's keys, focus and list picks, and the search and launch
// they lead to. For now the handlers leave every key and click to the
// controls themselves.
#include "launcher/wMain.h"

using namespace platform;

void wMain::sActionList(const String& /*path*/, const String& /*name*/) {}
void wMain::sFindAndExecute(const String& /*text*/) {}
void wMain::sKeyPressed() {}

void wMain::edtSearch_LostFocus(TextField& /*field*/) {}
bool wMain::edtSearch_MouseDown(TextField& /*field*/, int32_t /*X*/, int32_t /*Y*/) { return false; }
bool wMain::edtSearch_KeyDown(TextField& /*field*/, const String& /*key*/) { return false; }
void wMain::edtSearch_TextChange(TextField& /*field*/) {}

bool wMain::lstTopApps_KeyDown(Listbox& /*list*/, const String& /*key*/) { return false; }
void wMain::lstTopApps_DoubleClick(Listbox& /*list*/) {}
void wMain::lstTopApps_LostFocus(Listbox& /*list*/) {}
void wMain::lstTopApps_GotFocus(Listbox& /*list*/) {}

bool wMain::canClick2Qorv_KeyDown(Canvas& /*canvas*/, const String& /*key*/) { return false; }
void wMain::btbInfo_KeyUp(Canvas& /*button*/, const String& /*key*/) {}

bool wMain::lstApps_KeyDown(Listbox& /*list*/, const String& /*key*/) { return false; }
void wMain::lstApps_DoubleClick(Listbox& /*list*/) {}
void wMain::lstApps_LostFocus(Listbox& /*list*/) {}
void wMain::lstApps_GotFocus(Listbox& /*list*/) {}

bool wMain::lstAllApps_KeyDown(Listbox& /*list*/, const String& /*key*/) { return false; }
void wMain::lstAllApps_DoubleClick(Listbox& /*list*/) {}
void wMain::lstAllApps_LostFocus(Listbox& /*list*/) {}
