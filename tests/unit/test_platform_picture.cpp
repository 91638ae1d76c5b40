// Pictures, masks and the Transparent flag as they are drawn; colours in HSV;
// pictures read from files.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "platform/core/graphics.h"
#include "platform/core/picture.h"
#include "tests/unit/support.h"

namespace {

using platform::Color;
using platform::NewPicture;
using platform::Ref;
using platform::RGB;

class PictureTest : public testsupport::VantorekTest {
 protected:
  // A one-pixel picture of that colour drawn over a black one: what shows.
  static Color DrawnOverBlack(Color colour, int mask, int32_t transparent) {
    auto top = NewPicture(1, 1);
    top->Graphics()->SetPixel(0, 0, colour);
    if (mask >= 0) top->Mask(true)->Graphics()->SetPixel(0, 0, RGB(mask, mask, mask));
    top->Transparent = transparent;
    auto bottom = NewPicture(1, 1);
    bottom->Graphics()->SetPixel(0, 0, 0x000000);
    bottom->Graphics()->DrawPicture(top, 0, 0);
    return bottom->Graphics()->Pixel(0, 0);
  }
};

TEST_F(PictureTest, NewPictureIsWhiteWithoutMask) {
  auto picture = NewPicture(3, 2, 32);
  EXPECT_EQ(picture->Width(), 3);
  EXPECT_EQ(picture->Height(), 2);
  EXPECT_FALSE(picture->HasMask());
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(picture->Graphics()->Pixel(x, y), 0xFFFFFFu);
}

TEST_F(PictureTest, MaskIsMadeOpaqueOnceAndKept) {
  auto picture = NewPicture(2, 2);
  EXPECT_EQ(picture->Mask(false), nullptr);
  auto mask = picture->Mask(true);
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(picture->HasMask());
  EXPECT_EQ(picture->Mask(true), mask);
  EXPECT_EQ(mask->Graphics()->Pixel(1, 1), 0x000000u);
  EXPECT_EQ(picture->Graphics(), picture->Graphics());
}

TEST_F(PictureTest, MaskAndTransparentDecideWhatIsDrawn) {
  struct Case {
    const char* what;
    Color colour;
    int mask;  // grey level, -1 for no mask
    int32_t transparent;
    Color expected;
  } cases[] = {
      {"plain pixel", 0x3366CC, -1, 0, 0x3366CC},
      {"black mask keeps", 0x3366CC, 0, 0, 0x3366CC},
      {"white mask leaves out", 0x3366CC, 255, 0, 0x000000},
      {"white drawn without Transparent", 0xFFFFFF, -1, 0, 0xFFFFFF},
      {"pure white left out", 0xFFFFFF, -1, 1, 0x000000},
      {"nearly white kept", 0xFEFFFF, -1, 1, 0xFEFFFF},
      {"white left out despite an opaque mask", 0xFFFFFF, 0, 1, 0x000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawnOverBlack(c.colour, c.mask, c.transparent), c.expected) << c.what;
  }
  // Grey 125 of 255 shows the pixel at about half strength.
  const Color half = DrawnOverBlack(0xC86400, 125, 0);
  EXPECT_NEAR((half >> 16) & 0xFF, 200 * 130 / 255, 2);
  EXPECT_NEAR((half >> 8) & 0xFF, 100 * 130 / 255, 2);
}

// A mask covers the picture as far as it reaches, whatever its pixel format.
TEST_F(PictureTest, AMaskCoversAsFarAsItReachesInAnyFormat) {
  for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    auto top = NewPicture(2, 2);
    top->Graphics()->SetPixel(0, 0, 0x3366CC);
    top->Graphics()->SetPixel(1, 1, 0x3366CC);
    QImage white(1, 1, format);
    white.fill(Qt::white);
    top->Mask(true)->Image() = white;
    auto bottom = NewPicture(2, 2);
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 2; ++y) bottom->Graphics()->SetPixel(x, y, 0x000000);
    bottom->Graphics()->DrawPicture(top, 0, 0);
    EXPECT_EQ(bottom->Graphics()->Pixel(0, 0), 0x000000u) << format;
    EXPECT_EQ(bottom->Graphics()->Pixel(1, 1), 0x3366CCu) << format;
  }
}

TEST_F(PictureTest, DrawingFollowsChangesMadeAfterAnEarlierDrawing) {
  auto top = NewPicture(1, 1);
  top->Transparent = 1;
  auto bottom = NewPicture(1, 1);
  bottom->Graphics()->SetPixel(0, 0, 0x000000);
  bottom->Graphics()->DrawPicture(top, 0, 0);
  EXPECT_EQ(bottom->Graphics()->Pixel(0, 0), 0x000000u);

  top->Graphics()->SetPixel(0, 0, 0x112233);
  bottom->Graphics()->DrawPicture(top, 0, 0);
  EXPECT_EQ(bottom->Graphics()->Pixel(0, 0), 0x112233u);

  top->Mask(true)->Graphics()->SetPixel(0, 0, 0xFFFFFF);
  bottom->Graphics()->SetPixel(0, 0, 0x000000);
  bottom->Graphics()->DrawPicture(top, 0, 0);
  EXPECT_EQ(bottom->Graphics()->Pixel(0, 0), 0x000000u);

  top->Transparent = 0;
  top->Mask(true)->Graphics()->SetPixel(0, 0, 0x000000);
  top->Graphics()->SetPixel(0, 0, 0xFFFFFF);
  bottom->Graphics()->DrawPicture(top, 0, 0);
  EXPECT_EQ(bottom->Graphics()->Pixel(0, 0), 0xFFFFFFu);
}

// A picture drawn over the whole of another, with or without a mask that
// keeps it opaque: later drawing on either leaves the other as it was.
TEST_F(PictureTest, APictureDrawnWholeStaysApartFromItsCopy) {
  for (const bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "masked" : "unmasked");
    auto top = NewPicture(2, 2);
    top->Graphics()->SetPixel(0, 0, 0x112233);
    if (masked) top->Mask(true);
    auto bottom = NewPicture(2, 2);
    bottom->Graphics()->DrawPicture(top, 0, 0);
    EXPECT_EQ(bottom->Graphics()->Pixel(0, 0), 0x112233u);
    EXPECT_EQ(bottom->Graphics()->Pixel(1, 1), 0xFFFFFFu);

    bottom->Graphics()->ClearRect(0, 0, 1, 1);
    bottom->Graphics()->SetPixel(1, 1, 0x445566);
    EXPECT_EQ(top->Graphics()->Pixel(0, 0), 0x112233u);
    EXPECT_EQ(top->Graphics()->Pixel(1, 1), 0xFFFFFFu);
    top->Graphics()->SetPixel(1, 0, 0x778899);
    EXPECT_EQ(bottom->Graphics()->Pixel(1, 0), 0xFFFFFFu);
  }
}

TEST_F(PictureTest, DrawingIsCutAtTheTargetAndCanStretch) {
  auto source = NewPicture(4, 4);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) source->Graphics()->SetPixel(x, y, 0x0000FF);
  auto small = NewPicture(2, 2);
  small->Graphics()->DrawPicture(source, 1, 1);
  EXPECT_EQ(small->Graphics()->Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(small->Graphics()->Pixel(1, 1), 0x0000FFu);

  auto large = NewPicture(8, 8);
  large->Graphics()->DrawPicture(source, 0, 0, 8, 8);
  EXPECT_EQ(large->Graphics()->Pixel(7, 7), 0x0000FFu);
}

TEST_F(PictureTest, PixelsOutsideThePictureAreIgnored) {
  auto picture = NewPicture(2, 2);
  picture->Graphics()->SetPixel(5, 5, 0x123456);
  EXPECT_EQ(picture->Graphics()->Pixel(5, 5), 0u);
  EXPECT_EQ(picture->Graphics()->Pixel(-1, 0), 0u);
}

TEST_F(PictureTest, GraphicsKeptBeyondItsPictureFails) {
  Ref<platform::Graphics> graphics;
  {
    auto picture = NewPicture(2, 2);
    graphics = picture->Graphics();
  }
  EXPECT_THROW(graphics->Pixel(0, 0), platform::NilObjectException);
  EXPECT_THROW(graphics->SetPixel(0, 0, 0), platform::NilObjectException);
}

TEST_F(PictureTest, SymbolsAndTextMeasure) {
  auto picture = NewPicture(64, 64);
  picture->Graphics()->DrawCautionIcon(15, 16);
  int changed = 0;
  for (int x = 15; x < 47; ++x)
    for (int y = 16; y < 48; ++y) changed += picture->Graphics()->Pixel(x, y) != 0xFFFFFFu;
  EXPECT_GT(changed, 100);
  EXPECT_EQ(picture->Graphics()->Pixel(5, 5), 0xFFFFFFu);

  auto g = picture->Graphics();
  g->TextFont = "Helvetica";
  g->TextSize = 12;
  const int small = g->StringWidth("Terminal");
  g->TextSize = 36;
  EXPECT_GT(small, 0);
  EXPECT_GT(g->StringWidth("Terminal"), 2 * small);
  EXPECT_EQ(g->StringWidth(""), 0);
}

TEST_F(PictureTest, HueSaturationValue) {
  EXPECT_DOUBLE_EQ(platform::Hue(0xFF0000), 0.0);
  EXPECT_NEAR(platform::Hue(0x00FF00), 1.0 / 3, 1e-9);
  EXPECT_NEAR(platform::Hue(0x0000FF), 2.0 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(platform::Hue(0x808080), 0.0);
  EXPECT_DOUBLE_EQ(platform::Saturation(0x808080), 0.0);
  EXPECT_DOUBLE_EQ(platform::Saturation(0x000000), 0.0);
  EXPECT_DOUBLE_EQ(platform::Value(0xFFFFFF), 1.0);

  // Every colour of a coarse grid comes back exactly.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const Color c = RGB(r, g, b);
        ASSERT_EQ(platform::HSV(platform::Hue(c), platform::Saturation(c), platform::Value(c)), c) << std::hex << c;
      }

  // The pressed face's darkening: value down by 0.2, hue and saturation kept;
  // below 0 gives black, and hue wraps around.
  const Color mid = RGB(128, 64, 32);
  const Color darker = platform::HSV(platform::Hue(mid), platform::Saturation(mid), platform::Value(mid) - 0.2);
  EXPECT_NEAR(platform::Value(darker), platform::Value(mid) - 0.2, 1.0 / 255);
  EXPECT_NEAR(platform::Hue(darker), platform::Hue(mid), 0.01);
  EXPECT_NEAR(platform::Saturation(darker), platform::Saturation(mid), 0.02);
  EXPECT_EQ(platform::HSV(0.3, 0.5, -0.1), 0x000000u);
  EXPECT_EQ(platform::HSV(1.0, 1.0, 1.0), 0xFF0000u);
  EXPECT_EQ(RGB(300, -5, 128), 0xFF0080u);
}

TEST_F(PictureTest, FilesWithAlphaGiveTheirMask) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 255, 0, 128));
  image.setPixel(2, 0, qRgba(0, 0, 255, 0));
  const std::string tiff = Home() + "/shape.tiff";
  ASSERT_TRUE(image.save(QString::fromStdString(tiff), "TIFF"));

  auto picture = platform::OpenPictureFile(tiff);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->HasMask());
  auto mask = picture->Mask(false)->Graphics();
  EXPECT_EQ(mask->Pixel(0, 0), 0x000000u);
  EXPECT_NEAR(mask->Pixel(1, 0) & 0xFF, 127, 1);
  EXPECT_EQ(mask->Pixel(2, 0), 0xFFFFFFu);
  EXPECT_EQ(picture->Graphics()->Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(picture->Graphics()->Pixel(1, 0), 0x00FF00u);

  QImage opaque(2, 2, QImage::Format_RGB32);
  opaque.fill(Qt::blue);
  const std::string png = Home() + "/plain.png";
  ASSERT_TRUE(opaque.save(QString::fromStdString(png), "PNG"));
  auto plain = platform::OpenPictureFile(png);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->HasMask());
  EXPECT_EQ(plain->Graphics()->Pixel(1, 1), 0x0000FFu);
}

TEST_F(PictureTest, MissingOrGarbageFilesGiveNil) {
  EXPECT_EQ(platform::OpenPictureFile(Home() + "/none.png"), nullptr);
  EXPECT_EQ(platform::OpenPictureFile(""), nullptr);
  const std::string garbage = Home() + "/garbage.tiff";
  testsupport::WriteFile(garbage, "II*\0this is no picture at all");
  EXPECT_EQ(platform::OpenPictureFile(garbage), nullptr);
  const std::string truncated = Home() + "/cut.png";
  testsupport::WriteFile(truncated, std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(platform::OpenPictureFile(truncated), nullptr);
}

// Drawn in bands or whole, an image gives the same pixels, whatever clip
// cuts its lines into many runs and wherever it lands.
TEST_F(PictureTest, AnImageDrawnInBandsIsTheImageDrawnWhole) {
  QImage image(150, 120, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qPremultiply(qRgba(x * 7 % 256, y * 5 % 256, (x + y) % 256, (x * y) % 256)));
  QRegion combs;  // four teeth a line: 96 runs in fewer than 25 lines
  for (int tooth = 0; tooth < 4; ++tooth) combs += QRect(5 + tooth * 40, 0, 30, 200);
  QRegion steps;  // an outline of many rectangles, each a few lines tall
  for (int step = 0; step < 40; ++step) steps += QRect(step, step * 4, 200 - 2 * step, 4);
  const struct {
    const char* name;
    QRegion clip;
    QPoint at;
  } cases[] = {
      {"no clip", QRegion(), {0, 0}},
      {"no clip, offset", QRegion(), {13, 9}},
      {"teeth", combs, {0, 0}},
      {"teeth, offset", combs, {7, 21}},
      {"outline", steps, {3, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage whole(200, 180, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    QImage banded = whole;
    {
      QPainter painter(&whole);
      if (!c.clip.isEmpty()) painter.setClipRegion(c.clip);
      painter.drawImage(c.at, image);
    }
    {
      QPainter painter(&banded);
      if (!c.clip.isEmpty()) painter.setClipRegion(c.clip);
      platform::DrawInBands(painter, c.at.x(), c.at.y(), image);
    }
    EXPECT_EQ(banded, whole);
  }
}

}  // namespace
