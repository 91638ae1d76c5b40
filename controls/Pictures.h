#pragma once
// The pictures of the bundle's Resources folder, one accessor each: a picture
// is read at the first call that finds its file and shared from then on; a
// missing file gives nil and is looked for again at the next call.
#include "platform/core/picture.h"

platform::Ref<platform::Picture> qorvLogo200();
platform::Ref<platform::Picture> searchclearicon();
platform::Ref<platform::Picture> info();
platform::Ref<platform::Picture> plimbotan();
platform::Ref<platform::Picture> search();
platform::Ref<platform::Picture> save();
platform::Ref<platform::Picture> cleardatabase();
platform::Ref<platform::Picture> exportstats();
platform::Ref<platform::Picture> actionMenuButton();
platform::Ref<platform::Picture> AddButton();
platform::Ref<platform::Picture> DeleteButton();
platform::Ref<platform::Picture> HelpButton();
platform::Ref<platform::Picture> RemoveButton();
