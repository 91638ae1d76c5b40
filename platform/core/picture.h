#pragma once
// Pictures as the framework has them: a 32-bit image, an optional mask (a grey
// picture of the same size: white fully transparent, black fully opaque) and
// the Transparent flag (1: pure white pixels are left out when drawn).
#include <cstdint>
#include <string>

#include "platform/core/ref.h"

class QImage;
class QPainter;

namespace platform {

using Color = uint32_t;  // 0xRRGGBB: red in bits 16-23, green 8-15, blue 0-7

Color RGB(int32_t red, int32_t green, int32_t blue);
// Hue, saturation and value each on 0..1; a value below 0 is taken as 0.
Color HSV(double hue, double saturation, double value);
double Hue(Color c);
double Saturation(Color c);
double Value(Color c);

class Graphics;

class Picture {
 public:
  Picture(int32_t width, int32_t height);  // all white, as NewPicture gives it
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int32_t Width() const;
  int32_t Height() const;
  // The mask, made (all black: fully opaque) when create is true and there is none.
  Ref<Picture> Mask(bool create = true);
  bool HasMask() const;
  int32_t Transparent = 0;
  Ref<::platform::Graphics> Graphics();

  // For the platform: the pixels, pixels to replace them whole, and the
  // picture as it is drawn (mask and Transparent applied, as premultiplied
  // ARGB).
  QImage& Image();
  const QImage& Image() const;
  void SetImage(QImage image);
  QImage Composed() const;

 private:
  struct Impl;
  Impl* impl_;
};

Ref<Picture> NewPicture(int32_t width, int32_t height, int32_t depth = 32);
// Reads a PNG or TIFF; a file's alpha channel becomes the picture's mask.
// Nil when the file is missing or no readable picture.
Ref<Picture> OpenPictureFile(const std::string& path);

// The kit's TIFF reader: the whole file read, its image and its alpha channel
// kept apart. Pict is the image, every pixel opaque; Mask the grey mask made
// from the alpha (all black, fully opaque, for a TIFF without one).
struct TiffPicture {
  Ref<Picture> Pict;
  Ref<Picture> Mask;
  int32_t Width() const;
  int32_t Height() const;
};
// Nil when the file is missing or no readable TIFF (another format under a
// TIFF's name included).
Ref<TiffPicture> OpenAsTiff(const std::string& path);

}  // namespace platform
