#include "platform/widgets/overlay_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/core/dispatch.h"
#include "platform/core/font.h"
#include "platform/core/service.h"
#include "platform/widgets/windowsystem.h"

namespace platform {

CGRect CGMakeRect(double x, double y, double width, double height) { return CGRect{x, y, width, height}; }

CGPoint CGMakePoint(double x, double y) { return CGPoint{x, y}; }

// ---------------------------------------------------------------------------
// Images

CGImage::CGImage(const QImage& image)
    : image_(std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied))) {}
CGImage::~CGImage() = default;
int32_t CGImage::Width() const { return image_->width(); }
int32_t CGImage::Height() const { return image_->height(); }
const QImage& CGImage::Image() const { return *image_; }

Ref<CGImage> CGCreateImage(const Ref<Picture>& picture, const Ref<Picture>& mask) {
  if (mask == picture->Mask(false)) return New<CGImage>(picture->Composed());
  // Another mask than its own: the picture's pixels under that mask alone.
  QImage image = picture->Image().convertToFormat(QImage::Format_ARGB32);
  if (mask) {
    const QImage grey = mask->Image().scaled(image.size()).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
      const uchar* cover = grey.constScanLine(y);
      auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) pixel[x] = (pixel[x] & 0x00FFFFFFu) | (uint32_t(255 - cover[x]) << 24);
    }
  }
  return New<CGImage>(image);
}

// ---------------------------------------------------------------------------
// The drawing context

namespace {

// What of a text drawn from the origin of toImage can reach the image: a
// glyph whose pen lies farther along the baseline than every corner of the
// image, by more than two ems, cannot show.
QString ReachingPart(const QString& text, const QFont& font, const QTransform& toImage, QSize image) {
  const QPointF origin = toImage.map(QPointF(0, 0));
  const double along = QLineF(origin, toImage.map(QPointF(1, 0))).length();  // pixels per unit of advance
  if (along == 0) return {};
  double reach = 0;
  for (const QPointF corner : {QPointF(0, 0), QPointF(image.width(), 0), QPointF(0, image.height()),
                               QPointF(image.width(), image.height())})
    reach = std::max(reach, QLineF(origin, corner).length());
  // A glyph's ink lies within two ems of its pen, which the transform
  // stretches at most by its largest scale: no more than the root of the sum
  // of the squares of its four factors.
  const double stretch = std::hypot(toImage.m11(), toImage.m12(), std::hypot(toImage.m21(), toImage.m22()));
  return TextReaching(text, font, (reach + 2 * QFontInfo(font).pixelSize() * stretch) / along);
}

QColor ClampedColor(double red, double green, double blue, double alpha) {
  const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return QColor::fromRgbF(static_cast<float>(unit(red)), static_cast<float>(unit(green)),
                          static_cast<float>(unit(blue)), static_cast<float>(unit(alpha)));
}

// Draws into an image of its own; a flush hands that image to whoever shows it.
class ImageContext final : public CGContext {
 public:
  ImageContext(int32_t width, int32_t height, double scale);

  void SaveGState() override;
  void RestoreGState() override;
  void TranslateCTM(double tx, double ty) override;
  void ScaleCTM(double sx, double sy) override;
  void BeginPath() override;
  void MoveToPoint(double x, double y) override;
  void AddLineToPoint(double x, double y) override;
  void AddQuadCurveToPoint(double cpx, double cpy, double x, double y) override;
  void AddArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) override;
  void ClosePath() override;
  void FillPath() override;
  void StrokePath() override;
  void FillRect(const CGRect& rect) override;
  void StrokeRect(const CGRect& rect) override;
  void ClearRect(const CGRect& rect) override;
  void DrawPicture(const Ref<CGImage>& picture, const CGRect& rect) override;
  void SelectFont(const std::string& name, double size, int32_t encoding) override;
  void ShowTextAtPoint(const std::string& text, double x, double y) override;
  void SetLineWidth(double width) override;
  void SetRGBFillColor(double red, double green, double blue, double alpha) override;
  void SetRGBStrokeColor(double red, double green, double blue, double alpha) override;
  void Flush() override;

  // The backing image, top row first, in pixels.
  const QImage& Image() const { return image_; }
  // Where a flush shows the image; none once the window has let go.
  std::function<void(const QImage&)> shows;

 private:
  struct State {
    QTransform ctm;  // context coordinates to image pixels
    QColor fill = Qt::black;
    QColor stroke = Qt::black;
    double lineWidth = 1;
    QFont font;
  };

  QImage image_;
  State state_;
  std::vector<State> saved_;
  // The current path is kept in image pixels: a point is placed with the
  // transform in force when it is added, as Quartz does.
  QPainterPath path_;
  bool hasCurrentPoint_ = false;

  void Begin(QPainter& painter) {
    painter.begin(&image_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  }

  QPen Pen() const {
    QPen pen(state_.stroke, std::max(0.0, state_.lineWidth), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(5);  // Quartz's limit of 10, measured as Qt measures it
    return pen;
  }

  void ResetPath() {
    path_ = QPainterPath();
    hasCurrentPoint_ = false;
  }

  // Continues the path with a segment built elsewhere: joined by a line when
  // the path has a current point, as a new subpath otherwise.
  void Append(const QPainterPath& segment) {
    for (int i = 0; i < segment.elementCount(); ++i) {
      const QPainterPath::Element e = segment.elementAt(i);
      if (e.isMoveTo()) {
        if (hasCurrentPoint_)
          path_.lineTo(e);
        else
          path_.moveTo(e);
      } else if (e.isLineTo()) {
        path_.lineTo(e);
      } else if (e.isCurveTo()) {
        path_.cubicTo(e, segment.elementAt(i + 1), segment.elementAt(i + 2));
        i += 2;
      }
      hasCurrentPoint_ = true;
    }
  }
};

ImageContext::ImageContext(int32_t width, int32_t height, double scale)
    : image_(QSize(width, height) * scale, QImage::Format_ARGB32_Premultiplied) {
  // Drawn in points, kept in the screen's own pixels: sharp and whole at
  // any scale.
  image_.setDevicePixelRatio(scale);
  image_.fill(Qt::transparent);
  // Origin at the bottom left, y upward.
  state_.ctm = QTransform(1, 0, 0, -1, 0, height);
}

void ImageContext::SaveGState() {
  saved_.push_back(state_);
}

void ImageContext::RestoreGState() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

void ImageContext::TranslateCTM(double tx, double ty) {
  state_.ctm = QTransform::fromTranslate(tx, ty) * state_.ctm;
}

void ImageContext::ScaleCTM(double sx, double sy) {
  state_.ctm = QTransform::fromScale(sx, sy) * state_.ctm;
}

void ImageContext::BeginPath() {
  ResetPath();
}

void ImageContext::MoveToPoint(double x, double y) {
  path_.moveTo(state_.ctm.map(QPointF(x, y)));
  hasCurrentPoint_ = true;
}

void ImageContext::AddLineToPoint(double x, double y) {
  if (!hasCurrentPoint_) return;  // Quartz ignores a line from nowhere
  path_.lineTo(state_.ctm.map(QPointF(x, y)));
}

void ImageContext::AddQuadCurveToPoint(double cpx, double cpy, double x, double y) {
  if (!hasCurrentPoint_) return;
  const QTransform& m = state_.ctm;
  path_.quadTo(m.map(QPointF(cpx, cpy)), m.map(QPointF(x, y)));
}

void ImageContext::AddArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) {
  constexpr double kTurn = 2 * std::numbers::pi;
  double sweep = endAngle - startAngle;
  if (!clockwise && sweep < 0) sweep = std::fmod(sweep, kTurn) + kTurn;
  if (clockwise && sweep > 0) sweep = std::fmod(sweep, kTurn) - kTurn;
  sweep = std::clamp(sweep, -kTurn, kTurn);  // at most one full turn

  // Built in context coordinates (y upward): Qt's angles run the other way.
  const auto degrees = [](double radians) { return radians * 180.0 / std::numbers::pi; };
  QPainterPath arc;
  arc.moveTo(x + radius * std::cos(startAngle), y + radius * std::sin(startAngle));
  arc.arcTo(QRectF(x - radius, y - radius, 2 * radius, 2 * radius), -degrees(startAngle), -degrees(sweep));
  Append(state_.ctm.map(arc));
}

void ImageContext::ClosePath() {
  if (hasCurrentPoint_) path_.closeSubpath();
}

void ImageContext::FillPath() {
  QPainter painter;
  Begin(painter);
  QPainterPath filled = path_;
  filled.setFillRule(Qt::WindingFill);
  painter.fillPath(filled, state_.fill);
  painter.end();
  ResetPath();
}

void ImageContext::StrokePath() {
  // The line width is in context units: stroke under the current transform.
  bool invertible = false;
  const QTransform toContext = state_.ctm.inverted(&invertible);
  if (invertible) {
    QPainter painter;
    Begin(painter);
    painter.setTransform(state_.ctm);
    painter.strokePath(toContext.map(path_), Pen());
  }
  ResetPath();
}

void ImageContext::FillRect(const CGRect& rect) {
  QPainter painter;
  Begin(painter);
  painter.setTransform(state_.ctm);
  painter.fillRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), state_.fill);
}

void ImageContext::StrokeRect(const CGRect& rect) {
  QPainter painter;
  Begin(painter);
  painter.setTransform(state_.ctm);
  QPainterPath outline;
  outline.addRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
  painter.strokePath(outline, Pen());
}

void ImageContext::ClearRect(const CGRect& rect) {
  QPainter painter;
  Begin(painter);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setTransform(state_.ctm);
  painter.fillRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), Qt::transparent);
}

void ImageContext::DrawPicture(const Ref<CGImage>& picture, const CGRect& rect) {
  const QImage& source = picture->Image();
  QPainter painter;
  Begin(painter);
  // Upright: the image's top row goes to the rectangle's upper edge.
  painter.setTransform(QTransform(1, 0, 0, -1, rect.X, rect.Y + rect.Height) * state_.ctm);
  painter.drawImage(QRectF(0, 0, rect.Width, rect.Height), source);
}

void ImageContext::SelectFont(const std::string& name, double size, int32_t /*encoding*/) {
  state_.font = FontFor(name, size);
}

void ImageContext::ShowTextAtPoint(const std::string& text, double x, double y) {
  QPainter painter;
  Begin(painter);
  // Text runs downward in Qt: flip it back so it reads upright.
  const QTransform toImage = QTransform(1, 0, 0, -1, x, y) * state_.ctm;
  painter.setTransform(toImage);
  painter.setFont(state_.font);
  painter.setPen(state_.fill);
  const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  painter.drawText(QPointF(0, 0), ReachingPart(whole, state_.font, toImage, image_.size()));
}

void ImageContext::SetLineWidth(double width) {
  state_.lineWidth = width;
}

void ImageContext::SetRGBFillColor(double red, double green, double blue, double alpha) {
  state_.fill = ClampedColor(red, green, blue, alpha);
}

void ImageContext::SetRGBStrokeColor(double red, double green, double blue, double alpha) {
  state_.stroke = ClampedColor(red, green, blue, alpha);
}

void ImageContext::Flush() {
  if (shows) shows(image_);
}

class AsDrawn final : public DrawingContexts {
 public:
  Ref<CGContext> HandOut(const Ref<CGContext>& drawing) override { return drawing; }
};

}  // namespace

DrawingContexts& DrawingContexts::Own() {
  static AsDrawn own;
  return own;
}

// ---------------------------------------------------------------------------
// The window

namespace {

int32_t ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return OverlayWindow::LeftButton;
    case Qt::RightButton: return OverlayWindow::RightButton;
    case Qt::MiddleButton: return OverlayWindow::MiddleButton;
    default: return 0;
  }
}

int32_t ModifierBits(Qt::KeyboardModifiers modifiers) {
  int32_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= OverlayWindow::ShiftKey;
  if (modifiers & Qt::ControlModifier) bits |= OverlayWindow::ControlKey;
  if (modifiers & Qt::AltModifier) bits |= OverlayWindow::OptionKey;
  if (modifiers & Qt::MetaModifier) bits |= OverlayWindow::CommandKey;
  return bits;
}

class OverlayWidget;

}  // namespace

// Lets the widget raise the window's protected events.
struct OverlayEvents {
  static bool Installed(const OverlayWindow& w);
  static bool Down(OverlayWindow& w, QPointF p, int32_t button, int32_t mods, int32_t clicks) {
    return w.Event_MouseDown(p.x(), p.y(), button, mods, clicks);
  }
  static void Dragged(OverlayWindow& w, QPointF p, int32_t button, QPointF delta, int32_t mods) {
    w.Event_MouseDragged(p.x(), p.y(), button, delta.x(), delta.y(), mods);
  }
  static void Moved(OverlayWindow& w, QPointF p, int32_t mods, QPointF delta) {
    w.Event_MouseMoved(p.x(), p.y(), mods, delta.x(), delta.y());
  }
  static void Up(OverlayWindow& w, QPointF p, int32_t button, int32_t mods, int32_t clicks) {
    w.Event_MouseUp(p.x(), p.y(), button, mods, clicks);
  }
};

namespace {

class OverlayWidget : public QWidget {
 public:
  OverlayWindow* owner;
  QImage frame;  // what the window shows
  int eventDepth = 0;

  explicit OverlayWidget(OverlayWindow* w) : owner(w) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                   Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (frame.isNull())
      painter.fillRect(rect(), Qt::transparent);
    else
      painter.drawImage(0, 0, frame);
  }

  void mousePressEvent(QMouseEvent* e) override { Press(e, 1); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e, 2); }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (!Raising()) return;
    const QPointF at = e->globalPosition();
    const QPointF delta = at - last_;
    last_ = at;
    const int32_t mods = ModifierBits(e->modifiers());
    RaiseEvent([&] {
      if (e->buttons() != Qt::NoButton)
        OverlayEvents::Dragged(*owner, at, button_, delta, mods);
      else
        OverlayEvents::Moved(*owner, at, mods, delta);
    });
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!Raising()) return;
    const QPointF at = e->globalPosition();
    last_ = at;
    const int32_t button = ButtonNumber(e->button()), mods = ModifierBits(e->modifiers());
    RaiseEvent([&] { OverlayEvents::Up(*owner, at, button, mods, clicks_); });
  }

 private:
  QPointF last_;
  int32_t button_ = 0;
  int32_t clicks_ = 1;

  bool Raising() const { return owner && OverlayEvents::Installed(*owner); }

  void Press(QMouseEvent* e, int32_t clicks) {
    if (!Raising()) return;
    const QPointF at = e->globalPosition();
    last_ = at;
    button_ = ButtonNumber(e->button());
    clicks_ = clicks;
    const int32_t mods = ModifierBits(e->modifiers());
    bool taken = false;
    RaiseEvent([&] { taken = OverlayEvents::Down(*owner, at, button_, mods, clicks); });
    e->setAccepted(taken);
  }

  // A handler may release the window, and with it this widget: the window
  // then leaves the widget's deletion until the event is over.
  template <class F>
  void RaiseEvent(F&& raise) {
    ++eventDepth;
    Dispatch("overlay mouse event", std::forward<F>(raise));
    --eventDepth;
  }
};

}  // namespace

struct OverlayWindow::Impl {
  OverlayWidget* widget = nullptr;
  int32_t left = 0, top = 0, width = 0, height = 0;
  Ref<ImageContext> drawing;  // draws into the window's image
  Ref<CGContext> context;     // what the window hands out: drawing, or one in front of it
  double scale = 1;   // pixels of the screen per point
  QImage shown;       // the context's image as last flushed
  QImage background;  // the screen beneath, where no compositor blends for us
  bool translucent = true;
  bool handlerInstalled = false;
  bool ignoreClicks = false;
  Ref<Window> parent;

  QSize Pixels() const { return QSize(width, height) * scale; }

  void Attach() {
    drawing = New<ImageContext>(width, height, scale);
    drawing->shows = [this](const QImage& image) {
      shown = image;
      ComposeFrame();
    };
    context = Service<DrawingContexts>::Get().HandOut(drawing);
    shown = QImage(Pixels(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(scale);
    shown.fill(Qt::transparent);
  }

  void ApplyIgnoreClicks() {
    widget->setWindowFlag(Qt::WindowTransparentForInput, ignoreClicks);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, ignoreClicks);
  }

  void Detach() {
    if (drawing) drawing->shows = nullptr;
  }

  void ComposeFrame() {
    if (background.isNull()) {
      widget->frame = shown;
    } else {
      QImage frame = background.copy(QRect(QPoint(0, 0), Pixels()));
      frame.setDevicePixelRatio(scale);
      QPainter painter(&frame);
      painter.drawImage(0, 0, shown);
      painter.end();
      widget->frame = frame;
    }
    widget->update();
  }

  // The picture of the screen shows the windows beneath as they are on the
  // screen. A window of ours just uncovered (by the previous overlay, closed
  // a moment ago) still shows what covered it until it repaints: it repaints
  // now, before the picture is taken, and the X server draws in order.
  void RepaintOursBeneath() {
    const QRect area(left, top, width, height);
    for (QWidget* beneath : QApplication::topLevelWidgets()) {
      if (beneath == widget || !beneath->isVisible()) continue;
      const QRect uncovered = area & beneath->geometry();
      if (!uncovered.isEmpty()) beneath->repaint(uncovered.translated(-beneath->geometry().topLeft()));
    }
  }

  void TakeBackground() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    background = screen->grabWindow(0, left - area.x(), top - area.y(), width, height)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (background.size() != Pixels()) background = background.scaled(Pixels());
    background.setDevicePixelRatio(scale);
  }

  // An overlay ends at the screens' right and bottom edges, whatever size it
  // is asked for: nothing beyond them could be seen, X counts a window's size
  // in 16 bits, and the window's pixels are held in memory, also where the
  // screen beneath is grabbed. At least one pixel is left to an overlay
  // placed beyond the edges.
  void FitToScreens() {
    constexpr int64_t kLargestWindow = 32767;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screens = screen ? screen->virtualGeometry() : QRect();
    const auto fit = [=](int32_t size, int32_t from, int64_t edge) {
      return static_cast<int32_t>(std::clamp<int64_t>(size, 1, std::clamp<int64_t>(edge - from, 1, kLargestWindow)));
    };
    width = fit(width, left, int64_t{screens.x()} + screens.width());
    height = fit(height, top, int64_t{screens.y()} + screens.height());
  }

  void Resize() {
    if (!widget) return;
    FitToScreens();
    widget->resize(width, height);
    if (drawing && drawing->Image().size() == Pixels()) return;
    Detach();
    Attach();
    if (!background.isNull()) background = background.copy(QRect(QPoint(0, 0), Pixels()));
    ComposeFrame();
  }
};

bool OverlayEvents::Installed(const OverlayWindow& w) { return w.impl_->handlerInstalled; }

OverlayWindow::OverlayWindow() : impl_(std::make_unique<Impl>()) {}

OverlayWindow::~OverlayWindow() {
  impl_->Detach();
  if (OverlayWidget* widget = impl_->widget) {
    widget->owner = nullptr;
    widget->hide();
    if (widget->eventDepth > 0)
      widget->deleteLater();
    else
      delete widget;
  }
}

int32_t OverlayWindow::Create(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (impl_->widget || !qobject_cast<QApplication*>(QCoreApplication::instance()) || width <= 0 || height <= 0)
    return 1;
  impl_->left = left;
  impl_->top = top;
  impl_->width = width;
  impl_->height = height;
  impl_->FitToScreens();
  impl_->widget = new OverlayWidget(this);
  impl_->ApplyIgnoreClicks();
  // X without a compositor shows no alpha: there the overlay paints the
  // screen beneath itself instead.
  impl_->translucent = detail::CompositorRunning();
  impl_->widget->setAttribute(Qt::WA_TranslucentBackground, impl_->translucent);
  impl_->widget->setGeometry(left, top, impl_->width, impl_->height);
  impl_->scale = impl_->widget->devicePixelRatioF();
  impl_->Attach();
  impl_->ComposeFrame();
  return 0;
}

void OverlayWindow::InstallEventHandler() { impl_->handlerInstalled = true; }

void OverlayWindow::AttachToWindow(const Ref<Window>& parent, bool) { impl_->parent = parent; }

Ref<Window> OverlayWindow::Parent() const { return impl_->parent; }

void OverlayWindow::Show() {
  if (!impl_->widget || impl_->widget->isVisible()) return;
  if (!impl_->translucent) {
    impl_->RepaintOursBeneath();
    impl_->TakeBackground();
    impl_->ComposeFrame();
  }
  impl_->widget->show();
}

void OverlayWindow::Close() {
  if (impl_->widget) impl_->widget->hide();
}

bool OverlayWindow::Visible() const { return impl_->widget && impl_->widget->isVisible(); }

void OverlayWindow::IgnoreClicks(bool ignore) {
  if (impl_->ignoreClicks == ignore) return;
  impl_->ignoreClicks = ignore;
  QWidget* widget = impl_->widget;
  if (!widget) return;
  const bool visible = widget->isVisible();
  impl_->ApplyIgnoreClicks();
  if (visible) widget->show();  // changing a window's flags hides it
}

bool OverlayWindow::IgnoreClicks() const { return impl_->ignoreClicks; }

int32_t OverlayWindow::Left() const { return impl_->left; }
int32_t OverlayWindow::Top() const { return impl_->top; }
int32_t OverlayWindow::Width() const { return impl_->width; }
int32_t OverlayWindow::Height() const { return impl_->height; }

void OverlayWindow::Left(int32_t value) {
  impl_->left = value;
  if (impl_->widget) impl_->widget->move(impl_->left, impl_->top);
}

void OverlayWindow::Top(int32_t value) {
  impl_->top = value;
  if (impl_->widget) impl_->widget->move(impl_->left, impl_->top);
}

void OverlayWindow::Width(int32_t value) {
  if (impl_->widget && value <= 0) return;
  impl_->width = value;
  impl_->Resize();
}

void OverlayWindow::Height(int32_t value) {
  if (impl_->widget && value <= 0) return;
  impl_->height = value;
  impl_->Resize();
}

Ref<CGContext> OverlayWindow::Context() const { return impl_->context; }

QWidget* OverlayWindow::Widget() const { return impl_->widget; }

bool OverlayWindow::Event_MouseDown(double, double, int32_t, int32_t, int32_t) { return false; }
bool OverlayWindow::Event_MouseDragged(double, double, int32_t, double, double, int32_t) { return false; }
bool OverlayWindow::Event_MouseMoved(double, double, int32_t, double, double) { return false; }
bool OverlayWindow::Event_MouseUp(double, double, int32_t, int32_t, int32_t) { return false; }

}  // namespace platform
