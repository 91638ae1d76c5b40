#include "platform/widgets/listbox.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/core/font.h"
#include "platform/core/text.h"
#include "platform/widgets/control_host.h"

namespace platform {

namespace {

// Columns that find no room left in the list still get this much, beyond
// its visible width.
constexpr int kColumnBeyondView = 100;
constexpr int kMaxColumns = 64;  // bold cells are kept as one bit per column
const QColor kGridColour(0xE2, 0xE2, 0xE2);

// A row's first cell lives in the row itself: most rows have no other.
struct Row {
  std::string first;
  std::vector<std::string> more;  // the cells after the first, as far as set
  std::string tag;
  uint64_t bold = 0;
  std::string upper;  // Uppercase of cell upperColumn
  int32_t upperColumn = -1;

  const std::string& Text(size_t column) const {
    static const std::string none;
    if (column == 0) return first;
    return column - 1 < more.size() ? more[column - 1] : none;
  }
  std::string& Cell(size_t column) {
    if (column == 0) return first;
    if (column - 1 >= more.size()) more.resize(column);
    return more[column - 1];
  }
};

struct ListData {
  std::vector<Row> rows;
  int announced = 0;  // rows the view has heard of; the rest are new since
  bool announcing = false;  // the news is on its way
  int32_t columns = 1;
  std::string widths;
  std::vector<std::string> headings;
  int32_t sortedColumn = -1;
  bool sorted = false;  // the rows are in the order Sort would give
  int32_t gridHorizontal = 0;
  int32_t gridVertical = 0;
  std::string fontName = "System";
  double fontSize = 0;
  QFont boldFont;
};

class ListModel : public QAbstractTableModel {
 public:
  ListModel(std::shared_ptr<ListData> data, QObject* parent)
      : QAbstractTableModel(parent), data_(std::move(data)) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : data_->announced; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : data_->columns; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= data_->announced) return {};
    const Row& row = data_->rows[static_cast<size_t>(index.row())];
    const auto column = static_cast<size_t>(index.column());
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(row.Text(column));
      case Qt::FontRole:
        return (row.bold >> column) & 1 ? QVariant(data_->boldFont) : QVariant();
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    const auto column = static_cast<size_t>(section);
    return column < data_->headings.size() ? QString::fromStdString(data_->headings[column]) : QString();
  }

  void Announce() {
    const int total = static_cast<int>(data_->rows.size());
    if (data_->announced >= total) return;
    beginInsertRows(QModelIndex(), data_->announced, total - 1);
    data_->announced = total;
    endInsertRows();
  }

  template <class F>
  void Reset(F&& change) {
    beginResetModel();
    change();
    data_->announced = static_cast<int>(data_->rows.size());
    endResetModel();
  }

  void CellChanged(int row, int column) {
    if (row >= data_->announced) return;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
  }

  void HeadingsChanged() { emit headerDataChanged(Qt::Horizontal, 0, data_->columns - 1); }

 private:
  std::shared_ptr<ListData> data_;
};

// Draws a cell as the style does (the selection's colours, the text elided
// to the cell between the style's margins, centred on its line), with thin
// grid lines where the list asks for them and no focus frame. Laying out a
// text costs far more than drawing it, so each cell's text is laid out once
// for its font and width and kept.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(std::shared_ptr<ListData> data, QObject* parent)
      : QStyledItemDelegate(parent), data_(std::move(data)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : cell.state & QStyle::State_Active   ? QPalette::Normal
                                                                             : QPalette::Inactive;
    if (selected) painter->fillRect(cell.rect, cell.palette.brush(group, QPalette::Highlight));
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    if (!cell.text.isEmpty() && area.width() > 0) {
      const QStaticText& text = LaidOut(cell.text, cell.font, area.width());
      painter->save();
      painter->setFont(cell.font);
      painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
      painter->setClipRect(area);
      // The style centres the line by its height rounded as a whole.
      const int top = area.top() + (area.height() - qRound(QFontMetricsF(cell.font).height())) / 2;
      painter->drawStaticText(area.left(), top, text);
      painter->restore();
    }
    const bool across = data_->gridHorizontal >= 2, down = data_->gridVertical >= 2;
    if (!across && !down) return;
    painter->save();
    painter->setPen(kGridColour);
    if (across) painter->drawLine(cell.rect.bottomLeft(), cell.rect.bottomRight());
    if (down) painter->drawLine(cell.rect.topRight(), cell.rect.bottomRight());
    painter->restore();
  }

 protected:
  // A cell shows what fits its width: a long text is cut before the style
  // lays it out to elide it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = TextReaching(option->text, option->font, option->rect.width());
  }

 private:
  const QStaticText& LaidOut(const QString& text, const QFont& font, int width) const {
    const QString key = text + QChar(0) + font.key() + QChar(0) + QString::number(width);
    auto found = laidOut_.find(key);
    if (found != laidOut_.end()) return found.value();
    if (laidOut_.size() >= kLaidOutKept) laidOut_.clear();
    QStaticText made(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    made.setTextFormat(Qt::PlainText);
    made.setPerformanceHint(QStaticText::AggressiveCaching);
    made.prepare(QTransform(), font);
    return laidOut_.insert(key, made).value();
  }

  static constexpr qsizetype kLaidOutKept = 1024;
  std::shared_ptr<ListData> data_;
  mutable QHash<QString, QStaticText> laidOut_;
};

class ListView : public QTableView, public ControlHost {
 public:
  ListView() : data_(std::make_shared<ListData>()) {}

  const std::shared_ptr<ListData>& Data() const { return data_; }

  // New rows reach the view, laid out at once where it shows, so that the
  // next paint shows them in place instead of a second paint doing so.
  void Announce() {
    if (auto* model = static_cast<ListModel*>(this->model())) model->Announce();
    if (isVisible()) doItemsLayout();
  }


  void ApplyColumnWidths() {
    const int total = viewport()->width();
    std::vector<int> widths(static_cast<size_t>(data_->columns), -1);
    size_t column = 0;
    for (const QString& part : QString::fromStdString(data_->widths).split(',')) {
      if (column >= widths.size()) break;
      const QString spec = part.trimmed();
      bool ok = false;
      const int value = spec.endsWith('%') ? spec.chopped(1).toInt(&ok) * total / 100 : spec.toInt(&ok);
      if (ok) widths[column] = std::max(value, 0);
      ++column;
    }
    int used = 0, open = 0;
    for (int w : widths) w < 0 ? ++open : used += w;
    const int share = open ? std::max(total - used, 0) / open : 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      const int width = widths[i] >= 0 ? widths[i] : (share > 0 ? share : kColumnBeyondView);
      horizontalHeader()->resizeSection(static_cast<int>(i), width);
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (RaiseKeyDown(owner, "Listbox.KeyDown", event,
                     [&](const std::string& key) { return Owner<Listbox>()->Event_KeyDown(key); })) {
      event->accept();
    } else {
      QTableView::keyPressEvent(event);
    }
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QTableView::mouseDoubleClickEvent(event);
    RaiseEvent(owner, "Listbox.DoubleClick", [&] { Owner<Listbox>()->Event_DoubleClick(); });
  }

  void focusInEvent(QFocusEvent* event) override {
    QTableView::focusInEvent(event);
    RaiseEvent(owner, "Listbox.GotFocus", [&] { Owner<Listbox>()->Event_GotFocus(); });
  }

  void focusOutEvent(QFocusEvent* event) override {
    QTableView::focusOutEvent(event);
    RaiseEvent(owner, "Listbox.LostFocus", [&] { Owner<Listbox>()->Event_LostFocus(); });
  }

  void showEvent(QShowEvent* event) override {
    Announce();
    QTableView::showEvent(event);
  }

  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::Resize) ApplyColumnWidths();
    return QTableView::viewportEvent(event);
  }

 private:
  std::shared_ptr<ListData> data_;
};

}  // namespace

struct Listbox::Impl {
  std::shared_ptr<ListData> data;  // shared with the view, which may outlive the control
  QPointer<ListView> view;
  QPointer<ListModel> model;

  void CheckRow(int32_t row) const {
    if (row < 0 || static_cast<size_t>(row) >= data->rows.size()) throw OutOfBoundsException();
  }

  void CheckCell(int32_t row, int32_t column) const {
    CheckRow(row);
    if (column < 0 || column >= std::max(data->columns, 1)) throw OutOfBoundsException();
  }

  QModelIndex IndexOf(int32_t row) const { return model ? model->index(row, 0) : QModelIndex(); }

  void ApplyFont() {
    data->boldFont = FontFor(data->fontName, data->fontSize, true);
    if (!view) return;
    const QFont font = FontFor(data->fontName, data->fontSize);
    view->setFont(font);
    view->horizontalHeader()->setFont(font);  // a styled header keeps its own font otherwise
  }
};

Listbox::Listbox() : Control(new ListView), impl_(std::make_unique<Impl>()) {
  auto* view = static_cast<ListView*>(Widget());
  impl_->view = view;
  impl_->data = view->Data();
  impl_->model = new ListModel(impl_->data, view);
  view->setModel(impl_->model);
  view->setItemDelegate(new CellDelegate(impl_->data, view));

  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setTabKeyNavigation(false);
  view->setShowGrid(false);
  view->setWordWrap(false);
  view->setCornerButtonEnabled(false);
  view->setFocusPolicy(Qt::StrongFocus);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Columns as wide as the design gives them. Left to itself, the header
  // would hold each to at least the widest character of its font, which it
  // finds by measuring every glyph of the font, once a font.
  view->horizontalHeader()->setMinimumSectionSize(1);
  view->horizontalHeader()->setSectionsClickable(false);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setStretchLastSection(false);
  view->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background: #F5F5F5; color: #333333; border: none;"
      " border-bottom: 1px solid #DADADA; border-right: 1px solid #E6E6E6; padding: 0 4px; }");
  view->horizontalHeader()->hide();
  impl_->ApplyFont();
}

Listbox::~Listbox() = default;

int32_t Listbox::ColumnCount() const { return impl_->data->columns; }

void Listbox::SetColumnCount(int32_t count) {
  const int32_t columns = std::clamp(count, 1, kMaxColumns);
  if (impl_->model) {
    impl_->model->Reset([&] { impl_->data->columns = columns; });
  } else {
    impl_->data->columns = columns;
  }
  if (impl_->view) impl_->view->ApplyColumnWidths();
}

std::string Listbox::ColumnWidths() const { return impl_->data->widths; }

void Listbox::SetColumnWidths(const std::string& widths) {
  impl_->data->widths = widths;
  if (impl_->view) impl_->view->ApplyColumnWidths();
}

int32_t Listbox::DefaultRowHeight() const {
  return impl_->view ? impl_->view->verticalHeader()->defaultSectionSize() : 0;
}

void Listbox::SetDefaultRowHeight(int32_t height) {
  if (!impl_->view) return;
  impl_->view->verticalHeader()->setMinimumSectionSize(1);
  impl_->view->verticalHeader()->setDefaultSectionSize(std::max(height, 1));
}

void Listbox::SetTextFont(const std::string& name) {
  impl_->data->fontName = name;
  impl_->ApplyFont();
}

void Listbox::SetTextSize(double size) {
  impl_->data->fontSize = size;
  impl_->ApplyFont();
}

bool Listbox::HasHeading() const { return impl_->view && !impl_->view->horizontalHeader()->isHidden(); }

void Listbox::SetHasHeading(bool hasHeading) {
  if (impl_->view) impl_->view->horizontalHeader()->setVisible(hasHeading);
}

std::string Listbox::Heading(int32_t column) const {
  const auto& headings = impl_->data->headings;
  return column >= 0 && static_cast<size_t>(column) < headings.size() ? headings[static_cast<size_t>(column)] : "";
}

void Listbox::SetHeading(int32_t column, const std::string& text) {
  auto& headings = impl_->data->headings;
  if (column < 0) {
    headings.clear();
    for (const QString& part : QString::fromStdString(text).split('\t')) headings.push_back(part.toStdString());
  } else {
    if (static_cast<size_t>(column) >= headings.size()) headings.resize(static_cast<size_t>(column) + 1);
    headings[static_cast<size_t>(column)] = text;
  }
  if (impl_->model) impl_->model->HeadingsChanged();
}

void Listbox::SetGridLinesHorizontal(int32_t style) {
  impl_->data->gridHorizontal = style;
  Refresh();
}

void Listbox::SetGridLinesVertical(int32_t style) {
  impl_->data->gridVertical = style;
  Refresh();
}

void Listbox::SetScrollBarVertical(bool shown) {
  if (impl_->view) impl_->view->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Listbox::SetScrollBarHorizontal(bool shown) {
  if (impl_->view) impl_->view->setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Listbox::SetHasBorder(bool border) {
  if (impl_->view) impl_->view->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void Listbox::SetUseFocusRing(bool ring) {
  if (impl_->view) impl_->view->setAttribute(Qt::WA_MacShowFocusRect, ring);
}

void Listbox::AddRow(std::string text) {
  Row row;
  row.first = std::move(text);
  impl_->data->rows.push_back(std::move(row));
  impl_->data->sorted = false;
  // Rows added in a burst reach the view together, at the next turn of the
  // event loop (or when it is shown or asked about them). The news goes as a
  // posted event, so it arrives before a repaint that the window asks for
  // after it.
  if (impl_->view && !impl_->data->announcing) {
    impl_->data->announcing = true;
    QMetaObject::invokeMethod(
        impl_->view,
        [view = impl_->view, data = impl_->data] {
          data->announcing = false;
          view->Announce();
        },
        Qt::QueuedConnection);
  }
}

void Listbox::DeleteAllRows() {
  auto clear = [&] {
    impl_->data->rows.clear();
    impl_->data->sorted = false;
  };
  if (impl_->model) {
    impl_->model->Reset(clear);
  } else {
    clear();
  }
  // A list with no rows has nothing to scroll, but the view learns so only
  // when it next lays itself out: rows added again before then would show
  // from where it had been scrolled to.
  if (impl_->view) impl_->view->scrollToTop();
}

int32_t Listbox::ListCount() const { return static_cast<int32_t>(impl_->data->rows.size()); }
int32_t Listbox::LastIndex() const { return ListCount() - 1; }

std::string Listbox::Cell(int32_t row, int32_t column) const {
  impl_->CheckCell(row, column);
  return impl_->data->rows[static_cast<size_t>(row)].Text(static_cast<size_t>(column));
}

void Listbox::SetCell(int32_t row, int32_t column, const std::string& text) {
  impl_->CheckCell(row, column);
  Row& changed = impl_->data->rows[static_cast<size_t>(row)];
  changed.Cell(static_cast<size_t>(column)) = text;
  if (column == changed.upperColumn) changed.upperColumn = -1;
  if (column == impl_->data->sortedColumn) impl_->data->sorted = false;
  if (impl_->model) impl_->model->CellChanged(row, column);
}

const std::string& Listbox::CellUppercase(int32_t row, int32_t column) const {
  impl_->CheckCell(row, column);
  Row& cached = impl_->data->rows[static_cast<size_t>(row)];
  if (cached.upperColumn != column) {
    cached.upper = Uppercase(cached.Text(static_cast<size_t>(column)));
    cached.upperColumn = column;
  }
  return cached.upper;
}

bool Listbox::CellBold(int32_t row, int32_t column) const {
  impl_->CheckCell(row, column);
  return (impl_->data->rows[static_cast<size_t>(row)].bold >> column) & 1;
}

void Listbox::SetCellBold(int32_t row, int32_t column, bool bold) {
  impl_->CheckCell(row, column);
  uint64_t& bits = impl_->data->rows[static_cast<size_t>(row)].bold;
  const uint64_t bit = uint64_t{1} << column;
  bits = bold ? bits | bit : bits & ~bit;
  if (impl_->model) impl_->model->CellChanged(row, column);
}

std::string Listbox::RowTag(int32_t row) const {
  impl_->CheckRow(row);
  return impl_->data->rows[static_cast<size_t>(row)].tag;
}

void Listbox::SetRowTag(int32_t row, std::string tag) {
  impl_->CheckRow(row);
  impl_->data->rows[static_cast<size_t>(row)].tag = std::move(tag);
}

int32_t Listbox::ListIndex() const {
  if (!impl_->view || !impl_->view->selectionModel()) return -1;
  const QModelIndexList rows = impl_->view->selectionModel()->selectedRows();
  int32_t first = -1;
  for (const QModelIndex& index : rows) {
    if (first < 0 || index.row() < first) first = index.row();
  }
  return first;
}

void Listbox::SetListIndex(int32_t row) {
  if (row < 0) {
    if (impl_->view) impl_->view->clearSelection();
    return;
  }
  SetSelected(row, true);
}

bool Listbox::Selected(int32_t row) const {
  impl_->CheckRow(row);
  return impl_->view && impl_->view->selectionModel() && row < impl_->data->announced &&
         impl_->view->selectionModel()->isRowSelected(row, QModelIndex());
}

void Listbox::SetSelected(int32_t row, bool selected) {
  impl_->CheckRow(row);
  if (!impl_->view || !impl_->view->selectionModel() || !impl_->model) return;
  impl_->model->Announce();  // the row may be one the view has not heard of yet
  QItemSelectionModel* selection = impl_->view->selectionModel();
  const QModelIndex index = impl_->IndexOf(row);
  if (selected) {
    // One row at a time, and the keyboard goes on from it.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    impl_->view->scrollTo(index);
  } else {
    selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  }
}

int32_t Listbox::SortedColumn() const { return impl_->data->sortedColumn; }

void Listbox::SetSortedColumn(int32_t column) {
  if (column != impl_->data->sortedColumn) impl_->data->sorted = false;
  impl_->data->sortedColumn = column;
}

void Listbox::Sort() {
  ListData& data = *impl_->data;
  const int32_t column = data.sortedColumn;
  if (column < 0 || data.sorted) return;  // a sorted list stays as it is

  const size_t count = data.rows.size();
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  // Letter case aside: the order of the case-folded texts.
  std::vector<QString> keys(count);
  for (size_t i = 0; i < count; ++i) {
    keys[i] = QString::fromStdString(data.rows[i].Text(static_cast<size_t>(column))).toCaseFolded();
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

  const int32_t selected = ListIndex();
  std::vector<Row> sorted;
  sorted.reserve(count);
  for (size_t from : order) sorted.push_back(std::move(data.rows[from]));
  auto swap = [&] { data.rows.swap(sorted); };
  if (impl_->model) {
    impl_->model->Reset(swap);
  } else {
    swap();
  }
  data.sorted = true;
  if (selected >= 0) {
    const auto at = std::find(order.begin(), order.end(), static_cast<size_t>(selected)) - order.begin();
    SetSelected(static_cast<int32_t>(at), true);
  }
}

bool Listbox::Event_KeyDown(const std::string& key) { return KeyDown ? KeyDown(*this, key) : false; }

void Listbox::Event_DoubleClick() {
  if (DoubleClick) DoubleClick(*this);
}

void Listbox::Event_GotFocus() {
  if (GotFocus) GotFocus(*this);
}

void Listbox::Event_LostFocus() {
  if (LostFocus) LostFocus(*this);
}

}  // namespace platform
