#include "platform/widgets/transition.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/core/thread.h"
#include "platform/widgets/window.h"

namespace platform {

namespace {

constexpr int kFrameMs = 16;
// The viewer's distance from the window, in window sizes: far enough for a
// gentle perspective.
constexpr double kViewDistance = 2.5;

struct Point3 {
  double x, y, z;  // z grows away from the viewer
};

// Where the window's four corners (top-left, top-right, bottom-right,
// bottom-left) are at progress t (0 to 1) of the animation.
std::array<Point3, 4> Corners(int32_t type, int32_t direction, double w, double h, double t) {
  std::array<Point3, 4> corners{{{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}}};
  const double angle = t * std::numbers::pi / 2;
  const double c = std::cos(angle), s = std::sin(angle);
  for (Point3& p : corners) {
    const Point3 flat = p;
    if (type == WindowTransition::kFlip) {
      // Folds over the edge the direction names.
      switch (direction) {
        case WindowTransition::kUp: p = {flat.x, flat.y * c, flat.y * s}; break;
        case WindowTransition::kLeft: p = {flat.x * c, flat.y, flat.x * s}; break;
        case WindowTransition::kRight: p = {w - (w - flat.x) * c, flat.y, (w - flat.x) * s}; break;
        default: p = {flat.x, h - (h - flat.y) * c, (h - flat.y) * s}; break;
      }
    } else if (type == WindowTransition::kCube) {
      // Turns about the axis of a cube whose front face is the window.
      const bool vertical = direction == WindowTransition::kUp || direction == WindowTransition::kDown;
      const double toward = direction == WindowTransition::kLeft || direction == WindowTransition::kUp ? 1 : -1;
      const double depth = (vertical ? h : w) / 2;
      const double across = vertical ? flat.y - h / 2 : flat.x - w / 2;
      const double turned = across * c - depth * s * toward;
      const double z = depth * (1 - c) - across * s * toward;
      if (vertical) {
        p = {flat.x, h / 2 + turned, z};
      } else {
        p = {w / 2 + turned, flat.y, z};
      }
    } else if (type == WindowTransition::kWarpFade) {
      const double scale = 1.0 - 0.4 * t;
      p = {w / 2 + (flat.x - w / 2) * scale, h / 2 + (flat.y - h / 2) * scale, 0};
    }
  }
  return corners;
}

QPolygonF Project(const std::array<Point3, 4>& corners, double w, double h) {
  const double distance = kViewDistance * std::max(w, h);
  QPolygonF quad;
  for (const Point3& p : corners) {
    const double k = distance / (distance + p.z);
    quad << QPointF(w / 2 + (p.x - w / 2) * k, h / 2 + (p.y - h / 2) * k);
  }
  return quad;
}

// Lies over the whole window while the animation plays and draws the
// window's picture as it moves.
class Cover : public QWidget {
 public:
  Cover(QWidget* window, QPixmap picture) : QWidget(window), picture_(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(window->rect());
  }

  void SetFrame(const QPolygonF& quad, double opacity) {
    quad_ = quad;
    opacity_ = opacity;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QTransform transform;
    QPolygonF flat;  // QPolygonF(QRectF) would close the polygon with a fifth point
    flat << QPointF(0, 0) << QPointF(width(), 0) << QPointF(width(), height()) << QPointF(0, height());
    if (quad_.size() != 4 || !QTransform::quadToQuad(flat, quad_, transform)) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.setTransform(transform);
    painter.drawPixmap(0, 0, picture_);
  }

 private:
  QPixmap picture_;
  QPolygonF quad_;
  double opacity_ = 1.0;
};

}  // namespace

struct WindowTransition::Impl {
  QPointer<QWidget> window;
  int32_t type = kNone;
  int32_t direction = kDown;
  QPointer<Cover> cover;
  QPointer<QTimer> ticker;
  QRegion ownMask;
  QElapsedTimer clock;
  double seconds = 0;

  void Frame() {
    if (!window || !cover) return;
    const double t = seconds > 0 ? std::clamp(clock.elapsed() / (seconds * 1000.0), 0.0, 1.0) : 1.0;
    const double w = window->width(), h = window->height();
    const QPolygonF quad = Project(Corners(type, direction, w, h, t), w, h);
    cover->SetFrame(quad, type == kWarpFade ? 1.0 - t : 1.0);
    // The window shows only where its picture now is (and was cut to before).
    QRegion outline(quad.toPolygon());
    if (!ownMask.isEmpty()) outline &= ownMask;
    // An empty mask would mean no mask: a point outside the window shows nothing.
    window->setMask(outline.isEmpty() ? QRegion(-1, -1, 1, 1) : outline);
    if (t >= 1.0 && ticker) ticker->stop();
  }
};

Ref<WindowTransition> WindowTransition::Make(Window& window, int32_t type, int32_t direction) {
  QWidget* widget = window.Widget();
  if (!WindowSystemCapable() || !widget || !widget->isVisible()) return nullptr;
  return New<WindowTransition>(window, type, direction);
}

WindowTransition::WindowTransition(Window& window, int32_t type, int32_t direction)
    : impl_(std::make_unique<Impl>()) {
  impl_->window = window.Widget();
  impl_->type = type;
  impl_->direction = direction;
}

WindowTransition::~WindowTransition() { Release(); }

void WindowTransition::Invoke(double seconds) {
  QWidget* window = impl_->window;
  if (!window || impl_->cover) return;
  impl_->ownMask = window->mask();
  impl_->seconds = std::max(seconds, 0.0);
  impl_->cover = new Cover(window, window->grab());
  impl_->cover->raise();
  impl_->cover->show();
  impl_->ticker = new QTimer(impl_->cover);
  QObject::connect(impl_->ticker, &QTimer::timeout, impl_->cover, [impl = impl_.get()] { impl->Frame(); });
  impl_->clock.start();
  impl_->Frame();
  impl_->ticker->start(kFrameMs);
}

void WindowTransition::Wait(double seconds) {
  const int ms = static_cast<int>(seconds * 1000.0);
  if (ms > 0) detail::WaitHoldingInput(ms);
}

void WindowTransition::Release() {
  if (!impl_->cover) return;
  Cover* cover = impl_->cover;
  impl_->cover = nullptr;
  if (impl_->ticker) impl_->ticker->stop();
  // Deferred, so that a window hidden right after its transition does not
  // flash up whole before it goes.
  QTimer::singleShot(0, cover, [cover, window = impl_->window, mask = impl_->ownMask] {
    if (window) {
      if (mask.isEmpty()) {
        window->clearMask();
      } else {
        window->setMask(mask);
      }
    }
    cover->deleteLater();
  });
}

}  // namespace platform
