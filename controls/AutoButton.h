#pragma once
// The picture push-button: a canvas whose backdrop is one of three faces made
// from the one picture it is given (enabled, pressed, disabled). It follows
// the mouse like a push button, raises Action when a press ends strictly
// inside, and can work as a toggle.
#include <cstdint>
#include <functional>

#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/widgets/standard_controls.h"

class AutoButton : public platform::Canvas {
 public:
  platform::Ref<platform::Picture> enabledIcon;
  platform::Ref<platform::Picture> pressedIcon;
  platform::Ref<platform::Picture> disabledIcon;
  bool toggleOn = false;
  int32_t ButtonType = 0;
  bool Toggle = false;
  platform::Ref<platform::Label> myText;

  // The button's own events, raised only when the owner has set them.
  std::function<void(AutoButton&)> open;
  std::function<void(AutoButton&)> Action;
  std::function<void(AutoButton&)> MouseDown;
  std::function<void(AutoButton&)> MouseUp;

  bool Event_KeyDown(const platform::String& key) override;
  void Event_MouseUp(int32_t X, int32_t Y) override;
  void Event_MouseDrag(int32_t X, int32_t Y) override;
  bool Event_MouseDown(int32_t X, int32_t Y) override;
  void Event_Open() override;
  platform::Ref<platform::Picture> makeDisabledIcon(const platform::Ref<platform::Picture>& source);
  platform::Ref<platform::Picture> makePressedIcon(const platform::Ref<platform::Picture>& source);
  void paintIcon();
  void enableMe();
  void disableMe();

 protected:
  bool dragOutside = false;
  // Deactivated with its window, the button shows its disabled face.
  void ActiveChanged() override;

 private:
  void Raise(const std::function<void(AutoButton&)>& event);
  // A face of the control's size holding source at (0, 0), unscaled.
  platform::Ref<platform::Picture> FaceFrom(const platform::Ref<platform::Picture>& source);
  bool StrictlyInside(int32_t X, int32_t Y);
  // Held by each mouse handler: an Action handler may close the window.
  platform::Ref<AutoButton> Self();
  void CaptionBold(bool bold, bool redraw);
};
