#include "controls/Pictures.h"

#include "platform/core/folderitem.h"
#include "platform/widgets/application.h"

using platform::Picture;
using platform::Ref;

namespace {

struct PictureSlot {
  explicit PictureSlot(const char* name) : file(name) {}
  const char* file;
  bool firstCall = false;
  Ref<Picture> cache;

  Ref<Picture> Get() {
    if (!firstCall) {
      firstCall = true;
      cache = nullptr;
    }
    if (cache) return cache;
    const Ref<platform::FolderItem> resources = platform::ApplicationBundleResources();
    if (!resources) return nullptr;
    cache = resources->Child(file)->OpenAsPicture();
    return cache;
  }
};

}  // namespace

#define VANTOREK_PICTURE(accessor, file)   \
  Ref<Picture> accessor() {                \
    static PictureSlot slot{file};         \
    return slot.Get();                     \
  }

VANTOREK_PICTURE(qorvLogo200, "qorvLogo200.png")
VANTOREK_PICTURE(searchclearicon, "searchclearicon.png")
VANTOREK_PICTURE(info, "info.png")
VANTOREK_PICTURE(plimbotan, "plimbotan.png")
VANTOREK_PICTURE(search, "search.png")
VANTOREK_PICTURE(save, "save.png")
VANTOREK_PICTURE(cleardatabase, "cleardatabase.png")
VANTOREK_PICTURE(exportstats, "exportstats.png")
VANTOREK_PICTURE(actionMenuButton, "actionMenuButton.tif")
VANTOREK_PICTURE(AddButton, "AddButton.tif")
VANTOREK_PICTURE(DeleteButton, "DeleteButton.tiff")
VANTOREK_PICTURE(HelpButton, "HelpButton.tif")
VANTOREK_PICTURE(RemoveButton, "RemoveButton.tif")
