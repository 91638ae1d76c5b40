#pragma once
// The look shared by every picture of the program: one blue family for
// accents, slate greys for neutral glyphs, and the painting helpers the
// pictures are drawn with.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace artwork {

namespace palette {
inline const QColor kAccent{0x2F, 0x6F, 0xEB};
inline const QColor kAccentLight{0x5B, 0x93, 0xF7};
inline const QColor kAccentDark{0x1D, 0x4F, 0xC4};
inline const QColor kAccentDeep{0x1A, 0x2F, 0x63};  // outlines and faces
inline const QColor kAccentPale{0xE8, 0xF0, 0xFE};
inline const QColor kAccentMist{0xD3, 0xE2, 0xFC};
inline const QColor kSlate{0x4A, 0x57, 0x6B};
inline const QColor kSlateLight{0x9A, 0xA4, 0xB4};
inline const QColor kLine{0xC9, 0xD1, 0xDD};
// The icon button leaves pure white out of its faces, so light details use
// this near-white instead.
inline const QColor kWhite{0xFA, 0xFA, 0xFA};
inline const QColor kFlame{0xFF, 0xA9, 0x3A};
inline const QColor kFlameCore{0xFF, 0xE2, 0x8A};
}  // namespace palette

// A transparent picture ready to paint on.
QImage Blank(int width, int height);

// An antialiased painter on `image`.
void Begin(QPainter& p, QImage& image);

QPainterPath Circle(QPointF centre, qreal radius);
QPainterPath RoundedRect(const QRectF& rect, qreal radius);

// The outline of `text` in DejaVu Sans Bold at `pixelSize`, its baseline's
// left end at the origin.
QPainterPath TextPath(const QString& text, int pixelSize);

// A soft shadow of `shape`: the shape filled in `color`, blurred by about
// `radius` pixels, in a picture of `width` x `height`.
QImage SoftShadow(const QPainterPath& shape, int width, int height, const QColor& color, int radius);

// A picture that a button shows: faint anti-aliasing fringes are dropped
// (the pressed face would darken them into a visible haze) and pure white
// becomes near-white so that it is not punched out.
QImage ButtonReady(const QImage& image);

}  // namespace artwork
