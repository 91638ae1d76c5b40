#pragma once
// Borderless overlay windows and their drawing context, as the kit has them.
//
// An overlay is a frameless top-level window that stays above the others and
// never takes the focus. It shows a backing image drawn through its CGContext:
// Quartz-style coordinates with the origin at the bottom left and y growing
// upward, a current path built in window pixels, a graphics-state stack, fill
// and stroke colours with alpha. Nothing drawn shows until the context is
// flushed. Where a compositor runs the overlay is truly translucent; without
// one the overlay takes a picture of the screen beneath it when shown and
// composes its image over that.
//
// Window positions are screen pixels with y measured downward, like every
// other window's; mouse positions arrive as screen coordinates in reals.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/picture.h"
#include "platform/core/ref.h"

class QImage;
class QWidget;

namespace platform {

class Window;

struct CGPoint {
  double X = 0;
  double Y = 0;
};

// Origin (X, Y) and size, in context coordinates.
struct CGRect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};

CGRect CGMakeRect(double x, double y, double width, double height);
CGPoint CGMakePoint(double x, double y);

// An image ready to be drawn by a context: a picture with its mask applied.
class CGImage {
 public:
  explicit CGImage(const QImage& image);
  ~CGImage();
  CGImage(const CGImage&) = delete;
  CGImage& operator=(const CGImage&) = delete;

  int32_t Width() const;
  int32_t Height() const;
  const QImage& Image() const;  // for the platform: premultiplied ARGB

 private:
  std::unique_ptr<QImage> image_;
};

// With the picture's own mask (nil when it has none): the picture as the
// framework draws it, mask and Transparent flag applied. With another mask
// (white transparent, black opaque; nil: opaque): its pixels under that mask.
// A nil picture raises NilObjectException.
Ref<CGImage> CGCreateImage(const Ref<Picture>& picture, const Ref<Picture>& mask);

// A drawing context: the program draws through this interface.
class CGContext {
 public:
  CGContext() = default;
  virtual ~CGContext() = default;
  CGContext(const CGContext&) = delete;
  CGContext& operator=(const CGContext&) = delete;

  // Graphics state: transform, colours, line width and font.
  virtual void SaveGState() = 0;
  virtual void RestoreGState() = 0;
  virtual void TranslateCTM(double tx, double ty) = 0;
  virtual void ScaleCTM(double sx, double sy) = 0;

  // The current path; filling or stroking it empties it.
  virtual void BeginPath() = 0;
  virtual void MoveToPoint(double x, double y) = 0;
  virtual void AddLineToPoint(double x, double y) = 0;
  virtual void AddQuadCurveToPoint(double cpx, double cpy, double x, double y) = 0;
  // Angles in radians from the x axis; not clockwise means increasing angles.
  virtual void AddArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) = 0;
  virtual void ClosePath() = 0;
  virtual void FillPath() = 0;
  virtual void StrokePath() = 0;

  virtual void FillRect(const CGRect& rect) = 0;
  virtual void StrokeRect(const CGRect& rect) = 0;
  virtual void ClearRect(const CGRect& rect) = 0;  // to fully transparent
  virtual void DrawPicture(const Ref<CGImage>& image, const CGRect& rect) = 0;

  // Font names as everywhere in the program; size in pixels. Text is UTF-8
  // whatever the encoding number says.
  virtual void SelectFont(const std::string& name, double size, int32_t encoding) = 0;
  // Draws text in the fill colour with its baseline starting at (x, y).
  virtual void ShowTextAtPoint(const std::string& text, double x, double y) = 0;

  virtual void SetLineWidth(double width) = 0;
  // Components on 0..1; values outside are clamped.
  virtual void SetRGBFillColor(double red, double green, double blue, double alpha) = 0;
  virtual void SetRGBStrokeColor(double red, double green, double blue, double alpha) = 0;

  // Shows what has been drawn in the window the context belongs to.
  virtual void Flush() = 0;
};

// What an overlay hands out as its context, given the one that draws into
// its image: the platform's own hands that one out as it is; another may put
// a context of its own in front of it.
class DrawingContexts {
 public:
  virtual ~DrawingContexts() = default;
  virtual Ref<CGContext> HandOut(const Ref<CGContext>& drawing) = 0;
  static DrawingContexts& Own();
};

class OverlayWindow {
 public:
  OverlayWindow();
  virtual ~OverlayWindow();
  OverlayWindow(const OverlayWindow&) = delete;
  OverlayWindow& operator=(const OverlayWindow&) = delete;

  // Makes the window (not yet shown). 0 when made; otherwise nothing is made:
  // no GUI, a size that is not positive, or a window already made. A window
  // reaching past the screens' right or bottom edge is made to end there.
  int32_t Create(int32_t left, int32_t top, int32_t width, int32_t height);
  // From now on the mouse events below are raised.
  void InstallEventHandler();
  // Records the window the overlay belongs to (it stays a window of its own).
  void AttachToWindow(const Ref<Window>& parent, bool liveResize);
  Ref<Window> Parent() const;
  void Show();
  void Close();
  bool Visible() const;
  // True: clicks pass through the overlay to whatever lies beneath.
  void IgnoreClicks(bool ignore);
  bool IgnoreClicks() const;

  // A made window refuses a size that is not positive and ends a larger one
  // at the screens' edges, as Create does; moving it keeps its size. Without
  // a compositor the picture of the screen beneath is the one taken when
  // shown: a window moved while shown keeps it.
  int32_t Left() const;
  void Left(int32_t value);
  int32_t Top() const;
  void Top(int32_t value);
  int32_t Width() const;
  void Width(int32_t value);
  int32_t Height() const;
  void Height(int32_t value);

  // The context drawing into the window: nil before the window is made. A
  // change of size gives the window a fresh context; an older one draws on
  // but no longer shows.
  Ref<CGContext> Context() const;

  // For the platform: the window itself, nil before it is made. It paints
  // what the window shows.
  QWidget* Widget() const;

  // Mouse buttons and modifier keys as the events below pass them.
  enum Button : int32_t { LeftButton = 1, RightButton = 2, MiddleButton = 3 };
  enum Modifier : int32_t { ShiftKey = 1, ControlKey = 2, OptionKey = 4, CommandKey = 8 };

 protected:
  // Raised once the event handler is installed. Positions are screen
  // coordinates; dx and dy are the movement since the previous event.
  // MouseDown's result tells whether the overlay takes the click.
  virtual bool Event_MouseDown(double x, double y, int32_t button, int32_t modifiers, int32_t clickCount);
  virtual bool Event_MouseDragged(double x, double y, int32_t button, double dx, double dy, int32_t modifiers);
  virtual bool Event_MouseMoved(double x, double y, int32_t modifiers, double dx, double dy);
  virtual bool Event_MouseUp(double x, double y, int32_t button, int32_t modifiers, int32_t clickCount);

 private:
  friend struct OverlayEvents;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
