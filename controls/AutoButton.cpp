#include "controls/AutoButton.h"

#include "controls/Pictures.h"
#include "platform/core/graphics.h"
#include "platform/core/thread.h"

using namespace platform;

namespace {
const Color kPureWhite = RGB(255, 255, 255);
}

void AutoButton::Raise(const std::function<void(AutoButton&)>& event) {
  if (event) event(*this);
}

bool AutoButton::Event_KeyDown(const String& /*key*/) { return false; }

void AutoButton::Event_Open() {
  if (!Backdrop()) {
    switch (ButtonType) {
      case 1: SetBackdrop(AddButton()); break;
      case 2: SetBackdrop(RemoveButton()); break;
      case 3: SetBackdrop(actionMenuButton()); break;
      case 4: SetBackdrop(HelpButton()); break;
      case 5: SetBackdrop(DeleteButton()); break;
      default: break;
    }
  }
  if (Backdrop()) {
    enabledIcon = Backdrop();
    disabledIcon = makeDisabledIcon(Backdrop());
    pressedIcon = makePressedIcon(Backdrop());
    if (!Enabled() || !Active()) SetBackdrop(disabledIcon);
  }
  Raise(open);
}

Ref<Picture> AutoButton::FaceFrom(const Ref<Picture>& source) {
  Ref<Picture> face = NewPicture(Width(), Height(), 32);
  face->Graphics()->DrawPicture(source, 0, 0);
  return face;
}

Ref<Picture> AutoButton::makeDisabledIcon(const Ref<Picture>& source) {
  source->Transparent = 1;
  Ref<Picture> face = FaceFrom(source);
  const Ref<Graphics> pixels = face->Graphics();
  const Ref<Graphics> mask = face->Mask(true)->Graphics();
  for (int32_t x = 0; x < Width(); ++x) {
    for (int32_t y = 0; y < Height(); ++y) {
      mask->SetPixel(x, y, pixels->Pixel(x, y) != kPureWhite ? RGB(125, 125, 125) : kPureWhite);
      YieldToThreads();
    }
    YieldToThreads();
  }
  face->Transparent = 1;
  return face;
}

Ref<Picture> AutoButton::makePressedIcon(const Ref<Picture>& source) {
  Ref<Picture> face = FaceFrom(source);
  const Ref<Graphics> pixels = face->Graphics();
  for (int32_t x = 0; x < Width(); ++x) {
    for (int32_t y = 0; y < Height(); ++y) {
      const Color c = pixels->Pixel(x, y);
      if (c != kPureWhite) pixels->SetPixel(x, y, HSV(Hue(c), Saturation(c), Value(c) - 0.2));
      YieldToThreads();
    }
    YieldToThreads();
  }
  face->Transparent = 1;
  return face;
}

void AutoButton::paintIcon() {
  if (Toggle && toggleOn) return;
  SetBackdrop(Enabled() && Active() ? enabledIcon : disabledIcon);
}

void AutoButton::ActiveChanged() {
  if (enabledIcon) paintIcon();
}

void AutoButton::enableMe() {
  SetBackdrop(enabledIcon);
  SetEnabled(true);
  if (myText) myText->SetEnabled(true);
}

void AutoButton::disableMe() {
  SetBackdrop(disabledIcon);
  SetEnabled(false);
  if (myText) myText->SetEnabled(false);
}

void AutoButton::CaptionBold(bool bold, bool redraw) {
  if (!myText) return;
  myText->SetBold(bold);
  if (redraw) myText->Refresh(true);
}

Ref<AutoButton> AutoButton::Self() { return Ref<AutoButton>(std::static_pointer_cast<AutoButton>(shared_from_this())); }

bool AutoButton::StrictlyInside(int32_t X, int32_t Y) { return 0 < X && X < Width() && 0 < Y && Y < Height(); }

bool AutoButton::Event_MouseDown(int32_t /*X*/, int32_t /*Y*/) {
  const Ref<AutoButton> keep = Self();
  // Without a picture there is no face to press.
  if (!enabledIcon) return false;
  if (Toggle) toggleOn = !toggleOn;
  if (!pressedIcon) pressedIcon = makePressedIcon(enabledIcon);
  if (Backdrop() == enabledIcon) {
    CaptionBold(true, false);
    SetBackdrop(pressedIcon);
    Raise(MouseDown);
    return true;
  }
  if (!Toggle) return false;
  CaptionBold(false, true);
  SetBackdrop(enabledIcon);
  Raise(MouseDown);
  Raise(MouseUp);
  return false;
}

void AutoButton::Event_MouseDrag(int32_t X, int32_t Y) {
  const Ref<AutoButton> keep = Self();
  if (!enabledIcon) return;
  if (!pressedIcon) pressedIcon = makePressedIcon(enabledIcon);
  auto leave = [&] {
    CaptionBold(false, true);
    SetBackdrop(enabledIcon);
    dragOutside = true;
    toggleOn = false;
  };
  if (Backdrop() == pressedIcon) {
    if (X < 0 || X > Width()) leave();
    if (Y < 0 || Y > Height()) leave();
  }
  if (Backdrop() == enabledIcon && StrictlyInside(X, Y)) {
    CaptionBold(true, false);
    SetBackdrop(pressedIcon);
    dragOutside = false;
    toggleOn = true;
  }
}

void AutoButton::Event_MouseUp(int32_t X, int32_t Y) {
  const Ref<AutoButton> keep = Self();
  if (StrictlyInside(X, Y)) {
    if (Enabled() && !Toggle) {
      SetBackdrop(enabledIcon);
      CaptionBold(false, true);
    }
    Raise(Action);
  }
  if (!dragOutside) {
    Raise(MouseUp);
  } else {
    dragOutside = false;
  }
  paintIcon();
}
