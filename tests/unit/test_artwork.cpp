// The pictures the build draws into the bundle: every file the windows and
// the icon button look for is there under its exact name, opens at the size
// of the control that shows it, and the launcher window's shape holds all of
// its controls. Qt reads the files here because the files are what is tested.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

namespace {

QImage Load(const char* name) {
  QImageReader reader(QStringLiteral(VANTOREK_TEST_BUNDLE "/Resources/") + QString::fromLatin1(name));
  return reader.read().convertToFormat(QImage::Format_ARGB32);
}

struct Expected {
  const char* file;
  int width;
  int height;
  bool onButton;  // shown by the icon button, which keys out pure white
};

// Sizes are those of the controls that show the pictures; the mascot fits
// both its 131 x 131 canvas and the About window's 128 x 126 one.
constexpr Expected kPictures[] = {
    {"qorvLogo200.png", 151, 39, false},      {"searchclearicon.png", 19, 17, true},
    {"info.png", 35, 34, true},               {"plimbotan.png", 126, 126, false},
    {"search.png", 16, 16, false},            {"save.png", 51, 52, true},
    {"cleardatabase.png", 51, 52, true},      {"exportstats.png", 51, 52, true},
    {"actionMenuButton.tif", 24, 24, true},   {"AddButton.tif", 24, 24, true},
    {"DeleteButton.tiff", 24, 24, true},      {"HelpButton.tif", 24, 24, true},
    {"RemoveButton.tif", 24, 24, true},       {"Morquell.tiff", 473, 276, false},
    {"AppIcon.png", 64, 64, false},
};

bool Opaque(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qAlpha(image.pixel(x, y)) != 255) return false;
  return true;
}

TEST(Artwork, EveryPictureOpensAtItsControlsSizeWithAlpha) {
  for (const Expected& expected : kPictures) {
    SCOPED_TRACE(expected.file);
    const QImage image = Load(expected.file);
    if (image.isNull()) {
      ADD_FAILURE() << "missing or not a readable picture";
      continue;
    }
    EXPECT_EQ(image.width(), expected.width);
    EXPECT_EQ(image.height(), expected.height);
    // The alpha channel becomes the picture's mask: a picture that lost it
    // would show as a solid block.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
  }
}

TEST(Artwork, ButtonPicturesKeepTheirWhiteDetails) {
  for (const Expected& expected : kPictures) {
    if (!expected.onButton) continue;
    SCOPED_TRACE(expected.file);
    const QImage image = Load(expected.file);
    if (image.isNull()) continue;  // reported by the test above
    int punched = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        if (qAlpha(c) > 0 && qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255) ++punched;
      }
    EXPECT_EQ(punched, 0) << "pure white pixels would be left out of the button's faces";
  }
}

TEST(Artwork, WindowShapeHoldsEveryControlAndCutsItsCorners) {
  const QImage shape = Load("Morquell.tiff");
  ASSERT_EQ(shape.size(), QSize(473, 276));
  const struct {
    const char* control;
    QRect area;
  } kControls[] = {
      {"search frame", QRect(24, 7, 423, 31)},   {"top applications", QRect(187, 42, 260, 197)},
      {"logo", QRect(242, 218, 151, 39)},        {"information button", QRect(423, 216, 35, 34)},
      {"matches panel", QRect(9, 108, 173, 150)}, {"mascot", QRect(42, 33, 131, 131)},
  };
  for (const auto& c : kControls) EXPECT_TRUE(Opaque(shape, c.area)) << c.control;
  for (const QPoint corner : {QPoint(0, 0), QPoint(472, 0), QPoint(0, 275), QPoint(472, 275)})
    EXPECT_EQ(qAlpha(shape.pixel(corner)), 0) << corner.x() << "," << corner.y();
}

}  // namespace
