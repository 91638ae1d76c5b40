#include "platform/menu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "platform/application.h"
#include "platform/dispatch.h"

namespace platform {

namespace {

test::PopUpRecorder* g_popUps = nullptr;

QKeySequence ShortcutOf(const String& text) {
  return QKeySequence(QString::fromStdString(ReplaceAll(text, "Cmd+", "Ctrl+")));
}

// The focused widget's slot for a standard editing item, or nullptr.
const char* EditSlot(const String& name) {
  if (name == "EditUndo") return "undo";
  if (name == "EditCut") return "cut";
  if (name == "EditCopy") return "copy";
  if (name == "EditPaste") return "paste";
  if (name == "EditClear") return "del";
  if (name == "EditSelectAll") return "selectAll";
  return nullptr;
}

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
    if (!child->KeyboardShortcut.empty()) window->addAction(MakeAction(window, child));
    AddShortcuts(window, child);
  }
}

}  // namespace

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

Ref<MenuItem> MenuItem::PopUp() {
  if (g_popUps) {
    g_popUps->shown.push_back(Name);
    return nullptr;
  }
  QMenu menu;
  std::vector<std::pair<QAction*, Ref<MenuItem>>> actions;
  for (const auto& child : children_) {
    if (child->Text == "-") {
      menu.addSeparator();
      continue;
    }
    QAction* action = MakeAction(&menu, child);
    menu.addAction(action);
    actions.emplace_back(action, child);
  }
  QAction* chosen = menu.exec(QCursor::pos());
  for (const auto& [action, item] : actions)
    if (action == chosen) return item;
  return nullptr;
}

void MenuItem::Perform() {
  const char* slot = EditSlot(Name);
  QWidget* focus = QApplication::focusWidget();
  if (slot && focus) QMetaObject::invokeMethod(focus, slot);
}

void QuitMenuItem::Perform() {
  if (Application* app = TheApplication()) app->Quit();
}

void AttachMenuBar(QWidget* window, const Ref<MenuItem>& bar) {
  if (window && bar) AddShortcuts(window, bar);
}

namespace test {
PopUpRecorder::PopUpRecorder() { g_popUps = this; }
PopUpRecorder::~PopUpRecorder() { g_popUps = nullptr; }
}  // namespace test

}  // namespace platform
