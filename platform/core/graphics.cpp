#include "platform/core/graphics.h"

#include <algorithm>
#include <vector>

#include <QBitmap>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include "platform/core/font.h"

namespace platform {

namespace {

// A window cut to shape paints the same stretched picture on every repaint;
// the stretched image, and its opaque region once asked for, are kept for the
// last one drawn.
struct Stretched {
  qint64 key = 0;
  QSize size;
  QImage image;
  bool hasOpaque = false;
  QRegion opaque;
};

const Stretched& Stretch(const QImage& composed, QSize size, bool withOpaque) {
  static Stretched last;
  if (last.key != composed.cacheKey() || last.size != size || last.image.isNull()) {
    last.key = composed.cacheKey();
    last.size = size;
    last.image = composed.size() == size
                     ? composed
                     : composed.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    last.hasOpaque = false;
  }
  if (withOpaque && !last.hasOpaque) {
    // Pixels at least half opaque are inside the outline.
    last.opaque = QRegion(QBitmap::fromImage(last.image.createAlphaMask(Qt::ThresholdAlphaDither)));
    last.hasOpaque = true;
  }
  return last;
}

// Every pixel of a 32-bit ARGB image fully opaque (premultiplied or not:
// opaque pixels are the same either way).
bool Opaque(const QImage& argb) {
  const int width = argb.width();
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

// The picture as it shows, in plain ARGB, when every pixel of it shows fully
// opaque; else a null image. A picture that nothing masks gives its own
// pixels, shared until either picture is drawn on: its composition would be
// a new image, as much memory again to touch.
QImage OpaqueCopy(const Picture& picture) {
  const QImage& own = picture.Image();
  if (!picture.HasMask() && picture.Transparent != 1 && own.format() == QImage::Format_ARGB32 && Opaque(own))
    return own;
  QImage composed = picture.Composed();
  if (!Opaque(composed)) return {};
  composed.reinterpretAsFormat(QImage::Format_ARGB32);
  return composed;
}

}  // namespace

struct Graphics::Impl {
  Picture* picture = nullptr;
  QPainter* painter = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  QRegion* shape = nullptr;
  bool detached = false;

  void Check() const {
    if (detached) throw NilObjectException();
  }

  template <class F>
  void Paint(F&& draw) {
    Check();
    if (painter) {
      draw(*painter);
    } else if (picture) {
      QPainter onPicture(&picture->Image());
      draw(onPicture);
    }
  }

};

Graphics::Graphics(Picture* picture) : impl_(std::make_unique<Impl>()) { impl_->picture = picture; }

Graphics::Graphics(QPainter* painter, int32_t width, int32_t height, QRegion* shape)
    : impl_(std::make_unique<Impl>()) {
  impl_->painter = painter;
  impl_->width = width;
  impl_->height = height;
  impl_->shape = shape;
}

Graphics::~Graphics() = default;

void Graphics::Detach() { impl_->detached = true; }

int32_t Graphics::Width() const {
  impl_->Check();
  return impl_->picture ? impl_->picture->Width() : impl_->width;
}

int32_t Graphics::Height() const {
  impl_->Check();
  return impl_->picture ? impl_->picture->Height() : impl_->height;
}

// Qt blends an image through a clip of many rectangles (a shaped window, a
// window around its child controls) in a pool of threads once a call covers
// 96 or more runs of clipped pixels. Waking them costs more than the blend
// of a window's worth, and the paint waits for the last to be scheduled, on
// a busy machine for milliseconds. Bands of lines that stay under that count
// are blended in this thread, each pixel as it would be whole.
void DrawInBands(QPainter& painter, int x, int y, const QImage& image) {
  constexpr int kRunsPerBand = 95;
  const QPaintEngine* engine = painter.paintEngine();
  const QTransform toDevice = painter.deviceTransform();
  if (image.devicePixelRatio() != 1 || !engine || !painter.transform().isIdentity() ||
      toDevice.type() > QTransform::TxTranslate) {
    painter.drawImage(x, y, image);  // a band's place could fall between device pixels
    return;
  }
  // The clip as the engine cuts it, in the painter's own coordinates (a
  // child control paints offset into its window's surface).
  const QRect whole(x, y, image.width(), image.height());
  QRegion clip = engine->systemClip().isEmpty()
                     ? QRegion(whole)
                     : engine->systemClip().translated(-static_cast<int>(toDevice.dx()), -static_cast<int>(toDevice.dy()));
  if (painter.hasClipping()) clip &= painter.clipRegion();
  // How many runs each line of the image is cut into.
  std::vector<int> runs(static_cast<size_t>(image.height()), 0);
  for (const QRect& r : clip & whole)
    for (int line = r.top() - y; line <= r.bottom() - y; ++line) ++runs[static_cast<size_t>(line)];
  int top = 0;
  while (top < image.height()) {
    int bottom = top;
    for (int count = 0; bottom < image.height() && count + runs[static_cast<size_t>(bottom)] <= kRunsPerBand; ++bottom)
      count += runs[static_cast<size_t>(bottom)];
    bottom = std::max(bottom, top + 1);
    painter.drawImage(QPoint(x, y + top), image, QRect(0, top, image.width(), bottom - top));
    top = bottom;
  }
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int32_t x, int32_t y) {
  DrawPicture(picture, x, y, picture->Width(), picture->Height());
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  const QSize size(width, height);
  // An opaque picture drawn over the whole of another is a copy of it: Qt
  // would convert and blend it, in a pool of threads for a large one.
  if (impl_->picture && x == 0 && y == 0 && QSize(picture->Width(), picture->Height()) == size &&
      QSize(impl_->picture->Width(), impl_->picture->Height()) == size) {
    if (const QImage copy = OpaqueCopy(*picture); !copy.isNull()) {
      impl_->Check();
      impl_->picture->SetImage(copy);
      return;
    }
  }
  const QImage composed = picture->Composed();
  if (composed.size() == size && !impl_->shape) {
    impl_->Paint([&](QPainter& p) { DrawInBands(p, x, y, composed); });
    return;
  }
  const Stretched& drawn = Stretch(composed, size, impl_->shape != nullptr);
  impl_->Paint([&](QPainter& p) { DrawInBands(p, x, y, drawn.image); });
  if (impl_->shape) *impl_->shape += drawn.opaque.translated(x, y);
}

void Graphics::ClearRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  impl_->Check();
  const QRect area(x, y, width, height);
  if (impl_->painter) {
    impl_->painter->eraseRect(area);
  } else {
    impl_->Paint([&](QPainter& p) { p.fillRect(area, Qt::white); });
  }
  if (impl_->shape) *impl_->shape -= area;
}

Color Graphics::Pixel(int32_t x, int32_t y) const {
  impl_->Check();
  if (!impl_->picture) return 0;
  const QImage& image = impl_->picture->Image();
  if (!image.valid(x, y)) return 0;
  return image.pixelColor(x, y).rgb() & 0xFFFFFF;
}

void Graphics::SetPixel(int32_t x, int32_t y, Color color) {
  impl_->Check();
  const QRgb opaque = 0xFF000000u | color;
  if (impl_->picture) {
    QImage& image = impl_->picture->Image();
    if (image.valid(x, y)) image.setPixel(x, y, opaque);
  } else if (impl_->painter) {
    impl_->painter->fillRect(x, y, 1, 1, QColor::fromRgb(opaque));
  }
}

void Graphics::DrawSymbol(const QImage& symbol, int32_t x, int32_t y) {
  impl_->Paint([&](QPainter& p) { p.drawImage(x, y, symbol); });
}

int32_t Graphics::StringWidth(const std::string& text) const {
  impl_->Check();
  return QFontMetrics(FontFor(TextFont, TextSize)).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace platform
