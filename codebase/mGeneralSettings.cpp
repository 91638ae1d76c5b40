#include "codebase/mGeneralSettings.h"

#include "codebase/mCodeBaseGlv.h"
#include "codebase/mCodeBaseStd.h"
#include "platform/core/folderitem.h"

using namespace platform;

namespace mGeneralSettings {

namespace {
String pPosition;
String pHotKeyChoice;
}  // namespace

void sLoadPrefs() {
  pPosition = "MIDDLE";
  pHotKeyChoice = "0";
  const Ref<FolderItem> file = GetFolderItem(mCodeBaseGlv::GETpGeneralSettingsFileName(), 0);
  if (!file) {
    sSavePrefs(pPosition, pHotKeyChoice);
    return;
  }
  const Ref<TextInputStream> stream = file->OpenAsTextFile();
  if (!stream) {
    sSavePrefs(pPosition, pHotKeyChoice);
    return;
  }
  pPosition = mCodeBaseStd::fParseXMLTypeFile(stream->ReadLine(), "pPosition");
  pHotKeyChoice = mCodeBaseStd::fParseXMLTypeFile(stream->ReadLine(), "pHotKeyChoice");
}

void sSavePrefs(const String& position, const String& hotKeyChoice) {
  pPosition = position;
  pHotKeyChoice = hotKeyChoice;
  const Ref<FolderItem> file = GetFolderItem(mCodeBaseGlv::GETpGeneralSettingsFileName(), 0);
  const Ref<TextOutputStream> stream = file->CreateTextFile();
  stream->WriteLine("<pPosition>" + pPosition + "</pPosition>");
  stream->WriteLine("<pHotKeyChoice>" + pHotKeyChoice + "</pHotKeyChoice>");
  stream->Close();
}

String GETpPosition() { return pPosition; }
String GETpHotKeyChoice() { return pHotKeyChoice; }

}  // namespace mGeneralSettings
