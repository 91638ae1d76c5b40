#include "platform/widgets/standard_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "platform/core/font.h"
#include "platform/core/graphics.h"
#include "platform/widgets/control_host.h"
#include "platform/widgets/window.h"

namespace platform {

namespace {

QColor ToQColor(Color color) { return QColor::fromRgb(0xFF000000u | color); }

void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, Color color) {
  QPalette palette = widget->palette();
  palette.setColor(role, ToQColor(color));
  widget->setPalette(palette);
}

// Font name and size as set, applied together (the size alone means nothing
// without the face, and the other way round).
struct FontSetting {
  std::string name = "System";
  double size = 0;
  bool bold = false;

  void ApplyTo(QWidget* widget) const {
    if (widget) widget->setFont(FontFor(name, size, bold));
  }
};

class FieldWidget : public QLineEdit, public ControlHost {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (RaiseKeyDown(owner, "TextField.KeyDown", event,
                     [&](const std::string& key) { return Owner<TextField>()->Event_KeyDown(key); })) {
      event->accept();
    } else {
      QLineEdit::keyPressEvent(event);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    bool taken = false;
    RaiseEvent(owner, "TextField.MouseDown", [&] { taken = Owner<TextField>()->Event_MouseDown(at.x(), at.y()); });
    if (taken) {
      event->accept();
    } else {
      QLineEdit::mousePressEvent(event);
    }
  }

  // A field whose window handles its mouse presses shows that window's own
  // contextual menu, not Qt's.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (owner && Owner<TextField>()->MouseDown) {
      event->accept();
    } else {
      QLineEdit::contextMenuEvent(event);
    }
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    RaiseEvent(owner, "TextField.GotFocus", [&] { Owner<TextField>()->Event_GotFocus(); });
  }

  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    RaiseEvent(owner, "TextField.LostFocus", [&] { Owner<TextField>()->Event_LostFocus(); });
  }
};

class CanvasWidget : public QWidget, public ControlHost {
 public:
  Ref<Picture> backdrop;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    if (!backdrop) return;
    QPainter painter(this);
    DrawInBands(painter, 0, 0, backdrop->Composed());
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (pressed_) return;  // a second button during a press belongs to that press
    if (owner) owner->Pressed();
    const QPoint at = event->position().toPoint();
    bool taken = false;
    RaiseEvent(owner, "Canvas.MouseDown", [&] { taken = Owner<Canvas>()->Event_MouseDown(at.x(), at.y()); });
    pressed_ = taken;
    pressButton_ = event->button();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!pressed_) return;
    const QPoint at = event->position().toPoint();
    RaiseEvent(owner, "Canvas.MouseDrag", [&] { Owner<Canvas>()->Event_MouseDrag(at.x(), at.y()); });
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!pressed_ || event->button() != pressButton_) return;
    pressed_ = false;
    const QPoint at = event->position().toPoint();
    RaiseEvent(owner, "Canvas.MouseUp", [&] { Owner<Canvas>()->Event_MouseUp(at.x(), at.y()); });
  }

  // The second click of a double click is a press as well.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    RaiseEvent(owner, "Canvas.DoubleClick", [&] { Owner<Canvas>()->Event_DoubleClick(at.x(), at.y()); });
    mousePressEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (RaiseKeyDown(owner, "Canvas.KeyDown", event,
                     [&](const std::string& key) { return Owner<Canvas>()->Event_KeyDown(key); })) {
      event->accept();
    } else {
      QWidget::keyPressEvent(event);
    }
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    if (event->isAutoRepeat()) return;
    const std::string key = KeyText(event);
    RaiseEvent(owner, "Canvas.KeyUp", [&] { Owner<Canvas>()->Event_KeyUp(key); });
  }

 private:
  bool pressed_ = false;
  Qt::MouseButton pressButton_ = Qt::NoButton;
};

class RoundRectWidget : public QWidget, public ControlHost {
 public:
  int ovalWidth = 0;
  int ovalHeight = 0;
  int borderWidth = 1;
  QColor border = ToQColor(0x000000);
  QColor fill = ToQColor(0xFFFFFF);

  // The frame is drawn again at the next paint.
  void Changed() {
    drawn_ = QImage();
    update();
  }

 protected:
  // Antialiased rounded outlines cost more to draw than to copy: the frame is
  // drawn once for its size and copied on every paint after.
  void paintEvent(QPaintEvent* /*event*/) override {
    const qreal ratio = devicePixelRatioF();
    if (drawn_.isNull() || drawn_.deviceIndependentSize() != QSizeF(size()) || drawn_.devicePixelRatio() != ratio)
      Draw(ratio);
    QPainter painter(this);
    DrawInBands(painter, 0, 0, drawn_);
  }

 private:
  void Draw(qreal ratio) {
    drawn_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(Qt::transparent);
    QPainter painter(&drawn_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    if (borderWidth > 0) {
      painter.setPen(QPen(border, borderWidth));
    } else {
      painter.setPen(Qt::NoPen);
    }
    const qreal inset = borderWidth / 2.0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.drawRoundedRect(area, ovalWidth / 2.0, ovalHeight / 2.0);
  }

  QImage drawn_;
};

class TabWidget : public QTabWidget, public ControlHost {};
class GroupWidget : public QGroupBox, public ControlHost {};
class LabelWidget : public QLabel, public ControlHost {};
class RadioWidget : public QRadioButton, public ControlHost {};

}  // namespace

// TextField

struct TextField::Impl {
  FontSetting font;
};

TextField::TextField() : Control(new FieldWidget), impl_(std::make_unique<Impl>()) {
  auto* field = static_cast<FieldWidget*>(Widget());
  field->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(field, &QLineEdit::textChanged, field, [field] {
    RaiseEvent(field->owner, "TextField.TextChange", [&] { field->Owner<TextField>()->Event_TextChange(); });
  });
  impl_->font.ApplyTo(field);
}

TextField::~TextField() = default;

std::string TextField::Text() const {
  auto* field = static_cast<QLineEdit*>(Widget());
  return field ? field->text().toStdString() : "";
}

void TextField::SetText(const std::string& text) {
  if (auto* field = static_cast<QLineEdit*>(Widget())) field->setText(QString::fromStdString(text));
}

int32_t TextField::LimitText() const {
  auto* field = static_cast<QLineEdit*>(Widget());
  return field && field->maxLength() < 32767 ? field->maxLength() : 0;
}

void TextField::SetLimitText(int32_t characters) {
  if (auto* field = static_cast<QLineEdit*>(Widget())) field->setMaxLength(characters > 0 ? characters : 32767);
}

void TextField::SetTextFont(const std::string& name) {
  impl_->font.name = name;
  impl_->font.ApplyTo(Widget());
}

void TextField::SetTextSize(double size) {
  impl_->font.size = size;
  impl_->font.ApplyTo(Widget());
}

void TextField::SetTextColor(Color color) {
  if (Widget()) SetPaletteColour(Widget(), QPalette::Text, color);
}

void TextField::SetBackColor(Color color) {
  if (Widget()) SetPaletteColour(Widget(), QPalette::Base, color);
}

void TextField::SetHasBorder(bool border) {
  if (auto* field = static_cast<QLineEdit*>(Widget())) field->setFrame(border);
}

void TextField::SetUseFocusRing(bool ring) {
  if (Widget()) Widget()->setAttribute(Qt::WA_MacShowFocusRect, ring);
}

bool TextField::Event_KeyDown(const std::string& key) { return KeyDown ? KeyDown(*this, key) : false; }
bool TextField::Event_MouseDown(int32_t x, int32_t y) { return MouseDown ? MouseDown(*this, x, y) : false; }

void TextField::Event_TextChange() {
  if (TextChange) TextChange(*this);
}

void TextField::Event_GotFocus() {
  if (GotFocus) GotFocus(*this);
}

void TextField::Event_LostFocus() {
  if (LostFocus) LostFocus(*this);
}

// Label

struct Label::Impl {
  FontSetting font;
  Qt::Alignment horizontal = Qt::AlignLeft;
};

Label::Label() : Control(new LabelWidget), impl_(std::make_unique<Impl>()) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setAlignment(impl_->horizontal | Qt::AlignVCenter);
  label->setFocusPolicy(Qt::NoFocus);
  impl_->font.ApplyTo(label);
}

Label::~Label() = default;

std::string Label::Text() const {
  auto* label = static_cast<QLabel*>(Widget());
  return label ? label->text().toStdString() : "";
}

void Label::SetText(const std::string& text) {
  if (auto* label = static_cast<QLabel*>(Widget())) label->setText(QString::fromStdString(text));
}

void Label::SetTextFont(const std::string& name) {
  impl_->font.name = name;
  impl_->font.ApplyTo(Widget());
}

void Label::SetTextSize(double size) {
  impl_->font.size = size;
  impl_->font.ApplyTo(Widget());
}

bool Label::Bold() const { return impl_->font.bold; }

void Label::SetBold(bool bold) {
  impl_->font.bold = bold;
  impl_->font.ApplyTo(Widget());
}

void Label::SetTextColor(Color color) {
  if (Widget()) SetPaletteColour(Widget(), QPalette::WindowText, color);
}

void Label::SetTextAlign(int32_t align) {
  impl_->horizontal = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
  if (auto* label = static_cast<QLabel*>(Widget())) label->setAlignment(impl_->horizontal | Qt::AlignVCenter);
}

// Canvas

struct Canvas::Impl {};

Canvas::Canvas() : Control(new CanvasWidget), impl_(std::make_unique<Impl>()) {
  Widget()->setFocusPolicy(Qt::NoFocus);
}

Canvas::~Canvas() = default;

Ref<Picture> Canvas::Backdrop() const {
  auto* canvas = static_cast<CanvasWidget*>(Widget());
  return canvas ? canvas->backdrop : nullptr;
}

void Canvas::SetBackdrop(const Ref<Picture>& picture) {
  auto* canvas = static_cast<CanvasWidget*>(Widget());
  if (!canvas) return;
  canvas->backdrop = picture;
  canvas->update();
}

bool Canvas::Event_MouseDown(int32_t x, int32_t y) { return MouseDown ? MouseDown(*this, x, y) : false; }

void Canvas::Event_MouseDrag(int32_t x, int32_t y) {
  if (MouseDrag) MouseDrag(*this, x, y);
}

void Canvas::Event_MouseUp(int32_t x, int32_t y) {
  if (MouseUp) MouseUp(*this, x, y);
}

void Canvas::Event_DoubleClick(int32_t x, int32_t y) {
  if (DoubleClick) DoubleClick(*this, x, y);
}

bool Canvas::Event_KeyDown(const std::string& key) { return KeyDown ? KeyDown(*this, key) : false; }

void Canvas::Event_KeyUp(const std::string& key) {
  if (KeyUp) KeyUp(*this, key);
}

// RoundRectangle

struct RoundRectangle::Impl {};

RoundRectangle::RoundRectangle() : Control(new RoundRectWidget), impl_(std::make_unique<Impl>()) {
  Widget()->setFocusPolicy(Qt::NoFocus);
}

RoundRectangle::~RoundRectangle() = default;

namespace {
template <class F>
void ChangeFrame(QWidget* widget, F&& change) {
  if (auto* frame = static_cast<RoundRectWidget*>(widget)) {
    change(*frame);
    frame->Changed();
  }
}
}  // namespace

void RoundRectangle::SetOvalWidth(int32_t width) {
  ChangeFrame(Widget(), [&](RoundRectWidget& f) { f.ovalWidth = width; });
}
void RoundRectangle::SetOvalHeight(int32_t height) {
  ChangeFrame(Widget(), [&](RoundRectWidget& f) { f.ovalHeight = height; });
}
void RoundRectangle::SetBorderWidth(int32_t width) {
  ChangeFrame(Widget(), [&](RoundRectWidget& f) { f.borderWidth = std::max(width, 0); });
}
void RoundRectangle::SetBorderColor(Color color) {
  ChangeFrame(Widget(), [&](RoundRectWidget& f) { f.border = ToQColor(color); });
}
void RoundRectangle::SetFillColor(Color color) {
  ChangeFrame(Widget(), [&](RoundRectWidget& f) { f.fill = ToQColor(color); });
}

// TabPanel

struct TabPanel::Impl {
  FontSetting font;
};

TabPanel::TabPanel() : Control(new TabWidget), impl_(std::make_unique<Impl>()) {
  auto* tabs = static_cast<TabWidget*>(Widget());
  tabs->setFocusPolicy(Qt::NoFocus);
  tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs] {
    if (tabs->owner) tabs->Owner<TabPanel>()->UpdateShown();
  });
  impl_->font.ApplyTo(tabs);
}

TabPanel::~TabPanel() = default;

void TabPanel::Append(const std::string& caption) {
  if (auto* tabs = static_cast<QTabWidget*>(Widget())) tabs->addTab(new QWidget, QString::fromStdString(caption));
}

int32_t TabPanel::TabCount() const {
  auto* tabs = static_cast<QTabWidget*>(Widget());
  return tabs ? tabs->count() : 0;
}

std::string TabPanel::Caption(int32_t tab) const {
  auto* tabs = static_cast<QTabWidget*>(Widget());
  return tabs ? tabs->tabText(tab).toStdString() : "";
}

int32_t TabPanel::Value() const {
  auto* tabs = static_cast<QTabWidget*>(Widget());
  return tabs ? tabs->currentIndex() : -1;
}

void TabPanel::SetValue(int32_t tab) {
  if (auto* tabs = static_cast<QTabWidget*>(Widget())) tabs->setCurrentIndex(tab);
}

void TabPanel::SetTextFont(const std::string& name) {
  impl_->font.name = name;
  impl_->font.ApplyTo(Widget());
}

void TabPanel::SetTextSize(double size) {
  impl_->font.size = size;
  impl_->font.ApplyTo(Widget());
}

bool TabPanel::PanelShows(int32_t panel) const { return panel == Value(); }

// GroupBox

struct GroupBox::Impl {
  FontSetting font;
};

GroupBox::GroupBox() : Control(new GroupWidget), impl_(std::make_unique<Impl>()) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  impl_->font.ApplyTo(Widget());
}

GroupBox::~GroupBox() = default;

std::string GroupBox::Caption() const {
  auto* group = static_cast<QGroupBox*>(Widget());
  return group ? group->title().toStdString() : "";
}

void GroupBox::SetCaption(const std::string& caption) {
  if (auto* group = static_cast<QGroupBox*>(Widget())) group->setTitle(QString::fromStdString(caption));
}

void GroupBox::SetTextFont(const std::string& name) {
  impl_->font.name = name;
  impl_->font.ApplyTo(Widget());
}

void GroupBox::SetTextSize(double size) {
  impl_->font.size = size;
  impl_->font.ApplyTo(Widget());
}

void GroupBox::SetBold(bool bold) {
  impl_->font.bold = bold;
  impl_->font.ApplyTo(Widget());
}

// RadioButton

struct RadioButton::Impl {
  FontSetting font;
};

RadioButton::RadioButton() : Control(new RadioWidget), impl_(std::make_unique<Impl>()) {
  auto* radio = static_cast<RadioWidget*>(Widget());
  radio->setAutoExclusive(false);  // the window's groups decide, not the widget tree
  radio->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(radio, &QAbstractButton::clicked, radio, [radio] {
    RaiseEvent(radio->owner, "RadioButton.Action", [&] { radio->Owner<RadioButton>()->Event_Action(); });
  });
  impl_->font.ApplyTo(radio);
}

RadioButton::~RadioButton() = default;

std::string RadioButton::Caption() const {
  auto* radio = static_cast<QRadioButton*>(Widget());
  return radio ? radio->text().toStdString() : "";
}

void RadioButton::SetCaption(const std::string& caption) {
  if (auto* radio = static_cast<QRadioButton*>(Widget())) radio->setText(QString::fromStdString(caption));
}

bool RadioButton::Value() const {
  auto* radio = static_cast<QRadioButton*>(Widget());
  return radio && radio->isChecked();
}

void RadioButton::SetValue(bool selected) {
  auto* radio = static_cast<QRadioButton*>(Widget());
  if (!radio) return;
  QButtonGroup* group = radio->group();
  // An exclusive group keeps its one selected button; deselecting in code
  // lifts that for the moment.
  if (!selected && group) group->setExclusive(false);
  radio->setChecked(selected);
  if (!selected && group) group->setExclusive(true);
}

void RadioButton::SetTextFont(const std::string& name) {
  impl_->font.name = name;
  impl_->font.ApplyTo(Widget());
}

void RadioButton::SetTextSize(double size) {
  impl_->font.size = size;
  impl_->font.ApplyTo(Widget());
}

void RadioButton::Event_Action() {
  if (Action) Action(*this);
}

void RadioButton::Placed() {
  auto* radio = static_cast<QRadioButton*>(Widget());
  if (!radio || !OwnerWindow()) return;
  if (QButtonGroup* old = radio->group()) old->removeButton(radio);
  OwnerWindow()->RadioGroup(Parent().get())->addButton(radio);
}

}  // namespace platform
