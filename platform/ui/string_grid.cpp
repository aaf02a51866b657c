#include "platform/ui/string_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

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
    items.reserve(static_cast<qsizetype>(column.items.size()));
    for (const std::string& text : column.items) items << Q(text);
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

StringGrid::StringGrid(QWidget* parent, int col_count, int row_count) : QTableWidget(parent) {
  setItemDelegate(new GridDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) { emit ClickCell(col, row + 1); });
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { emit DblClickCell(col, row + 1); });
  built_ = std::max(col_count, 0) * std::max(row_count - 1, 0) <= kBuildAtOnceCells;
  SetColCount(col_count);
  SetRowCount(row_count);
  SetColumnEditor(0, ColumnEditor::kReadOnly);
}

void StringGrid::SetColCount(int col_count) {
  col_count = std::max(col_count, 0);
  const int old = columnCount();
  setColumnCount(col_count);
  columns_.resize(static_cast<std::size_t>(col_count));
  {
    const QSignalBlocker quiet(model());  // empty headers change nothing shown
    for (int col = old; col < col_count; ++col) setHorizontalHeaderItem(col, new QTableWidgetItem());
  }
  if (built_) {
    FillItems(platform::CellTable());
  } else {
    platform::CellTable cells(col_count, RowCount());
    for (int row = 1; row < RowCount(); ++row) {
      for (int col = 0; col < std::min(old, col_count); ++col) cells.SetCells(col, row, pending_.Cells(col, row));
    }
    pending_ = std::move(cells);
  }
}

void StringGrid::SetRowCount(int row_count) {
  setRowCount(std::max(row_count - 1, 0));
  if (built_) {
    FillItems(platform::CellTable());
  } else {
    pending_.SetRowCount(RowCount());
  }
}

// Once built, every cell has an item, so that every cell can be edited and read alike.
void StringGrid::FillItems(const platform::CellTable& texts) {
  const QSignalBlocker quiet(model());  // new items are no edits
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      if (item(r, c) != nullptr) continue;
      auto* cell = new QTableWidgetItem();
      if (const std::string& text = texts.Cells(c, r + 1); !text.empty()) cell->setText(Q(text));
      setItem(r, c, cell);
    }
  }
  viewport()->update();
}

void StringGrid::BuildItems() {
  if (built_) return;
  built_ = true;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = nullptr;
  const platform::CellTable texts = std::move(pending_);
  pending_ = platform::CellTable();
  FillItems(texts);
}

void StringGrid::WatchWindow() {
  QWidget* top = window();
  if (top == this) top = nullptr;
  if (top == watched_) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = top;
  if (watched_) watched_->installEventFilter(this);
}

bool StringGrid::event(QEvent* event) {
  if (!built_ && (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange)) WatchWindow();
  return QTableWidget::event(event);
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
  // The window's show event comes before its show handler, which may fill the grid.
  if (watched == watched_ && event->type() == QEvent::Show) BuildItems();
  return QTableWidget::eventFilter(watched, event);
}

void StringGrid::showEvent(QShowEvent* event) {
  BuildItems();
  QTableWidget::showEvent(event);
}

std::string StringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= ColCount()) return {};
  if (row == 0) return U(horizontalHeaderItem(col)->text());
  if (!IsDataRow(row)) return {};
  if (!built_) return pending_.Cells(col, row);
  return U(item(row - 1, col)->text());
}

void StringGrid::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= ColCount()) return;
  if (row == 0) {
    horizontalHeaderItem(col)->setText(Q(text));
  } else if (IsDataRow(row) && built_) {
    item(row - 1, col)->setText(Q(text));
  } else if (IsDataRow(row)) {
    pending_.SetCells(col, row, text);
  }
}

void StringGrid::Load(const platform::CellTable& table) {
  if (!built_) {
    if (table.ColCount() != ColCount()) SetColCount(table.ColCount());
    SetRowCount(std::max(table.RowCount(), 1));
    pending_ = table;  // its header row is never read: the headers stay
    pending_.SetRowCount(RowCount());
    return;
  }
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  if (table.ColCount() != ColCount()) SetColCount(table.ColCount());
  SetRowCount(std::max(table.RowCount(), 1));
  for (int row = 1; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) {
      const QString text = Q(table.Cells(col, row));
      QTableWidgetItem* cell = item(row - 1, col);
      if (cell->text() != text) cell->setText(text);
    }
  }
  setUpdatesEnabled(updates);
}

platform::CellTable StringGrid::Table() const {
  platform::CellTable table = built_ ? platform::CellTable(ColCount(), RowCount()) : pending_;
  for (int row = 0; row < (built_ ? RowCount() : 1); ++row) {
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
  viewport()->update();
}

ColumnEditor StringGrid::ColumnEditorOf(int col) const {
  const Column* column = ColumnAt(col);
  return column != nullptr ? column->editor : ColumnEditor::kReadOnly;
}

void StringGrid::SetColumnItems(int col, const std::vector<std::string>& items) {
  if (ColumnAt(col) == nullptr) return;
  columns_[static_cast<std::size_t>(col)].items = items;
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
    setColumnWidth(col, widths[static_cast<std::size_t>(col)]);
  }
}

void StringGrid::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  if (read_only) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  } else {
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
  }
}

void StringGrid::ToggleCheck(int col, int row) {
  const Column* column = ColumnAt(col);
  if (read_only_ || column == nullptr || column->editor != ColumnEditor::kCheckBox || !IsDataRow(row)) return;
  const bool checked = Q(Cells(col, row)) == column->checked;
  SetCells(col, row, U(checked ? column->unchecked : column->checked));
}

int StringGrid::SelectedRow() const { return currentRow() >= 0 && currentColumn() >= 0 ? currentRow() + 1 : 0; }

int StringGrid::SelectedCol() const { return currentRow() >= 0 ? currentColumn() : -1; }

void StringGrid::SelectCell(int col, int row) {
  if (col >= 0 && col < ColCount() && IsDataRow(row)) setCurrentCell(row - 1, col);
}

std::string StringGrid::HintAt(int col, int row) const { return hint_ ? hint_(col, row) : std::string(); }

bool StringGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && hint_) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const std::string hint = index.isValid() ? HintAt(index.column(), index.row() + 1) : std::string();
    if (hint.empty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), Q(hint), viewport(), visualRect(index));
    }
    return true;
  }
  return QTableWidget::viewportEvent(event);
}

bool ConfirmDropRowsPastEnd(QWidget* parent, std::initializer_list<GridEnd> grids) {
  for (const GridEnd& end : grids) {
    if (!end.grid->Table().RowsPastEndWithText(end.key_col).empty()) return ConfirmYesNo(parent, kDropRowsQuestion);
  }
  return true;
}

}  // namespace platform::ui
