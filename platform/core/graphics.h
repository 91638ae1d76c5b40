#pragma once
// Drawing surfaces: the pixels of a picture, or a window while it paints.
// Pictures are drawn as they show: mask and Transparent applied.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/picture.h"
#include "platform/core/ref.h"

class QImage;
class QPainter;
class QRegion;

namespace platform {

class Graphics {
 public:
  // Over a picture's pixels (what Picture::Graphics hands out).
  explicit Graphics(Picture* picture);
  // Over a painter of width by height pixels (a window while it paints). When
  // shape is given, drawing also builds the outline of a window cut to shape:
  // ClearRect cuts the rectangle out, DrawPicture adds the opaque part.
  // Without a painter, drawing only builds the outline.
  Graphics(QPainter* painter, int32_t width, int32_t height, QRegion* shape = nullptr);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  int32_t Width() const;
  int32_t Height() const;

  // At the picture's own size, its top-left corner at (x, y).
  void DrawPicture(const Ref<Picture>& picture, int32_t x, int32_t y);
  // Stretched to width by height.
  void DrawPicture(const Ref<Picture>& picture, int32_t x, int32_t y, int32_t width, int32_t height);
  // A window's background there (a window cut to shape leaves the rectangle
  // out of its outline); on a picture, white.
  void ClearRect(int32_t x, int32_t y, int32_t width, int32_t height);

  // 0xRRGGBB. A window's pixels are not read back: 0 there, as outside the surface.
  Color Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, Color color);

  // The system's caution and note symbols, 32 by 32, top-left corner at
  // (x, y): those the widgets' style draws in alerts (made with the widgets).
  void DrawCautionIcon(int32_t x, int32_t y);
  void DrawNoteIcon(int32_t x, int32_t y);

  std::string TextFont = "System";
  double TextSize = 0;  // pixels; 0: the font's ordinary size
  int32_t StringWidth(const std::string& text) const;

  // For the platform: the surface is gone (the picture freed, the paint
  // over); any later use throws NilObjectException.
  void Detach();
  // For the platform: a symbol drawn as it is, its top-left corner at (x, y).
  void DrawSymbol(const QImage& symbol, int32_t x, int32_t y);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Draws image with its top-left corner at (x, y), all of it in this thread.
void DrawInBands(QPainter& painter, int x, int y, const QImage& image);

}  // namespace platform
