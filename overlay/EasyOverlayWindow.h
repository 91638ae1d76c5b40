#pragma once
// A drawing layer over the overlay window: the vocabulary of the framework's
// Graphics (integer coordinates from the overlay's top left with y downward,
// a fore colour with its own opacity 0-255, line width, font name and size)
// turned into calls on the overlay's bottom-left-origin context. It also
// turns the overlay's mouse events into overlay-relative ones and can let
// the user drag the overlay.
//
// Init first; drawing shows when the context is flushed (Refresh, which
// first raises Paint, or DrawWindow). Every operation that draws or sets a
// colour or the line width needs the context that Init takes, and raises
// NilObjectException without it.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/core/text.h"
#include "platform/widgets/overlay_window.h"

class EasyOverlayWindow : public platform::OverlayWindow {
 public:
  // Events, raised only when assigned. Positions are relative to the
  // overlay's top left; the other numbers come unchanged from the window.
  std::function<bool(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount)> MouseDown;
  std::function<void(int32_t x, int32_t y, int32_t button, int32_t modifiers)> MouseDrag;
  std::function<void(int32_t x, int32_t y, int32_t modifiers)> MouseMove;
  std::function<void(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount)> MouseUp;
  std::function<void(EasyOverlayWindow& g)> Paint;
  std::function<void(int32_t left, int32_t top)> WindowDragAction;

  bool Moveable = false;  // dragging with the mouse moves the overlay

  virtual void Clear();
  virtual void doDrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh, bool fill);
  virtual void DrawBevelFrame(int32_t x, int32_t y, int32_t w, int32_t h, platform::Color first,
                              platform::Color second);
  virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  virtual void DrawOval(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void DrawPicture(const platform::Ref<platform::Picture>& p, int32_t x, int32_t y);
  virtual void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void DrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh);
  virtual void DrawString(const platform::String& s, int32_t x, int32_t y);
  virtual void DrawStringWithShadow(const platform::String& s, int32_t x, int32_t y, int32_t offset,
                                    int32_t shadowTransparency, platform::Color shadow);
  virtual void DrawWindow();
  virtual void FillOval(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void FillRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh);
  virtual platform::Color ForeColor() const;
  virtual void ForeColor(platform::Color c);
  virtual int32_t ForeColorTransparency() const;
  virtual void ForeColorTransparency(int32_t t);
  // Screen position and size; parent may be nil.
  virtual void Init(int32_t x, int32_t y, int32_t w, int32_t h, const platform::Ref<platform::Window>& parent);
  virtual int32_t LineWidth() const;
  virtual void LineWidth(int32_t n);
  virtual void Refresh();
  virtual int32_t StringWidth(const platform::String& s);
  virtual platform::String TextFont() const;
  virtual void TextFont(const platform::String& name);
  virtual int32_t TextSize() const;
  virtual void TextSize(int32_t n);
  virtual void Update();

 protected:
  bool Event_MouseDown(double x, double y, int32_t a, int32_t b, int32_t c) override;
  bool Event_MouseDragged(double x, double y, int32_t a, double dx, double dy, int32_t d) override;
  bool Event_MouseMoved(double x, double y, int32_t a, double, double) override;
  bool Event_MouseUp(double x, double y, int32_t a, int32_t b, int32_t c) override;

 private:
  void AddOval(platform::CGContext& context, platform::CGPoint centre, float rx, float ry);

  bool MouseClicked = false;
  platform::Ref<platform::CGContext> myContext;
  platform::Color myForeColor = 0;
  int32_t myLineWidth = 0;
  std::optional<platform::CGRect> myRect;
  platform::String myTextFont;
  int32_t myTextSize = 0;
  int32_t myTransparency = 0;
};
