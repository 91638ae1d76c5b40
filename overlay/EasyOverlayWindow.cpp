#include "overlay/EasyOverlayWindow.h"

#include <cmath>

#include "platform/core/graphics.h"
#include "platform/core/thread.h"
#include "platform/widgets/keyboard.h"

using platform::CGContext;
using platform::CGMakePoint;
using platform::CGMakeRect;
using platform::CInt;
using platform::Color;

void EasyOverlayWindow::Init(int32_t x, int32_t y, int32_t w, int32_t h,
                             const platform::Ref<platform::Window>& parent) {
  if (Create(x, y, w, h) != 0) platform::Beep();
  InstallEventHandler();
  if (parent) AttachToWindow(parent, true);
  Show();
  myRect = CGMakeRect(0, 0, Width(), Height());
  myContext = Context();
  myContext->ClearRect(*myRect);
  ForeColor(platform::RGB(0, 0, 0));
  ForeColorTransparency(255);
  LineWidth(1);
  TextFont("Helvetica");
  TextSize(36);
  Width(w);
  Height(h);
}

void EasyOverlayWindow::Refresh() {
  if (!myContext || !myRect) return;
  if (Paint) Paint(*this);
  myContext->Flush();
}

void EasyOverlayWindow::Update() {
  myRect = CGMakeRect(0, 0, Width(), Height());
  myContext = Context();
  myContext->ClearRect(*myRect);
  Refresh();
}

void EasyOverlayWindow::Clear() {
  CGContext& context = *myContext;
  context.ClearRect(*myRect);
}

void EasyOverlayWindow::DrawWindow() { myContext->Flush(); }

// --- Colour, opacity, line width, font ---------------------------------------

Color EasyOverlayWindow::ForeColor() const { return myForeColor; }

void EasyOverlayWindow::ForeColor(Color c) {
  CGContext& context = *myContext;
  const double red = ((c >> 16) & 255) / 255.0;
  const double green = ((c >> 8) & 255) / 255.0;
  const double blue = (c & 255) / 255.0;
  const double alpha = ForeColorTransparency() / 255.0;
  context.SetRGBFillColor(red, green, blue, alpha);
  context.SetRGBStrokeColor(red, green, blue, alpha);
  myForeColor = c;
}

int32_t EasyOverlayWindow::ForeColorTransparency() const { return myTransparency; }

void EasyOverlayWindow::ForeColorTransparency(int32_t t) {
  CGContext& context = *myContext;
  const double red = ((myForeColor >> 16) & 255) / 255.0;
  const double green = ((myForeColor >> 8) & 255) / 255.0;
  const double blue = (myForeColor & 255) / 255.0;
  context.SetRGBFillColor(red, green, blue, t / 255.0);
  context.SetRGBStrokeColor(red, green, blue, t / 255.0);
  myTransparency = t;
}

int32_t EasyOverlayWindow::LineWidth() const { return myLineWidth; }

void EasyOverlayWindow::LineWidth(int32_t n) {
  myContext->SetLineWidth(n);
  myLineWidth = n;
}

platform::String EasyOverlayWindow::TextFont() const { return myTextFont; }
void EasyOverlayWindow::TextFont(const platform::String& name) { myTextFont = name; }
int32_t EasyOverlayWindow::TextSize() const { return myTextSize; }
void EasyOverlayWindow::TextSize(int32_t n) { myTextSize = n; }

// --- Primitives: top-left boxes become bottom-left rectangles ----------------

void EasyOverlayWindow::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  CGContext& context = *myContext;
  const int32_t h = Height();
  context.BeginPath();
  context.MoveToPoint(x1, h - y1);
  context.AddLineToPoint(x2, h - y2);
  context.StrokePath();
}

void EasyOverlayWindow::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  CGContext& context = *myContext;
  const int32_t lw = LineWidth();
  const int32_t half = CInt(std::ceil(lw / 2.0));
  context.StrokeRect(CGMakeRect(x + half, Height() - h - y + half, w - lw, h - lw));
}

void EasyOverlayWindow::FillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  CGContext& context = *myContext;
  context.FillRect(CGMakeRect(x, Height() - h - y, w, h));
}

void EasyOverlayWindow::DrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh) {
  const int32_t lw = LineWidth();
  doDrawRoundRect(CInt(x + lw / 2.0), CInt(y + lw / 2.0), w - lw, h - lw, ow, oh, false);
}

void EasyOverlayWindow::FillRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh) {
  doDrawRoundRect(x, y, w, h, ow, oh, true);
}

// Each corner is one quadratic curve with the box's corner as its control
// point, spanning the full corner extents.
void EasyOverlayWindow::doDrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh,
                                        bool fill) {
  CGContext& context = *myContext;
  const int32_t b = Height() - h - y;  // the box's lower edge
  context.BeginPath();
  context.MoveToPoint(x + ow, b);
  context.AddLineToPoint(x + w - ow, b);
  context.AddQuadCurveToPoint(x + w, b, x + w, b + oh);
  context.AddLineToPoint(x + w, b + h - oh);
  context.AddQuadCurveToPoint(x + w, b + h, x + w - ow, b + h);
  context.AddLineToPoint(x + ow, b + h);
  context.AddQuadCurveToPoint(x, b + h, x, b + h - oh);
  context.AddLineToPoint(x, b + oh);
  context.AddQuadCurveToPoint(x, b, x + ow, b);
  if (fill)
    context.FillPath();
  else
    context.StrokePath();
}

void EasyOverlayWindow::DrawOval(int32_t x, int32_t y, int32_t w, int32_t h) {
  CGContext& context = *myContext;
  const int32_t half = CInt(LineWidth() / 2.0);
  const platform::CGPoint centre = CGMakePoint(x + half + w / 2.0, Height() - y - half - h / 2.0);
  context.BeginPath();
  AddOval(context, centre, static_cast<float>(w / 2.0), static_cast<float>(h / 2.0));
  context.StrokePath();
}

void EasyOverlayWindow::FillOval(int32_t x, int32_t y, int32_t w, int32_t h) {
  CGContext& context = *myContext;
  const platform::CGPoint centre = CGMakePoint(x + w / 2.0, Height() - y - h / 2.0);
  context.BeginPath();
  AddOval(context, centre, static_cast<float>(w / 2.0), static_cast<float>(h / 2.0));
  context.FillPath();
}

// The unit circle built under a scaled transform; the caller fills or strokes
// once the transform is restored, so the line width stays unscaled.
void EasyOverlayWindow::AddOval(CGContext& context, platform::CGPoint centre, float rx, float ry) {
  const float pi = static_cast<float>(2 * std::acos(0.0));
  context.SaveGState();
  context.TranslateCTM(centre.X, centre.Y);
  context.ScaleCTM(rx, ry);
  context.MoveToPoint(1, 0);
  context.AddArc(0, 0, 1, 0, 2 * pi, false);
  context.ClosePath();
  context.RestoreGState();
}

void EasyOverlayWindow::DrawPicture(const platform::Ref<platform::Picture>& p, int32_t x, int32_t y) {
  CGContext& context = *myContext;
  const platform::Ref<platform::CGImage> image = platform::CGCreateImage(p, p->Mask(true));
  context.DrawPicture(image, CGMakeRect(x, Height() - p->Height() - y, p->Width(), p->Height()));
}

// y is the top of the text: its baseline lies TextSize pixels below.
void EasyOverlayWindow::DrawString(const platform::String& s, int32_t x, int32_t y) {
  CGContext& context = *myContext;
  context.SelectFont(myTextFont, myTextSize, 1);
  context.ShowTextAtPoint(s, x, Height() - y - myTextSize);
}

void EasyOverlayWindow::DrawStringWithShadow(const platform::String& s, int32_t x, int32_t y, int32_t offset,
                                             int32_t shadowTransparency, Color shadow) {
  const Color colour = ForeColor();
  const int32_t transparency = ForeColorTransparency();
  ForeColor(shadow);
  ForeColorTransparency(shadowTransparency);
  DrawString(s, x + offset, y + offset);
  ForeColor(colour);
  ForeColorTransparency(transparency);
  DrawString(s, x, y);
}

// n rings of one-pixel lines, the outermost at inset 1: the first colour on
// the top and left edges, the second on the right and bottom.
void EasyOverlayWindow::DrawBevelFrame(int32_t x, int32_t y, int32_t w, int32_t h, Color first, Color second) {
  const Color colour = ForeColor();
  const int32_t n = LineWidth();
  LineWidth(1);
  for (int32_t i = 1; i <= n; ++i) {
    ForeColor(second);
    DrawLine(x + w - i, y + i, x + w - i, y + h);
    DrawLine(x + i, y + h - i, x + w - i, y + h - i);
    ForeColor(first);
    DrawLine(x, y + i, x + w - i, y + i);
    DrawLine(x + i, y, x + i, y + h - i);
    platform::YieldToThreads();
  }
  ForeColor(colour);
  LineWidth(n);
}

// The framework's own text measurement, not the overlay's context.
int32_t EasyOverlayWindow::StringWidth(const platform::String& s) {
  const platform::Ref<platform::Picture> p = platform::NewPicture(1, 1, 1);
  const platform::Ref<platform::Graphics> g = p->Graphics();
  g->TextFont = myTextFont;
  g->TextSize = myTextSize;
  return CInt(g->StringWidth(s));
}

// --- Mouse events: screen reals to overlay-relative integers -----------------

bool EasyOverlayWindow::Event_MouseDown(double x, double y, int32_t a, int32_t b, int32_t c) {
  MouseClicked = MouseDown ? MouseDown(CInt(x - Left()), CInt(y - Top()), a, b, c) : false;
  return Moveable;
}

bool EasyOverlayWindow::Event_MouseDragged(double x, double y, int32_t a, double dx, double dy, int32_t d) {
  if (Moveable) {
    Top(CInt(Top() + dy));
    Left(CInt(Left() + dx));
    if ((dx != 0 || dy != 0) && WindowDragAction) WindowDragAction(Left(), Top());
  }
  if (MouseClicked && MouseDrag) MouseDrag(CInt(x - Left()), CInt(y - Top()), a, d);
  return false;
}

bool EasyOverlayWindow::Event_MouseMoved(double x, double y, int32_t a, double, double) {
  if (MouseMove) MouseMove(CInt(x - Left()), CInt(y - Top()), a);
  return false;
}

bool EasyOverlayWindow::Event_MouseUp(double x, double y, int32_t a, int32_t b, int32_t c) {
  if (MouseClicked && MouseUp) MouseUp(CInt(x - Left()), CInt(y - Top()), a, b, c);
  return false;
}
