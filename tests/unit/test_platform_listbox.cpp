// The list control: rows, tags and bold cells, the kept upper case of a
// cell, headings, sorting, the selection, a refill after scrolling, its key,
// click and focus events, a cell a million characters long, and a hidden list
// of ten thousand rows as the application scan fills it.
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/widgets/standard_controls.h"
#include "tests/unit/gui_support.h"

namespace {

using platform::Listbox;
using platform::OutOfBoundsException;
using platform::Ref;

class ListboxTest : public testsupport::GuiTest {
 protected:
  Ref<Listbox> OpenList(int columns = 2) {
    Ref<Listbox> list;
    Open([&](testsupport::TestWindow& w) {
      list = w.AddControl<Listbox>("lst");
      list->SetBounds(10, 10, 300, 200);
      list->SetColumnCount(columns);
    });
    return list;
  }
  static QTableView* View(const Ref<Listbox>& list) { return static_cast<QTableView*>(list->Widget()); }
  static void AddRows(Listbox& list, const std::vector<std::string>& names) {
    for (const auto& name : names) {
      list.AddRow(name);
      list.SetRowTag(list.LastIndex(), "/Applications/" + name + ".app");
    }
  }
  static std::vector<std::string> Column(const Listbox& list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.ListCount(); ++i) texts.push_back(list.Cell(i, column));
    return texts;
  }
};

TEST_F(ListboxTest, RowsCellsTagsAndBold) {
  auto list = OpenList(4);
  EXPECT_EQ(list->ListCount(), 0);
  EXPECT_EQ(list->LastIndex(), -1);

  list->AddRow("1");
  list->SetCellBold(list->LastIndex(), 0, true);
  list->SetCell(list->LastIndex(), 1, "Mail");
  list->SetCell(list->LastIndex(), 3, "2026/01/02 03:04:05");
  list->SetRowTag(list->LastIndex(), "/Applications/Mail.app");
  list->AddRow("2");

  EXPECT_EQ(list->ListCount(), 2);
  EXPECT_EQ(list->LastIndex(), 1);
  EXPECT_EQ(list->Cell(0, 0), "1");
  EXPECT_EQ(list->Cell(0, 1), "Mail");
  EXPECT_EQ(list->Cell(0, 2), "");
  EXPECT_EQ(list->Cell(0, 3), "2026/01/02 03:04:05");
  EXPECT_EQ(list->RowTag(0), "/Applications/Mail.app");
  EXPECT_EQ(list->RowTag(1), "");
  EXPECT_TRUE(list->CellBold(0, 0));
  EXPECT_FALSE(list->CellBold(0, 1));
  EXPECT_FALSE(list->CellBold(1, 0));

  // The view shows the same, with the bold cell in a bold font.
  QApplication::processEvents();
  QAbstractItemModel* model = View(list)->model();
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->data(model->index(0, 1)).toString(), "Mail");
  EXPECT_TRUE(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(model->data(model->index(0, 1), Qt::FontRole).isValid());

  list->DeleteAllRows();
  EXPECT_EQ(list->ListCount(), 0);
  EXPECT_EQ(list->LastIndex(), -1);
  EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ListboxTest, RowsAndColumnsTheListDoesNotHaveThrow) {
  auto list = OpenList(2);
  list->AddRow("only");
  const std::pair<int, int> outside[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 2}};
  for (auto [row, column] : outside) {
    EXPECT_THROW(list->Cell(row, column), OutOfBoundsException) << row << "," << column;
    EXPECT_THROW(list->SetCell(row, column, "x"), OutOfBoundsException) << row << "," << column;
    EXPECT_THROW(list->SetCellBold(row, column, true), OutOfBoundsException) << row << "," << column;
  }
  EXPECT_THROW(list->RowTag(1), OutOfBoundsException);
  EXPECT_THROW(list->SetRowTag(-1, "x"), OutOfBoundsException);
  EXPECT_THROW(list->SetListIndex(1), OutOfBoundsException);
  EXPECT_THROW(list->Selected(3), OutOfBoundsException);
}

TEST_F(ListboxTest, HeadingsFromOneTabbedText) {
  auto list = OpenList(4);
  list->SetHasHeading(true);
  list->SetHeading(-1, "Rank\tName\tExecs\tLast Exec");
  EXPECT_EQ(list->Heading(0), "Rank");
  EXPECT_EQ(list->Heading(3), "Last Exec");
  list->SetHeading(2, "Runs");
  EXPECT_EQ(list->Heading(2), "Runs");
  EXPECT_EQ(View(list)->model()->headerData(1, Qt::Horizontal).toString(), "Name");
  EXPECT_TRUE(list->HasHeading());
}

TEST_F(ListboxTest, SortIgnoresCaseKeepsEqualRowsInOrderAndTheSelection) {
  auto list = OpenList();
  AddRows(*list, {"terminal", "Mail", "Chess", "mail", "Automator"});
  list->SetRowTag(3, "second mail");
  list->SetListIndex(2);  // Chess
  list->SetSortedColumn(0);
  list->Sort();
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"Automator", "Chess", "Mail", "mail", "terminal"}));
  EXPECT_EQ(list->RowTag(0), "/Applications/Automator.app");
  EXPECT_EQ(list->RowTag(3), "second mail");
  EXPECT_EQ(list->ListIndex(), 1);
  EXPECT_EQ(list->Cell(list->ListIndex(), 0), "Chess");

  // A sorted list sorted again stays as it is; new rows are sorted in.
  list->Sort();
  EXPECT_EQ(list->Cell(2, 0), "Mail");
  list->AddRow("Books");
  list->Sort();
  EXPECT_EQ(list->Cell(1, 0), "Books");
  list->SetCell(0, 0, "Zebra");
  list->Sort();
  EXPECT_EQ(list->Cell(5, 0), "Zebra");

  // No sorted column: nothing moves.
  list->SetSortedColumn(-1);
  list->AddRow("Aardvark");
  list->Sort();
  EXPECT_EQ(list->Cell(6, 0), "Aardvark");
}

// The kept upper case follows its row through a sort and a changed cell.
TEST_F(ListboxTest, TheUpperCaseOfACellFollowsItsRowAndItsText) {
  auto list = OpenList();
  AddRows(*list, {"zebra", "Écran", "mail"});
  auto upper = [&] {
    std::vector<std::string> texts;
    for (int i = 0; i < list->ListCount(); ++i) texts.push_back(list->CellUppercase(i, 0));
    return texts;
  };
  EXPECT_EQ(upper(), (std::vector<std::string>{"ZEBRA", "ÉCRAN", "MAIL"}));
  list->SetSortedColumn(0);
  list->Sort();
  EXPECT_EQ(upper(), (std::vector<std::string>{"MAIL", "ZEBRA", "ÉCRAN"}));
  list->SetCell(1, 0, "Notes");
  EXPECT_EQ(upper(), (std::vector<std::string>{"MAIL", "NOTES", "ÉCRAN"}));
  EXPECT_EQ(list->CellUppercase(1, 1), "");
  EXPECT_THROW(list->CellUppercase(3, 0), OutOfBoundsException);
}

// A cell shows its text and font as they are now: a row changed to the
// next row's text looks like that row, and turned bold no longer does.
TEST_F(ListboxTest, CellsShowTheirTextAsItIsNow) {
  auto list = OpenList();
  AddRows(*list, {"Alpha", "Beta"});
  QTableView* view = View(list);
  auto picture = [&](int row) {
    QApplication::processEvents();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    return view->viewport()->grab(cell).toImage();
  };
  const QImage alpha = picture(0);
  list->SetCell(0, 0, "Beta");
  EXPECT_NE(picture(0), alpha);
  EXPECT_EQ(picture(0), picture(1));
  list->SetCellBold(0, 0, true);
  EXPECT_NE(picture(0), picture(1));
}

// Letter case aside means folded to lower case: the signs between the upper-
// and the lower-case letters sort before letters, in ASCII and beyond it.
TEST_F(ListboxTest, SortFoldsToLowerCase) {
  for (const std::string beyond : {"", "é"}) {
    auto list = OpenList();
    AddRows(*list, {beyond + "b_", beyond + "B[", beyond + "b", beyond + "_", beyond + "`", beyond + "A",
                    beyond + "a@"});
    list->SetSortedColumn(0);
    list->Sort();
    std::vector<std::string> expected;
    for (const char* name : {"_", "`", "A", "a@", "b", "B[", "b_"}) expected.push_back(beyond + name);
    EXPECT_EQ(Column(*list, 0), expected) << "beyond ASCII: " << !beyond.empty();
    window_->Close();
  }
}

TEST_F(ListboxTest, SingleSelection) {
  auto list = OpenList();
  AddRows(*list, {"A", "B", "C"});
  EXPECT_EQ(list->ListIndex(), -1);
  list->SetSelected(1, true);
  EXPECT_EQ(list->ListIndex(), 1);
  list->SetSelected(2, true);
  EXPECT_EQ(list->ListIndex(), 2);
  EXPECT_FALSE(list->Selected(1));
  EXPECT_TRUE(list->Selected(2));
  list->SetSelected(2, false);
  EXPECT_EQ(list->ListIndex(), -1);
  list->SetListIndex(0);
  EXPECT_TRUE(list->Selected(0));
  list->SetListIndex(-1);
  EXPECT_EQ(list->ListIndex(), -1);
  list->SetListIndex(1);
  list->DeleteAllRows();
  EXPECT_EQ(list->ListIndex(), -1);
}

// A list with no rows has nothing to scroll: emptied and refilled at once,
// as the launcher's lists are, it shows its first row, however far down it
// had been scrolled.
TEST_F(ListboxTest, ARefillAfterScrollingShowsTheFirstRow) {
  auto list = OpenList();
  std::vector<std::string> names;
  for (int i = 1; i <= 40; ++i) names.push_back("App " + std::to_string(i));
  AddRows(*list, names);
  // Where the first row's top is in the list: 0 shows it whole at the top.
  auto firstRowTop = [&] {
    QApplication::processEvents();
    return View(list)->visualRect(View(list)->model()->index(0, 0)).top();
  };
  list->SetListIndex(39);
  ASSERT_LT(firstRowTop(), 0);
  list->DeleteAllRows();
  AddRows(*list, names);
  EXPECT_EQ(firstRowTop(), 0);
}

TEST_F(ListboxTest, KeyDownComesFirstAndTrueTakesTheKey) {
  auto list = OpenList();
  AddRows(*list, {"A", "B", "C"});
  std::vector<std::string> keys;
  bool take = true;
  list->KeyDown = [&](Listbox& raised, const std::string& key) {
    EXPECT_EQ(&raised, list.get());
    keys.push_back(key);
    return take;
  };
  list->SetFocus();
  list->SetListIndex(0);

  QTest::keyClick(list->Widget(), Qt::Key_Down);
  EXPECT_EQ(list->ListIndex(), 0);  // taken: the list did not move
  take = false;
  QTest::keyClick(list->Widget(), Qt::Key_Down);
  EXPECT_EQ(list->ListIndex(), 1);  // not taken: the list moved as usual
  QTest::keyClick(list->Widget(), Qt::Key_Return);
  QTest::keyClick(list->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(list->Widget(), Qt::Key_Escape);
  QTest::keyClick(list->Widget(), Qt::Key_7);
  EXPECT_EQ(keys, (std::vector<std::string>{"\x1f", "\x1f", "\r", "\x03", "\x1b", "7"}));
}

TEST_F(ListboxTest, FocusAndDoubleClickEvents) {
  Ref<Listbox> list;
  Ref<platform::TextField> field;
  Open([&](testsupport::TestWindow& w) {
    field = w.AddControl<platform::TextField>("edt");
    field->SetBounds(10, 10, 100, 20);
    list = w.AddControl<Listbox>("lst");
    list->SetBounds(10, 40, 300, 200);
  });
  AddRows(*list, {"A", "B"});
  std::vector<std::string> events;
  list->GotFocus = [&](Listbox& l) {
    events.push_back("got");
    if (l.ListCount() > 0) l.SetSelected(0, true);
  };
  list->LostFocus = [&](Listbox& l) {
    events.push_back("lost");
    if (l.ListIndex() >= 0) l.SetSelected(l.ListIndex(), false);
  };
  list->DoubleClick = [&](Listbox& l) { events.push_back("double " + std::to_string(l.ListIndex())); };

  list->SetFocus();
  EXPECT_EQ(list->ListIndex(), 0);
  field->SetFocus();
  EXPECT_EQ(list->ListIndex(), -1);

  QApplication::processEvents();
  const QRect second = static_cast<QTableView*>(list->Widget())->visualRect(View(list)->model()->index(1, 0));
  QTest::mouseDClick(View(list)->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(events, (std::vector<std::string>{"got", "lost", "got", "double 1"}));
}

TEST_F(ListboxTest, EventsWithoutHandlersAndFailingHandlers) {
  auto list = OpenList();
  AddRows(*list, {"A", "B"});
  list->SetFocus();
  list->SetListIndex(0);
  QTest::keyClick(list->Widget(), Qt::Key_Down);  // no handler: the list acts alone
  EXPECT_EQ(list->ListIndex(), 1);

  list->KeyDown = [](Listbox&, const std::string&) -> bool { throw platform::NilObjectException(); };
  QTest::keyClick(list->Widget(), Qt::Key_Up);  // the failure stops at the boundary
  EXPECT_EQ(list->ListIndex(), 0);
}

// A name of a million characters (a cache any program can write) shows as
// its beginning would, cut off at the cell's edge.
TEST_F(ListboxTest, AVeryLongCellShowsAsItsBeginning) {
  auto list = OpenList();
  const std::string name = "Wide Name " + std::string(1000000, 'x');
  AddRows(*list, {name, name.substr(0, 300), name.substr(0, 12)});
  QApplication::processEvents();
  QTableView* view = View(list);
  const QImage shown = view->viewport()->grab().toImage();
  const auto cell = [&](int row) { return shown.copy(view->visualRect(view->model()->index(row, 0))); };
  EXPECT_EQ(cell(0), cell(1));
  EXPECT_NE(cell(0), cell(2));
}

TEST_F(ListboxTest, TenThousandRowsInAHiddenList) {
  Ref<Listbox> list;
  Open([&](testsupport::TestWindow& w) {
    list = w.AddControl<Listbox>("lstAllApps");
    list->SetBounds(509, 42, 58, 25);
    list->SetVisible(false);
    list->SetEnabled(false);
  });
  constexpr int kRows = 10000;
  for (int i = kRows; i > 0; --i) {
    const std::string name = "App " + std::to_string(i % 100) + "-" + std::to_string(i);
    list->AddRow(name);
    list->SetRowTag(list->LastIndex(), "/Applications/" + name + ".app");
  }
  list->SetSortedColumn(0);
  list->Sort();
  ASSERT_EQ(list->ListCount(), kRows);
  for (int i = 1; i < kRows; ++i) {
    ASSERT_LE(QString::fromStdString(list->Cell(i - 1, 0)).toCaseFolded(),
              QString::fromStdString(list->Cell(i, 0)).toCaseFolded());
  }
  EXPECT_EQ(list->RowTag(0), "/Applications/" + list->Cell(0, 0) + ".app");
  QApplication::processEvents();
  EXPECT_EQ(View(list)->model()->rowCount(), kRows);
}

}  // namespace
