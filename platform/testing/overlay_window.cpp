#include "platform/testing/overlay_window.h"

#include <QPixmap>
#include <QWidget>
#include <utility>

namespace platform::test {

namespace {

class RecordingContext final : public CGContext {
 public:
  RecordingContext(Ref<CGContext> drawing, std::shared_ptr<std::vector<ContextCall>> calls)
      : drawing_(std::move(drawing)), calls_(std::move(calls)) {}

  void SaveGState() override {
    Record("SaveGState", {});
    drawing_->SaveGState();
  }
  void RestoreGState() override {
    Record("RestoreGState", {});
    drawing_->RestoreGState();
  }
  void TranslateCTM(double tx, double ty) override {
    Record("TranslateCTM", {tx, ty});
    drawing_->TranslateCTM(tx, ty);
  }
  void ScaleCTM(double sx, double sy) override {
    Record("ScaleCTM", {sx, sy});
    drawing_->ScaleCTM(sx, sy);
  }
  void BeginPath() override {
    Record("BeginPath", {});
    drawing_->BeginPath();
  }
  void MoveToPoint(double x, double y) override {
    Record("MoveToPoint", {x, y});
    drawing_->MoveToPoint(x, y);
  }
  void AddLineToPoint(double x, double y) override {
    Record("AddLineToPoint", {x, y});
    drawing_->AddLineToPoint(x, y);
  }
  void AddQuadCurveToPoint(double cpx, double cpy, double x, double y) override {
    Record("AddQuadCurveToPoint", {cpx, cpy, x, y});
    drawing_->AddQuadCurveToPoint(cpx, cpy, x, y);
  }
  void AddArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) override {
    Record("AddArc", {x, y, radius, startAngle, endAngle, clockwise ? 1.0 : 0.0});
    drawing_->AddArc(x, y, radius, startAngle, endAngle, clockwise);
  }
  void ClosePath() override {
    Record("ClosePath", {});
    drawing_->ClosePath();
  }
  void FillPath() override {
    Record("FillPath", {});
    drawing_->FillPath();
  }
  void StrokePath() override {
    Record("StrokePath", {});
    drawing_->StrokePath();
  }
  void FillRect(const CGRect& rect) override {
    Record("FillRect", {rect.X, rect.Y, rect.Width, rect.Height});
    drawing_->FillRect(rect);
  }
  void StrokeRect(const CGRect& rect) override {
    Record("StrokeRect", {rect.X, rect.Y, rect.Width, rect.Height});
    drawing_->StrokeRect(rect);
  }
  void ClearRect(const CGRect& rect) override {
    Record("ClearRect", {rect.X, rect.Y, rect.Width, rect.Height});
    drawing_->ClearRect(rect);
  }
  void DrawPicture(const Ref<CGImage>& image, const CGRect& rect) override {
    Record("DrawPicture", {rect.X, rect.Y, rect.Width, rect.Height, static_cast<double>(image->Width()),
                           static_cast<double>(image->Height())});
    drawing_->DrawPicture(image, rect);
  }
  void SelectFont(const std::string& name, double size, int32_t encoding) override {
    Record("SelectFont", {size, static_cast<double>(encoding)}, name);
    drawing_->SelectFont(name, size, encoding);
  }
  void ShowTextAtPoint(const std::string& text, double x, double y) override {
    Record("ShowTextAtPoint", {x, y}, text);
    drawing_->ShowTextAtPoint(text, x, y);
  }
  void SetLineWidth(double width) override {
    Record("SetLineWidth", {width});
    drawing_->SetLineWidth(width);
  }
  void SetRGBFillColor(double red, double green, double blue, double alpha) override {
    Record("SetRGBFillColor", {red, green, blue, alpha});
    drawing_->SetRGBFillColor(red, green, blue, alpha);
  }
  void SetRGBStrokeColor(double red, double green, double blue, double alpha) override {
    Record("SetRGBStrokeColor", {red, green, blue, alpha});
    drawing_->SetRGBStrokeColor(red, green, blue, alpha);
  }
  void Flush() override {
    Record("Flush", {});
    drawing_->Flush();
  }

 private:
  void Record(const char* name, std::vector<double> args, std::string text = {}) {
    calls_->push_back(ContextCall{name, std::move(args), std::move(text)});
  }

  Ref<CGContext> drawing_;
  std::shared_ptr<std::vector<ContextCall>> calls_;
};

}  // namespace

Ref<CGContext> ContextCallRecorder::HandOut(const Ref<CGContext>& drawing) {
  return New<RecordingContext>(drawing, calls_);
}

ShownFrame::ShownFrame(const OverlayWindow& window) {
  // The window paints what it shows.
  if (QWidget* widget = window.Widget()) image_ = widget->grab().toImage();
}

uint32_t ShownFrame::Pixel(int32_t x, int32_t y) const {
  const QPoint pixel = QPointF(x, y).toPoint() * image_.devicePixelRatio();
  if (!image_.valid(pixel)) return 0;
  return image_.pixelColor(pixel).rgba();
}

}  // namespace platform::test
