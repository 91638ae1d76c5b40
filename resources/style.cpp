#include "style.h"

#include <QFont>
#include <QRgb>

#include <algorithm>
#include <vector>

namespace artwork {

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void Begin(QPainter& p, QImage& image) {
  p.begin(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPainterPath Circle(QPointF centre, qreal radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

QPainterPath TextPath(const QString& text, int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(pixelSize);
  font.setHintingPreference(QFont::PreferNoHinting);
  QPainterPath path;
  path.addText(0, 0, font, text);
  return path;
}

namespace {

// One pass of a box blur along rows (or columns), on every channel of a
// premultiplied picture, so colour and coverage blur together.
void BoxBlur(QImage& image, int radius, bool alongRows) {
  const int lines = alongRows ? image.height() : image.width();
  const int length = alongRows ? image.width() : image.height();
  std::vector<QRgb> line(length);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> QRgb& {
      return reinterpret_cast<QRgb*>(image.scanLine(alongRows ? l : i))[alongRows ? i : l];
    };
    for (int i = 0; i < length; ++i) line[i] = at(i);
    for (int i = 0; i < length; ++i) {
      int sum[4] = {0, 0, 0, 0};
      const int from = std::max(0, i - radius);
      const int to = std::min(length - 1, i + radius);
      for (int k = from; k <= to; ++k) {
        sum[0] += qAlpha(line[k]);
        sum[1] += qRed(line[k]);
        sum[2] += qGreen(line[k]);
        sum[3] += qBlue(line[k]);
      }
      const int n = 2 * radius + 1;  // outside the picture counts as transparent
      at(i) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
    }
  }
}

}  // namespace

QImage SoftShadow(const QPainterPath& shape, int width, int height, const QColor& color, int radius) {
  QImage shadow = Blank(width, height);
  QPainter p;
  Begin(p, shadow);
  p.fillPath(shape, color);
  p.end();
  // Three box passes each way come close to a Gaussian.
  const int step = std::max(1, radius / 3);
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlur(shadow, step, true);
    BoxBlur(shadow, step, false);
  }
  return shadow;
}

QImage ButtonReady(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = row[x];
      if (qAlpha(c) < 16) {
        row[x] = qRgba(0, 0, 0, 0);
      } else if (qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255) {
        row[x] = qRgba(250, 250, 250, qAlpha(c));
      }
    }
  }
  return out;
}

}  // namespace artwork
