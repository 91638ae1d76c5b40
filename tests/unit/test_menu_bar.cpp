// The menu bar at work: the six Edit items acting on a real field, and the
// bar's shortcuts reaching every window of the program, not only the one
// that installs the bar.
#include <QClipboard>
#include <QLineEdit>

#include <string>

#include "about/wAbout.h"
#include "app/mMenu.h"
#include "platform/widgets/standard_controls.h"
#include "tests/unit/launcher_support.h"

namespace {

using namespace platform;

struct EditCase {
  const char* item;
  const char* text;   // set, with no undo history
  const char* typed;  // then typed at the end
  int start, length;  // the selection, or the caret at start when the length is 0
  const char* clipboardBefore;
  const char* textAfter;
  const char* selectedAfter;
  const char* clipboardAfter;
};

class MenuBarTest : public testsupport::LauncherTest {
 protected:
  QLineEdit* OpenField() {
    window_ = New<testsupport::TestWindow>([](testsupport::TestWindow& w) {
      const auto field = w.AddControl<TextField>("field");
      field->SetBounds(10, 10, 300, 22);
    });
    window_->Construct();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_->Widget()));
    auto* field = static_cast<QLineEdit*>(window_->ControlByName("field")->Widget());
    field->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), field);
    return field;
  }

  Ref<testsupport::TestWindow> window_;
};

TEST_F(MenuBarTest, EachEditItemActsOnTheFocusedField) {
  const EditCase cases[] = {
      {"EditUndo", "abc", "def", 6, 0, "x", "abc", "", "x"},
      {"EditCut", "hello world", "", 0, 6, "x", "world", "", "hello "},
      {"EditCopy", "hello world", "", 6, 5, "x", "hello world", "world", "world"},
      {"EditPaste", "hello world", "", 0, 5, "goodbye", "goodbye world", "", "goodbye"},
      {"EditPaste", "ab", "", 1, 0, "X", "aXb", "", "X"},
      {"EditClear", "hello world", "", 5, 6, "x", "hello", "", "x"},
      {"EditClear", "hello", "", 0, 0, "x", "hello", "", "x"},  // nothing selected: nothing goes
      {"EditSelectAll", "hello", "", 2, 0, "x", "hello", "hello", "x"},
  };
  QLineEdit* field = OpenField();
  for (const EditCase& c : cases) {
    field->setText(c.text);
    field->end(false);
    field->insert(c.typed);
    if (c.length > 0) {
      field->setSelection(c.start, c.length);
    } else {
      field->setCursorPosition(c.start);
    }
    QGuiApplication::clipboard()->setText(c.clipboardBefore);

    mMenu()->Child("EditMenu")->Child(c.item)->Perform();

    EXPECT_EQ(field->text().toStdString(), c.textAfter) << c.item << " on " << c.text;
    EXPECT_EQ(field->selectedText().toStdString(), c.selectedAfter) << c.item << " on " << c.text;
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboardAfter) << c.item << " on " << c.text;
  }
}

TEST_F(MenuBarTest, WithoutAFocusedFieldTheEditItemsDoNothing) {
  QLineEdit* field = OpenField();
  field->setText("hello");
  field->selectAll();
  field->clearFocus();
  QGuiApplication::clipboard()->setText("x");
  for (const char* item : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
    mMenu()->Child("EditMenu")->Child(item)->Perform();
  EXPECT_EQ(field->text(), "hello");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "x");
}

struct QuitCase {
  const char* window;
  bool madeBeforeTheBar;
  Ref<Window> (*make)();
};

// Ctrl+Q, pressed in whichever window is active, quits: every window closes
// through its Close event.
TEST_F(MenuBarTest, CtrlQQuitsFromEveryWindow) {
  const QuitCase cases[] = {
      {"the launcher window, which names the bar itself", false, [] { return Ref<Window>(wMain()); }},
      {"the About window", false, [] { return Ref<Window>(wAbout()); }},
      {"an About window made before the bar was installed", true, [] { return Ref<Window>(wAbout()); }},
  };
  for (const QuitCase& c : cases) {
    Ref<Window> window = c.madeBeforeTheBar ? c.make() : nullptr;
    app_->SetMenuBar(mMenu());
    if (!window) window = c.make();
    window->Show();
    testsupport::WaitActive(window->Widget());

    QTest::keyClick(window->Widget(), Qt::Key_Q, Qt::ControlModifier);

    EXPECT_TRUE(OpenWindows().empty()) << c.window;
    app_->SetMenuBar(nullptr);
    testsupport::DeleteLeftovers();
  }
}

}  // namespace
