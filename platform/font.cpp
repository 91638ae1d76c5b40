#include "platform/font.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The small system font is two points below the system font; at the 72 points
// per inch the program's layouts were made for, a point is a pixel.
constexpr int kSmallSystemStep = 2;

int SystemPixelSize() { return QFontInfo(QGuiApplication::font()).pixelSize(); }
}  // namespace

QFont FontFor(const std::string& name, double size, bool bold) {
  QFont font = QGuiApplication::font();
  int pixels = SystemPixelSize();
  if (name == "SmallSystem") {
    pixels -= kSmallSystemStep;
  } else if (!name.empty() && name != "System") {
    // Names missing here (Verdana, Helvetica on a plain Linux) fall back
    // through fontconfig's substitutes to a sans-serif face.
    font = QFont(QString::fromStdString(name));
    font.setStyleHint(QFont::SansSerif);
  }
  if (size > 0) pixels = static_cast<int>(std::lround(size));
  font.setPixelSize(std::max(1, pixels));
  font.setBold(bold);
  return font;
}

}  // namespace platform
