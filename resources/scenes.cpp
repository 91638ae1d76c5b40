// The larger pictures: the launcher window's panel, the rocket mascot, the
// wordmark and the application icon. The rocket is drawn upright in its own
// coordinates (nose at y -60, nozzle at y 46) and turned into place.
#include <QLinearGradient>
#include <QPen>
#include <QRadialGradient>
#include <QTransform>

#include "artwork.h"
#include "style.h"

namespace artwork {

using namespace palette;

namespace {

QPainterPath RocketBody() {
  QPainterPath body;
  body.moveTo(0, -60);
  body.cubicTo(18, -48, 26, -24, 25, 0);
  body.cubicTo(24, 16, 21, 28, 17, 38);
  body.lineTo(-17, 38);
  body.cubicTo(-21, 28, -24, 16, -25, 0);
  body.cubicTo(-26, -24, -18, -48, 0, -60);
  return body;
}

QPainterPath RocketFin(bool right) {
  QPainterPath fin;
  fin.moveTo(23, 2);
  fin.cubicTo(35, 9, 41, 25, 39, 47);
  fin.cubicTo(33, 41, 26, 39, 17, 38);
  fin.closeSubpath();
  return right ? fin : QTransform::fromScale(-1, 1).map(fin);
}

QPainterPath RocketNozzle() {
  QPainterPath nozzle;
  nozzle.moveTo(-12, 37);
  nozzle.lineTo(12, 37);
  nozzle.lineTo(9, 46);
  nozzle.lineTo(-9, 46);
  nozzle.closeSubpath();
  return nozzle;
}

QPainterPath RocketFlame(qreal length, qreal width) {
  QPainterPath flame;
  flame.moveTo(-width, 45);
  flame.cubicTo(-width * 1.3, 45 + length * 0.35, -width * 0.4, 45 + length * 0.7, 0, 45 + length);
  flame.cubicTo(width * 0.4, 45 + length * 0.7, width * 1.3, 45 + length * 0.35, width, 45);
  flame.closeSubpath();
  return flame;
}

constexpr QPointF kPorthole(0, -8);
constexpr qreal kPortholeRadius = 17;

// The whole rocket as one flat shape with its porthole cut out, for the
// small marks on the wordmark and the application icon.
QPainterPath RocketSilhouette() {
  QPainterPath shape = RocketBody().united(RocketFin(true)).united(RocketFin(false)).united(RocketNozzle());
  return shape.subtracted(Circle(kPorthole, kPortholeRadius - 3));
}

// A four-pointed sparkle.
QPainterPath Sparkle(QPointF centre, qreal size) {
  QPainterPath star;
  const qreal waist = size * 0.22;
  star.moveTo(centre + QPointF(0, -size));
  star.quadTo(centre + QPointF(waist, -waist), centre + QPointF(size, 0));
  star.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, size));
  star.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-size, 0));
  star.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -size));
  return star;
}

void DrawRocketFace(QPainter& p) {
  QRadialGradient glass(kPorthole + QPointF(-5, -6), kPortholeRadius * 1.6);
  glass.setColorAt(0, kAccentPale);
  glass.setColorAt(1, QColor(0xB8, 0xD0, 0xFA));
  p.setPen(QPen(kAccentDeep, 2.2));
  p.setBrush(kAccent);
  p.drawEllipse(kPorthole, kPortholeRadius, kPortholeRadius);
  p.setPen(QPen(kAccentDeep, 1.6));
  p.setBrush(glass);
  p.drawEllipse(kPorthole, kPortholeRadius - 4, kPortholeRadius - 4);
  // Eyes with a catch-light, a smile and rosy cheeks.
  for (qreal side : {-1.0, 1.0}) {
    const QPointF eye = kPorthole + QPointF(side * 5.2, -2.4);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentDeep);
    p.drawEllipse(eye, 2.6, 3.4);
    p.setBrush(kWhite);
    p.drawEllipse(eye + QPointF(-0.8, -1.2), 1.0, 1.0);
    p.setBrush(QColor(0xFF, 0x8F, 0xA8, 150));
    p.drawEllipse(kPorthole + QPointF(side * 8.4, 3.4), 2.5, 1.6);
  }
  QPainterPath smile;
  smile.moveTo(kPorthole + QPointF(-4, 3.6));
  smile.quadTo(kPorthole + QPointF(0, 8.2), kPorthole + QPointF(4, 3.6));
  p.setPen(QPen(kAccentDeep, 1.7, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(smile);
}

void DrawRocket(QPainter& p) {
  const QPen outline(kAccentDeep, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // Flame first: it comes out from under the nozzle.
  QLinearGradient fire(0, 44, 0, 92);
  fire.setColorAt(0, kFlameCore);
  fire.setColorAt(0.5, kFlame);
  fire.setColorAt(1, QColor(0xFF, 0x7A, 0x45, 0));
  p.setPen(Qt::NoPen);
  p.fillPath(RocketFlame(46, 10), fire);
  p.fillPath(RocketFlame(24, 6), kFlameCore);

  QLinearGradient finFill(-40, 0, 40, 0);
  finFill.setColorAt(0, kAccentLight);
  finFill.setColorAt(1, kAccentDark);
  p.setPen(outline);
  p.setBrush(finFill);
  p.drawPath(RocketFin(false));
  p.drawPath(RocketFin(true));
  p.setBrush(QColor(0x5E, 0x6B, 0x82));
  p.drawPath(RocketNozzle());

  // Body lit from the left, with the nose cone in the accent.
  QLinearGradient hull(-25, 0, 25, 0);
  hull.setColorAt(0, kWhite);
  hull.setColorAt(0.45, QColor(0xF1, 0xF4, 0xF9));
  hull.setColorAt(1, QColor(0xC9, 0xD3, 0xE3));
  const QPainterPath body = RocketBody();
  p.setPen(Qt::NoPen);
  p.fillPath(body, hull);
  QPainterPath capLine;
  capLine.moveTo(-40, -80);
  capLine.lineTo(40, -80);
  capLine.lineTo(40, -38);
  capLine.quadTo(0, -28, -40, -38);
  capLine.closeSubpath();
  p.fillPath(body.intersected(capLine), finFill);
  QPainterPath belt;
  belt.moveTo(-40, 18);
  belt.quadTo(0, 28, 40, 18);
  belt.lineTo(40, 25);
  belt.quadTo(0, 35, -40, 25);
  belt.closeSubpath();
  p.fillPath(body.intersected(belt), kAccentMist);
  // A gleam down the lit side.
  QPainterPath gleam;
  gleam.moveTo(-15, -22);
  gleam.cubicTo(-18, -8, -18, 8, -15, 22);
  p.setPen(QPen(QColor(0xFA, 0xFA, 0xFA, 200), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(gleam);
  p.setPen(outline);
  p.setBrush(Qt::NoBrush);
  p.drawPath(body);
  DrawRocketFace(p);
}

}  // namespace

QImage WindowPanel() {
  constexpr int kWidth = 473, kHeight = 276;
  QImage image = Blank(kWidth, kHeight);
  const QPainterPath shape = RoundedRect(QRectF(1.5, 1.5, kWidth - 3, kHeight - 3), 22);
  QPainter p;
  Begin(p, image);
  QLinearGradient light(0, 0, 0, kHeight);
  light.setColorAt(0, QColor(0xFD, 0xFD, 0xFE));
  light.setColorAt(1, QColor(0xEE, 0xF1, 0xF6));
  p.fillPath(shape, light);
  p.setClipPath(shape);
  // A faint glow of the accent behind the mascot.
  QRadialGradient glow(QPointF(107, 100), 110);
  glow.setColorAt(0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 30));
  glow.setColorAt(1, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
  p.fillRect(image.rect(), glow);
  // Shade falling inward from the rim.
  QPainterPath outside;
  outside.addRect(QRectF(-30, -30, kWidth + 60, kHeight + 60));
  outside = outside.subtracted(shape);
  p.drawImage(0, 2, SoftShadow(outside, kWidth, kHeight, QColor(0x1A, 0x2F, 0x63, 60), 9));
  p.setClipping(false);
  p.setPen(QPen(QColor(0xFA, 0xFA, 0xFA, 220), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(RoundedRect(QRectF(2.5, 2.5, kWidth - 5, kHeight - 5), 21));
  p.setPen(QPen(QColor(0xAE, 0xB9, 0xCA), 1));
  p.drawPath(shape);
  p.end();
  return image;
}

QImage Mascot() {
  constexpr int kSize = 126;
  QImage image = Blank(kSize, kSize);
  QPainter p;
  Begin(p, image);
  const QPointF centre(63, 66);
  // A pale disc for the rocket to fly out of, with sparkles around it.
  QRadialGradient disc(centre + QPointF(-12, -14), 70);
  disc.setColorAt(0, kAccentPale);
  disc.setColorAt(1, kAccentMist);
  p.setPen(QPen(QColor(0xC3, 0xD6, 0xFA), 1.2));
  p.setBrush(disc);
  p.drawEllipse(centre, 52, 52);
  p.setPen(Qt::NoPen);
  p.fillPath(Sparkle(QPointF(22, 26), 6), kAccentLight);
  p.fillPath(Sparkle(QPointF(108, 98), 5), kAccentLight);
  p.fillPath(Circle(QPointF(100, 20), 2), kAccentLight);
  p.fillPath(Circle(QPointF(14, 70), 1.6), kAccentLight);
  p.save();
  p.translate(64, 63);
  p.rotate(40);
  p.scale(0.85, 0.85);
  DrawRocket(p);
  p.restore();
  p.end();
  return image;
}

QImage Wordmark() {
  constexpr int kWidth = 151, kHeight = 39;
  QImage image = Blank(kWidth, kHeight);
  QPainter p;
  Begin(p, image);
  const QRectF pill(1.5, 1.5, kWidth - 3, kHeight - 5);
  const qreal radius = pill.height() / 2;
  p.drawImage(0, 1, SoftShadow(RoundedRect(pill, radius), kWidth, kHeight, QColor(0x1A, 0x2F, 0x63, 70), 3));
  p.setPen(QPen(QColor(0xC7, 0xD0, 0xDD), 1));
  QLinearGradient face(0, pill.top(), 0, pill.bottom());
  face.setColorAt(0, QColor(0xFE, 0xFE, 0xFF));
  face.setColorAt(1, QColor(0xF1, 0xF4, 0xF9));
  p.setBrush(face);
  p.drawRoundedRect(pill, radius, radius);
  // The mark: the rocket in a blue coin.
  const QPointF coin(pill.left() + radius, pill.center().y());
  p.setPen(Qt::NoPen);
  QLinearGradient blue(0, pill.top() + 3, 0, pill.bottom() - 3);
  blue.setColorAt(0, kAccentLight);
  blue.setColorAt(1, kAccentDark);
  p.fillPath(Circle(coin, radius - 3.5), blue);
  QTransform place;
  place.translate(coin.x() + 0.5, coin.y() + 0.5);
  place.rotate(40);
  place.scale(0.16, 0.16);
  place.translate(0, -6);
  p.fillPath(place.map(RocketSilhouette()), kWhite);
  // The name, set in the space right of the mark.
  const QPainterPath name = TextPath(QStringLiteral("Vantorek"), 19);
  const QRectF box = name.boundingRect();
  const qreal textLeft = coin.x() + radius + 1;
  const qreal x = textLeft + (pill.right() - radius / 2 - textLeft - box.width()) / 2 - box.left();
  const qreal y = pill.center().y() - box.center().y();
  p.fillPath(name.translated(x, y), kAccentDark);
  p.end();
  return image;
}

QImage ApplicationIcon() {
  constexpr int kSize = 64;
  QImage image = Blank(kSize, kSize);
  QPainter p;
  Begin(p, image);
  const QRectF tile(3, 2, 58, 58);
  p.drawImage(0, 2, SoftShadow(RoundedRect(tile, 14), kSize, kSize, QColor(0x1A, 0x2F, 0x63, 90), 3));
  QLinearGradient blue(0, tile.top(), 0, tile.bottom());
  blue.setColorAt(0, kAccentLight);
  blue.setColorAt(1, kAccentDark);
  p.setPen(QPen(kAccentDark, 1));
  p.setBrush(blue);
  p.drawRoundedRect(tile, 14, 14);
  QTransform place;
  place.translate(32, 31);
  place.rotate(40);
  place.scale(0.36, 0.36);
  place.translate(0, -6);
  p.fillPath(place.map(RocketFlame(30, 8)), kFlameCore);
  p.fillPath(place.map(RocketSilhouette()), kWhite);
  p.end();
  return image;
}

}  // namespace artwork
