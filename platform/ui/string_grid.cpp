#include "platform/ui/string_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

std::vector<std::string> ListItems(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

StringGrid* NewPageGrid(QWidget* page, const char* name, int col_count, int rows) {
  auto* grid = new StringGrid(page, col_count, rows + 1);
  grid->setObjectName(QString::fromUtf8(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid);
  return grid;
}

std::vector<std::string> NumberItems(int32_t count) {
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) items.push_back(std::to_string(i));
  return items;
}

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const StringGrid::Column* column = grid_->ColumnAt(index.column());
    if (grid_->read_only_ || column == nullptr) return nullptr;
    switch (column->editor) {
      case ColumnEditor::kText:
        return QStyledItemDelegate::createEditor(parent, option, index);
      case ColumnEditor::kCombo:
      case ColumnEditor::kList:
        return NewCombo(parent, *column, index);
      case ColumnEditor::kReadOnly:
      case ColumnEditor::kCheckBox:
        break;
    }
    return nullptr;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr) {
      QStyledItemDelegate::setEditorData(editor, index);
      return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(found);
    if (combo->isEditable()) {
      combo->setEditText(text);
    } else {
      // A text that is not a choice shows as the placeholder and is kept.
      combo->setPlaceholderText(found < 0 ? text : QString());
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr) {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    if (combo->isEditable()) {
      model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (combo->currentIndex() >= 0) {
      model->setData(index, combo->currentText(), Qt::EditRole);
    }
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const StringGrid::Column* column = grid_->ColumnAt(index.column());
    if (column != nullptr && column->editor == ColumnEditor::kCheckBox) return CheckEvent(event, option, index);
    if (column != nullptr && !column->double_click_edits && event->type() == QEvent::MouseButtonDblClick) return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const StringGrid::Column* column = grid_->ColumnAt(index.column());
    if (column == nullptr) return;
    if (column->editor == ColumnEditor::kReadOnly) {
      option->backgroundBrush = option->palette.brush(QPalette::Button);
    } else if (column->editor == ColumnEditor::kCheckBox) {
      const QString text = index.data(Qt::DisplayRole).toString();
      option->features |= QStyleOptionViewItem::HasCheckIndicator;
      if (text == column->checked) {
        option->checkState = Qt::Checked;
        option->text.clear();
      } else if (text.isEmpty() || text == column->unchecked) {
        option->checkState = Qt::Unchecked;
        option->text.clear();
      } else {
        option->checkState = Qt::PartiallyChecked;  // a text from the file that is neither; shown beside
      }
    }
  }

 private:
  QComboBox* NewCombo(QWidget* parent, const StringGrid::Column& column, const QModelIndex& index) const {
    auto* combo = new QComboBox(parent);
    combo->setEditable(column.editor == ColumnEditor::kCombo);
    QStringList items;
    if (column.items != nullptr) {
      items.reserve(static_cast<qsizetype>(column.items->size()));
      for (const std::string& text : *column.items) items << Q(text);
    }
    combo->addItems(items);
    combo->setMaxVisibleItems(20);
    if (combo->isEditable()) {
      combo->setInsertPolicy(QComboBox::NoInsert);
      // Case-blind completion would replace a typed "analog input" by the item.
      if (QCompleter* completer = combo->completer()) completer->setCaseSensitivity(Qt::CaseSensitive);
    }
    const QPersistentModelIndex cell(index);
    connect(combo, &QComboBox::activated, this, [this, combo, cell] {
      if (!cell.isValid()) return;
      emit const_cast<GridDelegate*>(this)->commitData(combo);
      emit grid_->ComboChange(cell.column(), cell.row() + 1);
    });
    return combo;
  }

  QRect CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
  }

  // A release on the box, Space or Select ticks; a press or double click on the box does nothing else.
  bool CheckEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !CheckRect(option, index).contains(mouse->position().toPoint())) {
          return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) grid_->ToggleCheck(index.column(), index.row() + 1);
        return true;
      }
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
        grid_->ToggleCheck(index.column(), index.row() + 1);
        return true;
      }
      default:
        return false;
    }
  }

  StringGrid* grid_;
};

// The Qt table of a grid, made when the grid is first shown or asked for.
class GridView : public QTableWidget {
 public:
  explicit GridView(StringGrid* grid) : QTableWidget(grid), grid_(grid) {}

 protected:
  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::ToolTip && grid_->hint_) {
      const auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = indexAt(help->pos());
      const std::string hint = index.isValid() ? grid_->HintAt(index.column(), index.row() + 1) : std::string();
      if (hint.empty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), Q(hint), viewport(), visualRect(index));
      }
      return true;
    }
    return QTableWidget::viewportEvent(event);
  }

 private:
  StringGrid* grid_;
};

StringGrid::StringGrid(QWidget* parent, int col_count, int row_count)
    : QWidget(parent), cells_(std::max(col_count, 0), std::max(row_count, 1)) {
  // As the table it stands for, so that layouts place it alike before and after.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  columns_.resize(static_cast<std::size_t>(ColCount()));
  SetColumnEditor(0, ColumnEditor::kReadOnly);
}

QTableWidget* StringGrid::View() {
  if (view_ == nullptr) MakeView();
  return view_;
}

void StringGrid::showEvent(QShowEvent* event) {
  if (view_ == nullptr) MakeView();
  QWidget::showEvent(event);
}

namespace {

// A table's size hints are those of its scroll area, which costs little to
// make: so layouts that ask before the table is made (a tab page added, a
// splitter sized) place the grid as they will once it is there.
std::pair<QSize, QSize> ScrollAreaHints(const QWidget& like) {
  QAbstractScrollArea probe;
  probe.setStyle(like.style());
  probe.setFont(like.font());
  return {probe.sizeHint(), probe.minimumSizeHint()};
}

}  // namespace

QSize StringGrid::sizeHint() const { return view_ != nullptr ? view_->sizeHint() : ScrollAreaHints(*this).first; }

QSize StringGrid::minimumSizeHint() const {
  return view_ != nullptr ? view_->minimumSizeHint() : ScrollAreaHints(*this).second;
}

namespace {

// The nearest widget before widget in its window's focus chain that Tab can
// reach; none when widget comes first.
QWidget* PreviousTabStop(QWidget* widget) {
  for (QWidget* w = widget->previousInFocusChain(); w != nullptr && w != widget; w = w->previousInFocusChain()) {
    if (w->isWindow()) return nullptr;
    if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr) return w;
  }
  return nullptr;
}

}  // namespace

void StringGrid::MakeView() {
  view_ = new GridView(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // The table takes the grid's place in the Tab order, which its creation
  // would have put last in the window.
  if (QWidget* before = PreviousTabStop(this)) QWidget::setTabOrder(before, view_);
  setFocusProxy(view_);

  view_->setItemDelegate(new GridDelegate(this));
  QHeaderView* rows = view_->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  QHeaderView* header = view_->horizontalHeader();
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(stretch_last_);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  if (select_rows_) view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setWordWrap(false);
  ApplyEditTriggers();  // a writable grid's triggers are a fresh table's
  if (popup_ != nullptr) view_->setContextMenuPolicy(Qt::CustomContextMenu);

  view_->setColumnCount(ColCount());
  view_->setRowCount(RowCount() - 1);
  {
    const QSignalBlocker quiet(view_->model());  // headers change nothing shown
    for (int col = 0; col < ColCount(); ++col) {
      view_->setHorizontalHeaderItem(col, new QTableWidgetItem(Q(cells_.Cells(col, 0))));
    }
  }
  FillItems();
  for (int col = 0; col < ColCount(); ++col) {
    const Column& column = columns_[static_cast<std::size_t>(col)];
    if (column.width >= 0) view_->setColumnWidth(col, column.width);
    if (column.hidden) view_->setColumnHidden(col, true);
  }
  if (current_col_ >= 0 && IsDataRow(current_row_)) view_->setCurrentCell(current_row_ - 1, current_col_);

  connect(view_, &QTableWidget::cellClicked, this, [this](int row, int col) { emit ClickCell(col, row + 1); });
  connect(view_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int col) { emit DblClickCell(col, row + 1); });
  connect(view_, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int previous_row, int previous_col) {
            emit CurrentCellChange(col, row + 1, previous_col, previous_row + 1);
          });
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (popup_ != nullptr) popup_->popup(view_->viewport()->mapToGlobal(at));
  });
  updateGeometry();
}

void StringGrid::SetColCount(int col_count) {
  col_count = std::max(col_count, 0);
  const int old = ColCount();
  platform::CellTable cells(col_count, RowCount());
  if (view_ == nullptr) {
    for (int row = 0; row < RowCount(); ++row) {
      for (int col = 0; col < std::min(old, col_count); ++col) cells.SetCells(col, row, cells_.Cells(col, row));
    }
  }
  cells_ = std::move(cells);
  columns_.resize(static_cast<std::size_t>(col_count));
  if (view_ == nullptr) return;
  view_->setColumnCount(col_count);
  {
    const QSignalBlocker quiet(view_->model());  // empty headers change nothing shown
    for (int col = old; col < col_count; ++col) view_->setHorizontalHeaderItem(col, new QTableWidgetItem());
  }
  FillItems();
}

void StringGrid::SetRowCount(int row_count) {
  cells_.SetRowCount(std::max(row_count, 1));
  if (view_ == nullptr) return;
  view_->setRowCount(RowCount() - 1);
  FillItems();
}

// Every cell has an item, so that every cell can be edited and read alike.
void StringGrid::FillItems() {
  const QSignalBlocker quiet(view_->model());  // new items are no edits
  for (int r = 0; r < view_->rowCount(); ++r) {
    for (int c = 0; c < view_->columnCount(); ++c) {
      if (view_->item(r, c) != nullptr) continue;
      auto* cell = new QTableWidgetItem();
      if (const std::string& text = cells_.Cells(c, r + 1); !text.empty()) cell->setText(Q(text));
      view_->setItem(r, c, cell);
    }
  }
  // The items hold the texts from now on.
  cells_ = platform::CellTable(ColCount(), RowCount());
  view_->viewport()->update();
}

std::string StringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= ColCount()) return {};
  if (view_ == nullptr) return cells_.Cells(col, row);
  if (row == 0) return U(view_->horizontalHeaderItem(col)->text());
  if (!IsDataRow(row)) return {};
  return U(view_->item(row - 1, col)->text());
}

void StringGrid::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  if (view_ == nullptr) {
    cells_.SetCells(col, row, text);
  } else if (row == 0) {
    view_->horizontalHeaderItem(col)->setText(Q(text));
  } else {
    view_->item(row - 1, col)->setText(Q(text));
  }
}

void StringGrid::Load(const platform::CellTable& table) {
  if (view_ == nullptr) {
    platform::CellTable cells = table;  // its header row is never read: the headers stay
    cells.SetRowCount(std::max(table.RowCount(), 1));
    for (int col = 0; col < cells.ColCount(); ++col) cells.SetCells(col, 0, Cells(col, 0));
    cells_ = std::move(cells);
    columns_.resize(static_cast<std::size_t>(ColCount()));
    return;
  }
  const bool updates = view_->updatesEnabled();
  view_->setUpdatesEnabled(false);
  if (table.ColCount() != ColCount()) SetColCount(table.ColCount());
  SetRowCount(std::max(table.RowCount(), 1));
  for (int row = 1; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) {
      const QString text = Q(table.Cells(col, row));
      QTableWidgetItem* cell = view_->item(row - 1, col);
      if (cell->text() != text) cell->setText(text);
    }
  }
  view_->setUpdatesEnabled(updates);
}

platform::CellTable StringGrid::Table() const {
  if (view_ == nullptr) return cells_;
  platform::CellTable table(ColCount(), RowCount());
  for (int row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) table.SetCells(col, row, Cells(col, row));
  }
  return table;
}

void StringGrid::Reset() {
  platform::CellTable table(ColCount(), RowCount());
  table.Reset();
  Load(table);
}

int StringGrid::TableEnd(int key_col) const { return Table().TableEnd(key_col); }

bool StringGrid::RowHasText(int row) const { return Table().RowHasText(row); }

void StringGrid::DeleteRow(int row) {
  platform::CellTable table = Table();
  table.DeleteRow(row);
  Load(table);
}

void StringGrid::InsertRow(int row) {
  platform::CellTable table = Table();
  table.InsertRow(row);
  Load(table);
}

bool StringGrid::ConfirmDeleteRow(int row, const std::string& question) {
  if (read_only_ || !IsDataRow(row)) return false;
  if (!ConfirmYesNo(this, question + std::to_string(row))) return false;
  DeleteRow(row);
  return true;
}

const StringGrid::Column* StringGrid::ColumnAt(int col) const {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return nullptr;
  return &columns_[static_cast<std::size_t>(col)];
}

void StringGrid::SetColumnEditor(int col, ColumnEditor editor) {
  if (ColumnAt(col) == nullptr) return;
  columns_[static_cast<std::size_t>(col)].editor = editor;
  if (view_ != nullptr) view_->viewport()->update();
}

ColumnEditor StringGrid::ColumnEditorOf(int col) const {
  const Column* column = ColumnAt(col);
  return column != nullptr ? column->editor : ColumnEditor::kReadOnly;
}

void StringGrid::SetColumnItems(int col, std::vector<std::string> items) {
  SetColumnItems(col, std::make_shared<const std::vector<std::string>>(std::move(items)));
}

void StringGrid::SetColumnItems(int col, std::shared_ptr<const std::vector<std::string>> items) {
  if (ColumnAt(col) == nullptr) return;
  columns_[static_cast<std::size_t>(col)].items = std::move(items);
}

void StringGrid::SetCheckTexts(int col, const std::string& checked, const std::string& unchecked) {
  if (ColumnAt(col) == nullptr) return;
  columns_[static_cast<std::size_t>(col)].checked = Q(checked);
  columns_[static_cast<std::size_t>(col)].unchecked = Q(unchecked);
}

void StringGrid::SetDoubleClickEdits(int col, bool edits) {
  if (ColumnAt(col) == nullptr) return;
  columns_[static_cast<std::size_t>(col)].double_click_edits = edits;
}

void StringGrid::SetColWidths(const std::vector<int>& widths) {
  for (int col = 0; col < ColCount() && col < static_cast<int>(widths.size()); ++col) {
    const int width = widths[static_cast<std::size_t>(col)];
    columns_[static_cast<std::size_t>(col)].width = width;
    if (view_ != nullptr) view_->setColumnWidth(col, width);
  }
}

void StringGrid::SetColHidden(int col, bool hidden) {
  if (ColumnAt(col) == nullptr) return;
  columns_[static_cast<std::size_t>(col)].hidden = hidden;
  if (view_ != nullptr) view_->setColumnHidden(col, hidden);
}

void StringGrid::SetStretchLastCol(bool stretch) {
  stretch_last_ = stretch;
  if (view_ != nullptr) view_->horizontalHeader()->setStretchLastSection(stretch);
}

void StringGrid::SetSelectRows(bool rows) {
  select_rows_ = rows;
  if (view_ != nullptr) {
    view_->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  }
}

void StringGrid::SetPopupMenu(QMenu* menu) {
  popup_ = menu;
  if (view_ != nullptr) view_->setContextMenuPolicy(menu != nullptr ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void StringGrid::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  if (view_ != nullptr) ApplyEditTriggers();
}

void StringGrid::ApplyEditTriggers() {
  if (read_only_) {
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  } else {
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  }
}

void StringGrid::ToggleCheck(int col, int row) {
  const Column* column = ColumnAt(col);
  if (read_only_ || column == nullptr || column->editor != ColumnEditor::kCheckBox || !IsDataRow(row)) return;
  const bool checked = Q(Cells(col, row)) == column->checked;
  SetCells(col, row, U(checked ? column->unchecked : column->checked));
}

int StringGrid::SelectedRow() const {
  if (view_ == nullptr) return current_col_ >= 0 ? current_row_ : 0;
  return view_->currentRow() >= 0 && view_->currentColumn() >= 0 ? view_->currentRow() + 1 : 0;
}

int StringGrid::SelectedCol() const {
  if (view_ == nullptr) return current_col_;
  return view_->currentRow() >= 0 ? view_->currentColumn() : -1;
}

void StringGrid::SelectCell(int col, int row) {
  if (col < 0 || col >= ColCount() || !IsDataRow(row)) return;
  if (view_ != nullptr) {
    view_->setCurrentCell(row - 1, col);
  } else {
    current_col_ = col;
    current_row_ = row;
  }
}

void StringGrid::CommitOpenEditor() {
  if (view_ == nullptr) return;
  QWidget* editor = view_->indexWidget(view_->currentIndex());
  if (editor == nullptr) return;
  emit view_->itemDelegate()->commitData(editor);
  emit view_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

std::string StringGrid::HintAt(int col, int row) const { return hint_ ? hint_(col, row) : std::string(); }

bool ConfirmDropRowsPastEnd(QWidget* parent, std::initializer_list<GridEnd> grids) {
  for (const GridEnd& end : grids) {
    if (!end.grid->Table().RowsPastEndWithText(end.key_col).empty()) return ConfirmYesNo(parent, kDropRowsQuestion);
  }
  return true;
}

}  // namespace platform::ui
