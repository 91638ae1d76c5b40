#include "platform/overlay.h"

#include <xcb/xcb.h>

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
#include <cstdlib>
#include <numbers>

#include "platform/dispatch.h"
#include "platform/font.h"
#include "platform/x11.h"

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
// Recording

namespace {

std::vector<test::ContextCall>* g_log = nullptr;

void Record(const char* name, std::vector<double> args, std::string text = {}) {
  if (g_log) g_log->push_back(test::ContextCall{name, std::move(args), std::move(text)});
}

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

}  // namespace

// ---------------------------------------------------------------------------
// The drawing context

struct CGContext::Impl {
  struct State {
    QTransform ctm;  // context coordinates to image pixels
    QColor fill = Qt::black;
    QColor stroke = Qt::black;
    double lineWidth = 1;
    QFont font;
  };

  QImage image;
  State state;
  std::vector<State> saved;
  // The current path is kept in image pixels: a point is placed with the
  // transform in force when it is added, as Quartz does.
  QPainterPath path;
  bool hasCurrentPoint = false;
  OverlayWindow* window = nullptr;  // where Flush shows the image; none once detached

  Impl(int32_t width, int32_t height, double scale)
      : image(QSize(width, height) * scale, QImage::Format_ARGB32_Premultiplied) {
    // Drawn in points, kept in the screen's own pixels: sharp and whole at
    // any scale.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // Origin at the bottom left, y upward.
    state.ctm = QTransform(1, 0, 0, -1, 0, height);
  }

  void Begin(QPainter& painter) {
    painter.begin(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  }

  QPen Pen() const {
    QPen pen(state.stroke, std::max(0.0, state.lineWidth), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(5);  // Quartz's limit of 10, measured as Qt measures it
    return pen;
  }

  void ResetPath() {
    path = QPainterPath();
    hasCurrentPoint = false;
  }

  // Continues the path with a segment built elsewhere: joined by a line when
  // the path has a current point, as a new subpath otherwise.
  void Append(const QPainterPath& segment) {
    for (int i = 0; i < segment.elementCount(); ++i) {
      const QPainterPath::Element e = segment.elementAt(i);
      if (e.isMoveTo()) {
        if (hasCurrentPoint)
          path.lineTo(e);
        else
          path.moveTo(e);
      } else if (e.isLineTo()) {
        path.lineTo(e);
      } else if (e.isCurveTo()) {
        path.cubicTo(e, segment.elementAt(i + 1), segment.elementAt(i + 2));
        i += 2;
      }
      hasCurrentPoint = true;
    }
  }
};

CGContext::CGContext(int32_t width, int32_t height, double scale)
    : impl_(std::make_unique<Impl>(width, height, scale)) {}
CGContext::~CGContext() = default;

QImage& CGContext::Image() { return impl_->image; }

void CGContext::SaveGState() {
  Record("SaveGState", {});
  impl_->saved.push_back(impl_->state);
}

void CGContext::RestoreGState() {
  Record("RestoreGState", {});
  if (impl_->saved.empty()) return;
  impl_->state = impl_->saved.back();
  impl_->saved.pop_back();
}

void CGContext::TranslateCTM(double tx, double ty) {
  Record("TranslateCTM", {tx, ty});
  impl_->state.ctm = QTransform::fromTranslate(tx, ty) * impl_->state.ctm;
}

void CGContext::ScaleCTM(double sx, double sy) {
  Record("ScaleCTM", {sx, sy});
  impl_->state.ctm = QTransform::fromScale(sx, sy) * impl_->state.ctm;
}

void CGContext::BeginPath() {
  Record("BeginPath", {});
  impl_->ResetPath();
}

void CGContext::MoveToPoint(double x, double y) {
  Record("MoveToPoint", {x, y});
  impl_->path.moveTo(impl_->state.ctm.map(QPointF(x, y)));
  impl_->hasCurrentPoint = true;
}

void CGContext::AddLineToPoint(double x, double y) {
  Record("AddLineToPoint", {x, y});
  if (!impl_->hasCurrentPoint) return;  // Quartz ignores a line from nowhere
  impl_->path.lineTo(impl_->state.ctm.map(QPointF(x, y)));
}

void CGContext::AddQuadCurveToPoint(double cpx, double cpy, double x, double y) {
  Record("AddQuadCurveToPoint", {cpx, cpy, x, y});
  if (!impl_->hasCurrentPoint) return;
  const QTransform& m = impl_->state.ctm;
  impl_->path.quadTo(m.map(QPointF(cpx, cpy)), m.map(QPointF(x, y)));
}

void CGContext::AddArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) {
  Record("AddArc", {x, y, radius, startAngle, endAngle, clockwise ? 1.0 : 0.0});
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
  impl_->Append(impl_->state.ctm.map(arc));
}

void CGContext::ClosePath() {
  Record("ClosePath", {});
  if (impl_->hasCurrentPoint) impl_->path.closeSubpath();
}

void CGContext::FillPath() {
  Record("FillPath", {});
  QPainter painter;
  impl_->Begin(painter);
  QPainterPath path = impl_->path;
  path.setFillRule(Qt::WindingFill);
  painter.fillPath(path, impl_->state.fill);
  painter.end();
  impl_->ResetPath();
}

void CGContext::StrokePath() {
  Record("StrokePath", {});
  // The line width is in context units: stroke under the current transform.
  bool invertible = false;
  const QTransform toContext = impl_->state.ctm.inverted(&invertible);
  if (invertible) {
    QPainter painter;
    impl_->Begin(painter);
    painter.setTransform(impl_->state.ctm);
    painter.strokePath(toContext.map(impl_->path), impl_->Pen());
  }
  impl_->ResetPath();
}

void CGContext::FillRect(const CGRect& rect) {
  Record("FillRect", {rect.X, rect.Y, rect.Width, rect.Height});
  QPainter painter;
  impl_->Begin(painter);
  painter.setTransform(impl_->state.ctm);
  painter.fillRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), impl_->state.fill);
}

void CGContext::StrokeRect(const CGRect& rect) {
  Record("StrokeRect", {rect.X, rect.Y, rect.Width, rect.Height});
  QPainter painter;
  impl_->Begin(painter);
  painter.setTransform(impl_->state.ctm);
  QPainterPath outline;
  outline.addRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
  painter.strokePath(outline, impl_->Pen());
}

void CGContext::ClearRect(const CGRect& rect) {
  Record("ClearRect", {rect.X, rect.Y, rect.Width, rect.Height});
  QPainter painter;
  impl_->Begin(painter);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setTransform(impl_->state.ctm);
  painter.fillRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), Qt::transparent);
}

void CGContext::DrawPicture(const Ref<CGImage>& image, const CGRect& rect) {
  const QImage& source = image->Image();
  Record("DrawPicture", {rect.X, rect.Y, rect.Width, rect.Height, static_cast<double>(source.width()),
                         static_cast<double>(source.height())});
  QPainter painter;
  impl_->Begin(painter);
  // Upright: the image's top row goes to the rectangle's upper edge.
  painter.setTransform(QTransform(1, 0, 0, -1, rect.X, rect.Y + rect.Height) * impl_->state.ctm);
  painter.drawImage(QRectF(0, 0, rect.Width, rect.Height), source);
}

void CGContext::SelectFont(const std::string& name, double size, int32_t encoding) {
  Record("SelectFont", {size, static_cast<double>(encoding)}, name);
  impl_->state.font = FontFor(name, size);
}

void CGContext::ShowTextAtPoint(const std::string& text, double x, double y) {
  Record("ShowTextAtPoint", {x, y}, text);
  QPainter painter;
  impl_->Begin(painter);
  // Text runs downward in Qt: flip it back so it reads upright.
  const QTransform toImage = QTransform(1, 0, 0, -1, x, y) * impl_->state.ctm;
  painter.setTransform(toImage);
  painter.setFont(impl_->state.font);
  painter.setPen(impl_->state.fill);
  const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  painter.drawText(QPointF(0, 0), ReachingPart(whole, impl_->state.font, toImage, impl_->image.size()));
}

void CGContext::SetLineWidth(double width) {
  Record("SetLineWidth", {width});
  impl_->state.lineWidth = width;
}

void CGContext::SetRGBFillColor(double red, double green, double blue, double alpha) {
  Record("SetRGBFillColor", {red, green, blue, alpha});
  impl_->state.fill = ClampedColor(red, green, blue, alpha);
}

void CGContext::SetRGBStrokeColor(double red, double green, double blue, double alpha) {
  Record("SetRGBStrokeColor", {red, green, blue, alpha});
  impl_->state.stroke = ClampedColor(red, green, blue, alpha);
}

// ---------------------------------------------------------------------------
// The window

namespace {

// A compositor owns the selection _NET_WM_CM_S0 while it runs.
bool CompositorRunning(xcb_connection_t* connection) {
  const xcb_atom_t selection = x11::Atom(connection, "_NET_WM_CM_S0");
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (!owner) return false;
  const bool owned = owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  return owned;
}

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
  static const QImage* Frame(const OverlayWindow& w);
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
  Ref<CGContext> context;
  double scale = 1;   // pixels of the screen per point
  QImage shown;       // the context's image as last flushed
  QImage background;  // the screen beneath, where no compositor blends for us
  bool translucent = true;
  bool handlerInstalled = false;
  bool ignoreClicks = false;
  Ref<Window> parent;

  QSize Pixels() const { return QSize(width, height) * scale; }

  void Attach(OverlayWindow* self) {
    context = New<CGContext>(width, height, scale);
    context->impl_->window = self;
    shown = QImage(Pixels(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(scale);
    shown.fill(Qt::transparent);
  }

  void ApplyIgnoreClicks() {
    widget->setWindowFlag(Qt::WindowTransparentForInput, ignoreClicks);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, ignoreClicks);
  }

  void Detach() {
    if (context) context->impl_->window = nullptr;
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

  void Resize(OverlayWindow* self) {
    if (!widget) return;
    FitToScreens();
    widget->resize(width, height);
    if (context && context->Image().size() == Pixels()) return;
    Detach();
    Attach(self);
    if (!background.isNull()) background = background.copy(QRect(QPoint(0, 0), Pixels()));
    ComposeFrame();
  }
};

bool OverlayEvents::Installed(const OverlayWindow& w) { return w.impl_->handlerInstalled; }

const QImage* OverlayEvents::Frame(const OverlayWindow& w) {
  return w.impl_->widget ? &w.impl_->widget->frame : nullptr;
}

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
  xcb_connection_t* connection = x11::Connection();
  impl_->translucent = !connection || CompositorRunning(connection);
  impl_->widget->setAttribute(Qt::WA_TranslucentBackground, impl_->translucent);
  impl_->widget->setGeometry(left, top, impl_->width, impl_->height);
  impl_->scale = impl_->widget->devicePixelRatioF();
  impl_->Attach(this);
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
  impl_->Resize(this);
}

void OverlayWindow::Height(int32_t value) {
  if (impl_->widget && value <= 0) return;
  impl_->height = value;
  impl_->Resize(this);
}

Ref<CGContext> OverlayWindow::Context() const { return impl_->context; }

bool OverlayWindow::Event_MouseDown(double, double, int32_t, int32_t, int32_t) { return false; }
bool OverlayWindow::Event_MouseDragged(double, double, int32_t, double, double, int32_t) { return false; }
bool OverlayWindow::Event_MouseMoved(double, double, int32_t, double, double) { return false; }
bool OverlayWindow::Event_MouseUp(double, double, int32_t, int32_t, int32_t) { return false; }

void CGContext::Flush() {
  Record("Flush", {});
  if (OverlayWindow* window = impl_->window) {
    window->impl_->shown = impl_->image;
    window->impl_->ComposeFrame();
  }
}

namespace test {

void RecordContextCalls(std::vector<ContextCall>* log) { g_log = log; }

uint32_t ShownPixel(const OverlayWindow& window, int32_t x, int32_t y) {
  const QImage* frame = OverlayEvents::Frame(window);
  if (!frame) return 0;
  const QPoint pixel = QPointF(x, y).toPoint() * frame->devicePixelRatio();
  if (!frame->valid(pixel)) return 0;
  return frame->pixelColor(pixel).rgba();
}

}  // namespace test

}  // namespace platform
