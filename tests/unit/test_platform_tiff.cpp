// The TIFF reader: the pixels written, uncompressed and LZW, RGB and RGBA
// with straight or premultiplied alpha, either byte order and several
// strips; other kinds of TIFF left to Qt's plug-in; broken files refused.
#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>
#include <string>
#include <vector>

#include "platform/core/picture.h"
#include "platform/core/tiff.h"
#include "tests/unit/support.h"

namespace {

using platform::ReadPlainTiff;

QByteArray Written(const QImage& image, int compression) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "tiff");
  writer.setCompression(compression);
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  return bytes;
}

// Where the value of the first field with this tag lies in a little-endian
// file as Qt writes it; -1 when it has none.
int ValueAt(const QByteArray& file, quint16 tag) {
  const auto directory = static_cast<int>(qFromLittleEndian<quint32>(file.constData() + 4));
  for (int i = 0; i < qFromLittleEndian<quint16>(file.constData() + directory); ++i) {
    const int entry = directory + 2 + i * 12;
    if (qFromLittleEndian<quint16>(file.constData() + entry) == tag) return entry + 8;
  }
  return -1;
}

// Colours that change from pixel to pixel, so that LZW finds little to share
// and its table fills up, with alpha from clear to solid.
QImage Noise(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  QRandomGenerator random(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, random.generate() | (format == QImage::Format_RGB32 ? 0xFF000000u : 0));
  return image;
}

// A smooth picture, which LZW packs into long strings.
QImage Gradient(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, 128, (x + y) % 256));
  return image;
}

// Exactly the pixels written. (Qt's own plug-in reads half-transparent
// pixels darker than they were written: it premultiplies them twice.) Qt
// writes an image of premultiplied pixels as they are, its alpha said to be
// associated, as Apple's tools write theirs: read as straight alpha, their
// half-transparent colours would come out darker.
TEST(PlainTiff, ReadsThePixelsWritten) {
  struct Case {
    const char* what;
    QImage image;
  } cases[] = {
      {"RGBA gradient", Gradient(473, 276, QImage::Format_ARGB32)},
      {"RGB gradient", Gradient(100, 37, QImage::Format_RGB32)},
      {"RGBA noise", Noise(256, 256, QImage::Format_ARGB32)},
      {"premultiplied RGBA gradient",
       Gradient(473, 276, QImage::Format_ARGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied)},
      {"RGB noise", Noise(37, 23, QImage::Format_RGB32)},
      {"one pixel", Noise(1, 1, QImage::Format_ARGB32)},
  };
  for (const Case& c : cases) {
    for (const int compression : {0, 1}) {
      const QByteArray file = Written(c.image, compression);
      if (c.image.format() == QImage::Format_ARGB32_Premultiplied) {
        const int extraSamples = ValueAt(file, 338);
        ASSERT_TRUE(extraSamples >= 0 && qFromLittleEndian<quint16>(file.constData() + extraSamples) == 1)
            << c.what << ": the file's alpha is not said to be associated";
      }
      const QImage ours = ReadPlainTiff(file);
      ASSERT_FALSE(ours.isNull()) << c.what << ", compression " << compression;
      EXPECT_EQ(ours.hasAlphaChannel(), c.image.hasAlphaChannel()) << c.what;
      EXPECT_EQ(ours.convertToFormat(QImage::Format_ARGB32), c.image.convertToFormat(QImage::Format_ARGB32))
          << c.what << ", compression " << compression;
    }
  }
}

// A premultiplied colour beyond its alpha, which a careless writer leaves,
// is held to the alpha: drawn as it is, it would overflow when blended.
TEST(PlainTiff, PremultipliedColoursStayWithinTheirAlpha) {
  QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);  // setPixel takes its pixels as they are here
  image.setPixel(0, 0, qRgba(200, 100, 20, 100));
  image.setPixel(1, 0, qRgba(255, 255, 255, 0));
  const QImage ours = ReadPlainTiff(Written(image, 1));
  ASSERT_EQ(ours.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(ours.pixel(0, 0), qRgba(100, 100, 20, 100));
  EXPECT_EQ(ours.pixel(1, 0), qRgba(0, 0, 0, 0));
}

// A file made by hand: big-endian, two strips of one row each, RGB.
TEST(PlainTiff, ReadsBigEndianFilesInStrips) {
  std::vector<uint8_t> file = {'M', 'M', 0, 42, 0, 0, 0, 8};
  auto u16 = [&](uint16_t v) { file.push_back(v >> 8), file.push_back(v & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); };
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    u16(tag), u16(type), u32(count);
    type == 3 && count == 1 ? (u16(static_cast<uint16_t>(value)), u16(0)) : u32(value);
  };
  const uint32_t entries = 9, bits = 8 + 2 + entries * 12 + 4, offsets = bits + 6, counts = offsets + 8, pixels = counts + 8;
  u16(entries);
  entry(256, 3, 1, 2);        // width
  entry(257, 3, 1, 2);        // height
  entry(258, 3, 3, bits);     // 8 bits a sample
  entry(259, 3, 1, 1);        // uncompressed
  entry(262, 3, 1, 2);        // RGB
  entry(273, 4, 2, offsets);  // strips
  entry(277, 3, 1, 3);        // samples a pixel
  entry(278, 3, 1, 1);        // rows a strip
  entry(279, 4, 2, counts);
  u32(0);
  u16(8), u16(8), u16(8);
  u32(pixels), u32(pixels + 6);
  u32(6), u32(6);
  for (uint8_t v : {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}) file.push_back(v);

  const QImage image = ReadPlainTiff(QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

class TiffPictureTest : public testsupport::VantorekTest {};

// A grey TIFF is not one the reader reads; the kit's TIFF reader still opens
// it, through Qt's plug-in.
TEST_F(TiffPictureTest, OtherKindsOfTiffAreLeftToQt) {
  QImage grey(5, 3, QImage::Format_Grayscale8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) grey.setPixel(x, y, qRgb(x * 50, x * 50, x * 50));
  const QByteArray file = Written(grey, 1);
  EXPECT_TRUE(ReadPlainTiff(file).isNull());
  const std::string path = Home() + "/grey.tiff";
  testsupport::WriteFile(path, file.toStdString());
  const auto tiff = platform::OpenAsTiff(path);
  ASSERT_TRUE(tiff);
  EXPECT_EQ(tiff->Pict->Image().pixel(4, 2) & 0xFFFFFF, 0xC8C8C8u);
}

// The kit's TIFF reader: the colours opaque in Pict, the alpha as grey in
// Mask (black where the file is solid, white where it is clear).
TEST_F(TiffPictureTest, PixelsAndAlphaComeApart) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 255, 0, 51));
  image.setPixel(2, 0, qRgba(0, 0, 255, 0));
  const std::string path = Home() + "/shape.tiff";
  testsupport::WriteFile(path, Written(image, 1).toStdString());
  const auto tiff = platform::OpenAsTiff(path);
  ASSERT_TRUE(tiff);
  const QImage& pixels = tiff->Pict->Image();
  const QImage& mask = tiff->Mask->Image();
  EXPECT_EQ(pixels.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(pixels.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(pixels.pixel(2, 0), qRgb(0, 0, 255));
  EXPECT_EQ(mask.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(mask.pixel(1, 0), qRgb(204, 204, 204));
  EXPECT_EQ(mask.pixel(2, 0), qRgb(255, 255, 255));
}

TEST(PlainTiff, BrokenFilesAreRefused) {
  const QByteArray good = Written(Gradient(40, 30, QImage::Format_ARGB32), 1);
  const quint32 directory = qFromLittleEndian<quint32>(good.constData() + 4);
  const auto field = [&](quint16 tag) { return ValueAt(good, tag); };
  auto changed = [&](int offset, quint32 value) {
    QByteArray bytes = good;
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
  };
  ASSERT_FALSE(ReadPlainTiff(good).isNull());
  struct Case {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"empty", QByteArray()},
      {"not a TIFF", QByteArray("GIF89a and so on")},
      {"cut in the middle of the pixels", good.left(good.size() / 2)},
      {"cut in the directory", good.left(static_cast<qsizetype>(directory) + 20)},
      {"directory beyond the end", changed(4, 0x7FFFFFF0)},
      {"strip beyond the end", changed(field(273), 0x7FFFFFF0)},
      {"strip longer than the file", changed(field(279), 0x7FFFFFF0)},
      {"too wide", changed(field(256), 70000)},
      {"no width", changed(field(256), 0)},
      {"scrambled pixels", [&] {
         QByteArray bytes = good;
         for (qsizetype i = 8; i < static_cast<qsizetype>(directory); ++i) bytes[i] = static_cast<char>(0xFF);
         return bytes;
       }()},
  };
  for (const Case& c : cases) EXPECT_TRUE(ReadPlainTiff(c.file).isNull()) << c.what;
}

}  // namespace
