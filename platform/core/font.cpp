#include "platform/core/font.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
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

// Measured in doubling steps: never more than twice what shows is laid out.
QString TextReaching(const QString& text, const QFont& font, double width) {
  constexpr qsizetype kFirstStep = 64;
  const QFontMetricsF metrics(font);
  qsizetype length = kFirstStep;
  while (length < text.size() && metrics.horizontalAdvance(text.left(length)) <= width) length *= 2;
  if (length >= text.size()) return text;
  // The character boundary is looked for in a stretch as long again, not in
  // the whole text.
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.left(2 * length));
  graphemes.setPosition(length);
  if (!graphemes.isAtBoundary()) graphemes.toNextBoundary();
  return text.left(graphemes.position());
}

}  // namespace platform
