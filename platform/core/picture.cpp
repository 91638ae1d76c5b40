#include "platform/core/picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "platform/core/graphics.h"
#include "platform/core/tiff.h"

namespace platform {

namespace {

int32_t Channel(double unit) { return static_cast<int32_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); }

struct Extremes {
  int32_t red, green, blue, max, min;
};

Extremes Split(Color c) {
  const int32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return {r, g, b, std::max({r, g, b}), std::min({r, g, b})};
}

}  // namespace

Color RGB(int32_t red, int32_t green, int32_t blue) {
  auto clamp = [](int32_t v) { return static_cast<Color>(std::clamp(v, 0, 255)); };
  return (clamp(red) << 16) | (clamp(green) << 8) | clamp(blue);
}

Color HSV(double hue, double saturation, double value) {
  const double s = std::clamp(saturation, 0.0, 1.0);
  const double v = std::clamp(value, 0.0, 1.0);
  const double h = (hue - std::floor(hue)) * 6.0;  // hue wraps around the colour circle
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
  double r = v, g = t, b = p;
  switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  return RGB(Channel(r), Channel(g), Channel(b));
}

double Hue(Color c) {
  const Extremes e = Split(c);
  const double delta = e.max - e.min;
  if (delta == 0) return 0.0;
  double h;
  if (e.max == e.red) {
    h = (e.green - e.blue) / delta;
  } else if (e.max == e.green) {
    h = 2.0 + (e.blue - e.red) / delta;
  } else {
    h = 4.0 + (e.red - e.green) / delta;
  }
  h /= 6.0;
  return h < 0 ? h + 1.0 : h;
}

double Saturation(Color c) {
  const Extremes e = Split(c);
  return e.max == 0 ? 0.0 : static_cast<double>(e.max - e.min) / e.max;
}

double Value(Color c) { return Split(c).max / 255.0; }

// A new picture is one colour all over, and its pixels are made only when
// first asked for: a picture often takes another's pixels whole before that,
// and memory touched for the first time costs as much as filling it.
struct Picture::Impl {
  mutable QImage image;
  QSize blankSize;  // while the pixels are not made yet
  QRgb blankColour = 0xFFFFFFFFu;
  mutable bool blank = true;

  QImage& Pixels() const {
    if (blank) {
      image = QImage(blankSize, QImage::Format_ARGB32);
      image.fill(blankColour);
      blank = false;
    }
    return image;
  }
  Ref<Picture> mask;
  std::shared_ptr<::platform::Graphics> graphics;
  // The last composition, valid while pixels, mask and flag are unchanged.
  mutable QImage composed;
  mutable qint64 composedImageKey = 0;
  mutable qint64 composedMaskKey = 0;
  mutable int32_t composedTransparent = -1;
};

Picture::Picture(int32_t width, int32_t height) : impl_(new Impl) {
  impl_->blankSize = QSize(std::max(width, 0), std::max(height, 0));
}

Picture::~Picture() {
  // A Graphics kept beyond its picture must fail loudly, not draw into freed memory.
  if (impl_->graphics) impl_->graphics->Detach();
  delete impl_;
}

int32_t Picture::Width() const { return impl_->blank ? impl_->blankSize.width() : impl_->image.width(); }
int32_t Picture::Height() const { return impl_->blank ? impl_->blankSize.height() : impl_->image.height(); }

Ref<Picture> Picture::Mask(bool create) {
  if (!impl_->mask && create) {
    impl_->mask = New<Picture>(Width(), Height());
    impl_->mask->impl_->blankColour = 0xFF000000u;
  }
  return impl_->mask;
}

bool Picture::HasMask() const { return static_cast<bool>(impl_->mask); }

Ref<::platform::Graphics> Picture::Graphics() {
  if (!impl_->graphics) impl_->graphics = std::make_shared<::platform::Graphics>(this);
  return Ref<::platform::Graphics>(impl_->graphics);
}

QImage& Picture::Image() { return impl_->Pixels(); }
const QImage& Picture::Image() const { return impl_->Pixels(); }

void Picture::SetImage(QImage image) {
  impl_->image = std::move(image);
  impl_->blank = false;
}

QImage Picture::Composed() const {
  const QImage& image = impl_->Pixels();
  const QImage* mask = impl_->mask ? &impl_->mask->Image() : nullptr;
  const qint64 maskKey = mask ? mask->cacheKey() : 0;
  if (!impl_->composed.isNull() && impl_->composedImageKey == image.cacheKey() &&
      impl_->composedMaskKey == maskKey && impl_->composedTransparent == Transparent) {
    return impl_->composed;
  }

  const bool leaveOutWhite = Transparent == 1;
  // Line by line through the raw pixels, straight to the premultiplied
  // result: a call per pixel cost more than the composition. Without a mask
  // or Transparent, the pixels are as they are.
  if (!mask && !leaveOutWhite) {
    impl_->composed = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } else {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask ? mask->convertToFormat(QImage::Format_ARGB32) : QImage();
    const int width = source.width();
    const int greyWidth = std::min(grey.width(), width);
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      const QRgb* greyLine = y < grey.height() ? reinterpret_cast<const QRgb*>(grey.constScanLine(y)) : nullptr;
      for (int x = 0; x < width; ++x) {
        const QRgb px = in[x];
        int alpha = qAlpha(px);
        if (greyLine && x < greyWidth) {
          const int level = qGray(greyLine[x]);  // white leaves out, black keeps
          if (level == 255) alpha = 0;
          else if (level != 0) alpha = alpha * (255 - level) / 255;
        }
        if (leaveOutWhite && (px & 0xFFFFFF) == 0xFFFFFF) alpha = 0;
        line[x] = alpha == 255 ? px : alpha == 0 ? 0 : qPremultiply(qRgba(qRed(px), qGreen(px), qBlue(px), alpha));
      }
    }
    impl_->composed = out;
  }
  impl_->composedImageKey = image.cacheKey();
  impl_->composedMaskKey = maskKey;
  impl_->composedTransparent = Transparent;
  return impl_->composed;
}

Ref<Picture> NewPicture(int32_t width, int32_t height, int32_t /*depth: always 32 here*/) {
  return New<Picture>(width, height);
}

namespace {

// Makes the pixels opaque where they are, and writes their alpha channel
// into mask as grey levels (white where the picture is fully transparent).
void SplitAlpha(QImage& pixels, QImage& mask) {
  const int width = pixels.width();
  for (int y = 0; y < pixels.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    QRgb* grey = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int level = 255 - qAlpha(line[x]);
      line[x] |= 0xFF000000u;
      grey[x] = qRgb(level, level, level);
    }
  }
}

// A picture of the pixels read, converted where they lie rather than copied
// into pixels of its own: memory touched for the first time costs as much as
// the conversion.
Ref<Picture> PictureOf(QImage&& read) {
  auto picture = New<Picture>(0, 0);
  picture->SetImage(std::move(read).convertToFormat(QImage::Format_ARGB32));
  return picture;
}

// Only a regular file is handed to the readers (they complain on stderr about
// anything else, and a FIFO would block them).
bool IsReadableFile(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return !path.empty() && info.isFile() && info.isReadable();
}

// A TIFF read by our own reader where it can, else by Qt's plug-in. The
// whole file is read at once, unless it is too large for that.
QImage ReadTiff(const std::string& path) {
  constexpr qint64 kReadWhole = 64 << 20;
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::ReadOnly) && file.size() <= kReadWhole) {
    QByteArray bytes = file.readAll();
    if (QImage plain = ReadPlainTiff(bytes); !plain.isNull()) return plain;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "tiff");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
  }
  QImageReader reader(QString::fromStdString(path), "tiff");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// The reader's format, from the file's first bytes. Named, it lets Qt read a
// PNG itself and load only the TIFF plug-in for a TIFF, where guessing would
// load every image plug-in on the system to ask each whether it knows the
// file. Empty for other formats, which are guessed as before.
QByteArray FormatOf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(8);
  if (head == QByteArray("\x89PNG\r\n\x1a\n", 8)) return "png";
  if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))) return "tiff";
  return {};
}

QImage ReadImage(const std::string& path) {
  const QByteArray format = FormatOf(path);
  if (format == "tiff") return ReadTiff(path);
  QImageReader reader(QString::fromStdString(path));
  if (!format.isEmpty()) {
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
  }
  return reader.read();
}

}  // namespace

Ref<Picture> OpenPictureFile(const std::string& path) {
  if (!IsReadableFile(path)) return nullptr;
  QImage read = ReadImage(path);
  if (read.isNull()) return nullptr;

  const bool alpha = read.hasAlphaChannel();
  auto picture = PictureOf(std::move(read));
  // The alpha channel becomes the mask; the pixels keep their own colours, opaque.
  if (alpha) SplitAlpha(picture->Image(), picture->Mask(true)->Image());
  return picture;
}

int32_t TiffPicture::Width() const { return Pict->Width(); }
int32_t TiffPicture::Height() const { return Pict->Height(); }

Ref<TiffPicture> OpenAsTiff(const std::string& path) {
  if (!IsReadableFile(path)) return nullptr;
  QImage read = ReadTiff(path);
  if (read.isNull()) return nullptr;

  auto tiff = New<TiffPicture>();
  tiff->Mask = New<Picture>(read.width(), read.height());
  tiff->Pict = PictureOf(std::move(read));
  SplitAlpha(tiff->Pict->Image(), tiff->Mask->Image());
  return tiff;
}

}  // namespace platform
