// Icons and button pictures: crisp shapes on a transparent ground, no soft
// shadows (a button's pressed face darkens every pixel that is not pure white,
// so a faint haze would turn into a grey blotch).
#include <QLinearGradient>
#include <QPen>
#include <QtMath>

#include "artwork.h"
#include "style.h"

namespace artwork {

using namespace palette;

namespace {

QPen RoundPen(const QColor& color, qreal width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  return g;
}

// The round badge in the lower right corner of the 51 x 52 buttons, ringed
// in near-white so that it stands off the glyph it overlaps.
void Badge(QPainter& p, const QColor& top, const QColor& bottom) {
  const QPointF centre(38.5, 39.5);
  p.fillPath(Circle(centre, 11.5), kWhite);
  p.fillPath(Circle(centre, 9.5), Vertical(30, 49, top, bottom));
}

// The rounded, softly lit key that carries a stock glyph.
void StockKey(QPainter& p) {
  const QRectF key(1.5, 1.5, 21, 21);
  p.setPen(QPen(QColor(0xA9, 0xB4, 0xC4), 1));
  p.setBrush(Vertical(1, 23, QColor(0xF7, 0xF9, 0xFC), QColor(0xE1, 0xE7, 0xEF)));
  p.drawRoundedRect(key, 5, 5);
}

// An x of two strokes in the painter's pen, arm long each way from centre.
void DrawCross(QPainter& p, QPointF centre, qreal arm) {
  p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
  p.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

QImage StockPicture(void (*glyph)(QPainter&)) {
  QImage image = Blank(24, 24);
  QPainter p;
  Begin(p, image);
  StockKey(p);
  glyph(p);
  p.end();
  return ButtonReady(image);
}

}  // namespace

QImage Magnifier() {
  QImage image = Blank(16, 16);
  QPainter p;
  Begin(p, image);
  const QPointF lens(6.5, 6.5);
  p.fillPath(Circle(lens, 4.4), kAccentPale);
  p.setPen(RoundPen(kSlate, 1.9));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(lens, 4.6, 4.6);
  p.setPen(RoundPen(kSlate, 2.8));
  p.drawLine(QPointF(10.4, 10.4), QPointF(13.9, 13.9));
  p.end();
  return image;
}

QImage ResetSearch() {
  QImage image = Blank(19, 17);
  QPainter p;
  Begin(p, image);
  const QPointF centre(9.5, 8.5);
  p.fillPath(Circle(centre, 7.5), kSlateLight);
  p.setPen(RoundPen(kWhite, 1.7));
  const qreal arm = 2.8;
  DrawCross(p, centre, arm);
  p.end();
  return ButtonReady(image);
}

QImage Information() {
  QImage image = Blank(35, 34);
  QPainter p;
  Begin(p, image);
  const QPointF centre(17.5, 17);
  p.fillPath(Circle(centre, 15.5), kAccentDark);
  p.fillPath(Circle(centre, 14.5), Vertical(2, 32, kAccentLight, kAccent));
  p.fillPath(Circle(QPointF(17.5, 10.2), 2.4), kWhite);
  p.fillPath(RoundedRect(QRectF(15.6, 14.2, 3.8, 12.2), 1.9), kWhite);
  p.end();
  return ButtonReady(image);
}

QImage SaveSettings() {
  QImage image = Blank(51, 52);
  QPainter p;
  Begin(p, image);
  const QRectF disk(6.5, 5.5, 36, 38);
  p.setPen(QPen(kAccentDeep, 1));
  p.setBrush(Vertical(5, 44, kAccentDark, kAccentDeep));
  p.drawRoundedRect(disk, 5, 5);
  // Shutter with its slot.
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(6, 18, kAccentMist, QColor(0xB9, 0xCD, 0xF2)));
  p.drawRoundedRect(QRectF(14, 6, 20, 12), 2, 2);
  p.setBrush(kAccentDeep);
  p.drawRoundedRect(QRectF(27, 8.5, 4, 7), 1, 1);
  // Label with two ruled lines.
  p.setBrush(kWhite);
  p.drawRoundedRect(QRectF(12, 24, 25, 16), 2.5, 2.5);
  p.setPen(RoundPen(kAccentMist, 1.6));
  p.drawLine(QPointF(15.5, 29), QPointF(28, 29));
  p.drawLine(QPointF(15.5, 34), QPointF(25, 34));
  Badge(p, kAccentLight, kAccent);
  p.setPen(RoundPen(kWhite, 2.4));
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(33.8, 39.8);
  tick.lineTo(37.2, 43.2);
  tick.lineTo(43.2, 36.2);
  p.drawPath(tick);
  p.end();
  return ButtonReady(image);
}

QImage ClearDatabase() {
  QImage image = Blank(51, 52);
  QPainter p;
  Begin(p, image);
  const qreal left = 7, right = 39, rx = (right - left) / 2, cx = left + rx, ry = 5.5;
  const qreal top = 11, bottom = 38;
  // Body shaded as a cylinder: light on the left, deep on the right.
  QLinearGradient side(left, 0, right, 0);
  side.setColorAt(0, kAccentLight);
  side.setColorAt(0.55, kAccent);
  side.setColorAt(1, kAccentDark);
  QPainterPath body;
  body.moveTo(left, top);
  body.lineTo(left, bottom);
  body.arcTo(QRectF(left, bottom - ry, 2 * rx, 2 * ry), 180, 180);
  body.lineTo(right, top);
  body.closeSubpath();
  p.fillPath(body, side);
  // The bands between the stacked discs.
  p.setPen(QPen(kAccentMist, 1.6));
  p.setBrush(Qt::NoBrush);
  for (qreal y : {top + 9.0, top + 18.0}) {
    QPainterPath band;
    band.moveTo(left + 0.8, y);
    band.arcTo(QRectF(left, y - ry, 2 * rx, 2 * ry), 180, 180);
    p.drawPath(band);
  }
  p.setPen(QPen(kAccentDark, 1));
  p.setBrush(Vertical(top - ry, top + ry, kAccentPale, kAccentMist));
  p.drawEllipse(QPointF(cx, top), rx - 0.5, ry - 0.5);
  Badge(p, QColor(0x3A, 0x4F, 0x7E), kAccentDeep);
  p.setPen(RoundPen(kWhite, 2.2));
  const QPointF centre(38.5, 39.5);
  const qreal arm = 3.4;
  DrawCross(p, centre, arm);
  p.end();
  return ButtonReady(image);
}

QImage ExportSheet() {
  QImage image = Blank(51, 52);
  QPainter p;
  Begin(p, image);
  const qreal left = 8.5, top = 4.5, right = 37.5, bottom = 43.5, fold = 9;
  QPainterPath sheet;
  sheet.moveTo(left + 3, top);
  sheet.lineTo(right - fold, top);
  sheet.lineTo(right, top + fold);
  sheet.lineTo(right, bottom - 3);
  sheet.quadTo(right, bottom, right - 3, bottom);
  sheet.lineTo(left + 3, bottom);
  sheet.quadTo(left, bottom, left, bottom - 3);
  sheet.lineTo(left, top + 3);
  sheet.quadTo(left, top, left + 3, top);
  p.setPen(QPen(QColor(0xA9, 0xB4, 0xC4), 1));
  p.setBrush(kWhite);
  p.drawPath(sheet);
  QPainterPath dogEar;
  dogEar.moveTo(right - fold, top);
  dogEar.lineTo(right - fold, top + fold - 2);
  dogEar.quadTo(right - fold, top + fold, right - fold + 2, top + fold);
  dogEar.lineTo(right, top + fold);
  dogEar.closeSubpath();
  p.setBrush(kAccentMist);
  p.drawPath(dogEar);
  // A small table: a heading row in the accent, then ruled rows.
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(13, 15, 16, 4), 1.5, 1.5);
  p.setPen(RoundPen(kSlateLight, 1.6));
  for (qreal y : {24.0, 29.0, 34.0}) p.drawLine(QPointF(13.5, y), QPointF(27, y));
  Badge(p, kAccentLight, kAccent);
  p.setPen(RoundPen(kWhite, 2.3));
  p.setBrush(Qt::NoBrush);
  const QPointF centre(38.5, 39.5);
  p.drawLine(centre + QPointF(-4.2, 0), centre + QPointF(4, 0));
  QPainterPath head;
  head.moveTo(centre + QPointF(0.4, -3.8));
  head.lineTo(centre + QPointF(4.2, 0));
  head.lineTo(centre + QPointF(0.4, 3.8));
  p.drawPath(head);
  p.end();
  return ButtonReady(image);
}

QImage StockAdd() {
  return StockPicture([](QPainter& p) {
    p.setPen(RoundPen(kAccentDark, 2.2));
    p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
    p.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
  });
}

QImage StockRemove() {
  return StockPicture([](QPainter& p) {
    p.setPen(RoundPen(kAccentDark, 2.2));
    p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
  });
}

QImage StockDelete() {
  return StockPicture([](QPainter& p) {
    p.setPen(RoundPen(kAccentDark, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(6.8, 7.8), QPointF(17.2, 7.8));
    p.drawLine(QPointF(10.3, 6), QPointF(13.7, 6));
    QPainterPath can;
    can.moveTo(8.2, 9.8);
    can.lineTo(9, 17.6);
    can.lineTo(15, 17.6);
    can.lineTo(15.8, 9.8);
    p.drawPath(can);
    p.setPen(RoundPen(kAccentDark, 1.1));
    p.drawLine(QPointF(10.9, 11), QPointF(11.1, 16));
    p.drawLine(QPointF(13.1, 11), QPointF(12.9, 16));
  });
}

QImage StockHelp() {
  return StockPicture([](QPainter& p) {
    const QPainterPath mark = TextPath(QStringLiteral("?"), 15);
    const QRectF box = mark.boundingRect();
    p.fillPath(mark.translated(12 - box.center().x(), 12 - box.center().y()), kAccentDark);
  });
}

QImage StockAction() {
  return StockPicture([](QPainter& p) {
    // A gear of six teeth with a hub hole, and the menu's small arrow.
    const QPointF hub(10.5, 12);
    QPainterPath gear;
    const int teeth = 6;
    for (int i = 0; i < teeth * 4; ++i) {
      const qreal angle = (i - 0.5) * M_PI / (teeth * 2);
      const qreal radius = (i % 4 < 2) ? 6.6 : 4.6;
      const QPointF point = hub + QPointF(radius * qCos(angle), radius * qSin(angle));
      i == 0 ? gear.moveTo(point) : gear.lineTo(point);
    }
    gear.closeSubpath();
    gear = gear.subtracted(Circle(hub, 2.1));
    p.fillPath(gear, kAccentDark);
    QPainterPath arrow;
    arrow.moveTo(17.2, 11);
    arrow.lineTo(21, 11);
    arrow.lineTo(19.1, 13.5);
    arrow.closeSubpath();
    p.fillPath(arrow, kAccentDark);
  });
}

}  // namespace artwork
