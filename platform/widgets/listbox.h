#pragma once
// The list control: rows of text cells with a text tag per row, optional
// heading, single selection. Rows live in the control's own store, so adding
// thousands of rows to a hidden list costs little more than the strings.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/widgets/control.h"

namespace platform {

// A row or column that the list does not have.
class OutOfBoundsException : public std::out_of_range {
 public:
  OutOfBoundsException() : std::out_of_range("OutOfBoundsException") {}
};

class Listbox : public Control {
 public:
  Listbox();
  ~Listbox() override;

  // Design values.
  int32_t ColumnCount() const;
  void SetColumnCount(int32_t count);
  // Widths in pixels or percent of the list's width ("40,300", "40,25%"); the
  // columns without a width share what is left.
  std::string ColumnWidths() const;
  void SetColumnWidths(const std::string& widths);
  int32_t DefaultRowHeight() const;
  void SetDefaultRowHeight(int32_t height);
  void SetTextFont(const std::string& name);
  void SetTextSize(double size);
  bool HasHeading() const;
  void SetHasHeading(bool hasHeading);
  // Column -1 sets every heading from one text, the parts separated by tabs.
  std::string Heading(int32_t column) const;
  void SetHeading(int32_t column, const std::string& text);
  // Grid line styles: 0 and 1 none, 2 and above a thin line.
  void SetGridLinesHorizontal(int32_t style);
  void SetGridLinesVertical(int32_t style);
  // A vertical scroll bar shows only when the rows need it.
  void SetScrollBarVertical(bool shown);
  void SetScrollBarHorizontal(bool shown);
  void SetHasBorder(bool border);
  void SetUseFocusRing(bool ring);

  // Rows. Rows and columns count from 0; a row or column the list does not
  // have throws OutOfBoundsException.
  void AddRow(std::string text);  // the new row's column 0
  void DeleteAllRows();
  int32_t ListCount() const;
  int32_t LastIndex() const;  // the row added last, -1 before any
  std::string Cell(int32_t row, int32_t column) const;
  void SetCell(int32_t row, int32_t column, const std::string& text);
  // The cell's text as Uppercase gives it, kept with the row until the cell
  // changes: a list searched again and again upper-cases each row once.
  const std::string& CellUppercase(int32_t row, int32_t column) const;
  bool CellBold(int32_t row, int32_t column) const;
  void SetCellBold(int32_t row, int32_t column, bool bold);
  std::string RowTag(int32_t row) const;
  void SetRowTag(int32_t row, std::string tag);

  // Selection: ListIndex is the selected row, -1 when none.
  int32_t ListIndex() const;
  void SetListIndex(int32_t row);
  bool Selected(int32_t row) const;
  void SetSelected(int32_t row, bool selected);

  // Sort orders the rows ascending by the text of SortedColumn, letter case
  // aside, rows of equal text keeping their order; -1 sorts nothing.
  int32_t SortedColumn() const;
  void SetSortedColumn(int32_t column);
  void Sort();

  // KeyDown runs before the list acts on the key; true takes the key.
  std::function<bool(Listbox&, const std::string& key)> KeyDown;
  std::function<void(Listbox&)> DoubleClick;
  std::function<void(Listbox&)> GotFocus;
  std::function<void(Listbox&)> LostFocus;
  virtual bool Event_KeyDown(const std::string& key);
  virtual void Event_DoubleClick();
  virtual void Event_GotFocus();
  virtual void Event_LostFocus();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
