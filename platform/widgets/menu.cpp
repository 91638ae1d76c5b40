#include "platform/widgets/menu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <utility>

#include "platform/core/dispatch.h"
#include "platform/core/service.h"
#include "platform/widgets/application.h"

namespace platform {

namespace {

QKeySequence ShortcutOf(const String& text) {
  return QKeySequence(QString::fromStdString(ReplaceAll(text, "Cmd+", "Ctrl+")));
}

// The standard editing items, each a text field's own operation. Delete
// takes the selection away and nothing else.
const std::pair<const char*, void (*)(QLineEdit&)> kEditItems[] = {
    {"EditUndo", [](QLineEdit& field) { field.undo(); }},
    {"EditCut", [](QLineEdit& field) { field.cut(); }},
    {"EditCopy", [](QLineEdit& field) { field.copy(); }},
    {"EditPaste", [](QLineEdit& field) { field.paste(); }},
    {"EditClear", [](QLineEdit& field) { field.del(); }},
    {"EditSelectAll", [](QLineEdit& field) { field.selectAll(); }},
};

QAction* MakeAction(QObject* owner, const Ref<MenuItem>& item) {
  auto* action = new QAction(QString::fromStdString(item->Text), owner);
  if (!item->KeyboardShortcut.empty()) action->setShortcut(ShortcutOf(item->KeyboardShortcut));
  std::weak_ptr<MenuItem> weak = item.shared();
  QObject::connect(action, &QAction::triggered, action, [weak] {
    if (auto target = weak.lock()) Dispatch("menu item", [&] { target->Perform(); });
  });
  return action;
}

void AddShortcuts(QWidget* window, const Ref<MenuItem>& item) {
  for (int32_t i = 0; i < item->Count(); ++i) {
    const Ref<MenuItem> child = item->Item(i);
    if (!child->KeyboardShortcut.empty()) window->addAction(child->ShortcutAction());
    AddShortcuts(window, child);
  }
}

class ContextMenus final : public PopUpMenus {
 public:
  Ref<MenuItem> PopUp(const MenuItem& item) override {
    QMenu menu;
    std::vector<std::pair<QAction*, Ref<MenuItem>>> actions;
    for (int32_t i = 0; i < item.Count(); ++i) {
      const Ref<MenuItem> child = item.Item(i);
      if (child->Text == "-") {
        menu.addSeparator();
        continue;
      }
      QAction* action = MakeAction(&menu, child);
      menu.addAction(action);
      actions.emplace_back(action, child);
    }
    QAction* chosen = menu.exec(QCursor::pos());
    for (const auto& [action, child] : actions)
      if (action == chosen) return child;
    return nullptr;
  }
};

}  // namespace

PopUpMenus& PopUpMenus::Own() {
  static ContextMenus own;
  return own;
}

void MenuItem::Append(const Ref<MenuItem>& item) { children_.push_back(item); }

Ref<MenuItem> MenuItem::Item(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Ref<MenuItem> MenuItem::Child(const String& name) const {
  for (const auto& child : children_)
    if (child->Name == name) return child;
  return nullptr;
}

Ref<MenuItem> MenuItem::PopUp() { return Service<PopUpMenus>::Get().PopUp(*this); }

MenuItem::~MenuItem() { delete action_; }

QAction* MenuItem::ShortcutAction() {
  if (!action_) action_ = MakeAction(qApp, Ref<MenuItem>(shared_from_this()));
  return action_;
}

void MenuItem::Perform() {
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!field || (Name == "EditClear" && !field->hasSelectedText())) return;
  for (const auto& [name, operation] : kEditItems)
    if (Name == name) operation(*field);
}

void QuitMenuItem::Perform() {
  if (Application* app = TheApplication()) app->Quit();
}

void AttachMenuBar(QWidget* window, const Ref<MenuItem>& bar) {
  if (window && bar) AddShortcuts(window, bar);
}

}  // namespace platform
