// The system's caution and note symbols, as the widgets' style draws them in
// its alerts: drawing needs no widget, but the style that has them does.
#include <QApplication>
#include <QStyle>

#include "platform/core/graphics.h"

namespace platform {

namespace {

constexpr int kSymbolSize = 32;

QImage Symbol(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which).pixmap(kSymbolSize, kSymbolSize).toImage();
}

}  // namespace

void Graphics::DrawCautionIcon(int32_t x, int32_t y) { DrawSymbol(Symbol(QStyle::SP_MessageBoxWarning), x, y); }

void Graphics::DrawNoteIcon(int32_t x, int32_t y) { DrawSymbol(Symbol(QStyle::SP_MessageBoxInformation), x, y); }

}  // namespace platform
