#include "platform/ui/string_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QShowEvent>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

std::vector<std::string> ListItems(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

StringGrid* NewPageGrid(QWidget* page, const char* name, int col_count, int rows) {
  auto* grid = new StringGrid(page, col_count, rows + 1);
  grid->setObjectName(QString::fromUtf8(name));
  grid->SetFixedCols(1);  // the row numbers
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

namespace {

// Ctrl+Tab forwards and Ctrl+Shift+Tab backwards: keys that always leave the grid.
std::optional<bool> LeavingKey(const QKeyEvent& event);

// A line editor cuts what it is given to 32,767 characters unless told
// otherwise: a longer cell opened and left would lose the rest.
void TakeAnyLength(QLineEdit* line) {
  if (line != nullptr) line->setMaxLength(std::numeric_limits<int>::max());
}

}  // namespace

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const StringGrid::Column* column = grid_->ColumnAt(index.column());
    if (!grid_->Editable(index.column())) return nullptr;
    switch (column->editor) {
      case ColumnEditor::kText: {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) TakeAnyLength(line);
        return editor;
      }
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
  // An editor hands Ctrl+Tab on to the window, as the table does.
  bool eventFilter(QObject* object, QEvent* event) override;

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const StringGrid::Column* column = grid_->ColumnAt(index.column());
    if (column == nullptr) return;
    if (column->editor == ColumnEditor::kReadOnly || grid_->IsFixedCol(index.column())) {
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
      TakeAnyLength(combo->lineEdit());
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

// The cells of a grid as Qt sees them: texts become Qt's only here. Made with
// the grid, so it is always the grid's size; every change of size reaches Qt
// in its order: begin, the change of the cells, end.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(StringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

  using QAbstractTableModel::beginInsertColumns;
  using QAbstractTableModel::beginInsertRows;
  using QAbstractTableModel::beginRemoveColumns;
  using QAbstractTableModel::beginRemoveRows;
  using QAbstractTableModel::endInsertColumns;
  using QAbstractTableModel::endInsertRows;
  using QAbstractTableModel::endRemoveColumns;
  using QAbstractTableModel::endRemoveRows;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : grid_->RowCount() - 1;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : grid_->ColCount();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!Inside(index) || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Q(grid_->cells_.Cells(index.column(), index.row() + 1));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    const int count = orientation == Qt::Horizontal ? columnCount() : rowCount();
    if (section < 0 || section >= count) return {};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return Q(grid_->cells_.Cells(section, 0));
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !Inside(index) || !grid_->Editable(index.column())) return false;
    grid_->SetEditedCell(index.column(), index.row() + 1, value.toString());
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!Inside(index)) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
                          Qt::ItemIsDropEnabled;
    if (grid_->Editable(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
  }

  void CellChanged(int col, int row) {
    if (row == 0) {
      emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
      const QModelIndex cell = index(row - 1, col);
      emit dataChanged(cell, cell);
    }
  }
  void RowsChanged(int first_row, int last_row) {
    if (first_row > last_row || columnCount() == 0) return;
    emit dataChanged(index(first_row - 1, 0), index(last_row - 1, columnCount() - 1));
  }

 private:
  bool Inside(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < columnCount();
  }

  StringGrid* grid_;
};

// The Qt table of a grid, made when the grid is first shown or asked for.
class GridView : public QTableView {
 public:
  explicit GridView(StringGrid* grid) : QTableView(grid), grid_(grid) {}

  // Focus to the window's next or previous control.
  void Leave(bool next) { QWidget::focusNextPrevChild(next); }

  // Tab leaves from here: the last cell it reaches (or, backwards, the
  // first) is current, there is no cell to reach, or the grid selects rows.
  bool AtEdge(bool next) const {
    if (grid_->select_rows_) return true;
    const auto [first_col, last_col] = FreeCols();
    const int rows = model()->rowCount();
    if (rows == 0 || first_col < 0) return true;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return false;
    if (next) return current.row() == rows - 1 && current.column() >= last_col;
    return current.row() == 0 && current.column() <= first_col;
  }

 protected:
  bool focusNextPrevChild(bool next) override {
    if (AtEdge(next)) return QWidget::focusNextPrevChild(next);
    const QScopedValueRollback<bool> keyed(grid_->keyed_, true);
    return QTableView::focusNextPrevChild(next);
  }

  // The keys move over the columns a user can be in: never a fixed or hidden
  // one. A grid of rows moves by rows only: Home and End go to its first and
  // last row, the left and right arrows stay.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QAbstractItemModel* cells = model();
    const int rows = cells->rowCount();
    const auto [first_col, last_col] = FreeCols();
    if (rows == 0 || first_col < 0) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return cells->index(0, first_col);
    const bool by_rows = grid_->select_rows_;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    int row = current.row();
    int col = current.column();
    switch (action) {
      case MoveNext:
        col = FreeColAfter(col, 1);
        if (col < 0) {
          col = first_col;
          row = row + 1 < rows ? row + 1 : 0;
        }
        break;
      case MovePrevious:
        col = FreeColAfter(col, -1);
        if (col < 0) {
          col = last_col;
          row = row > 0 ? row - 1 : rows - 1;
        }
        break;
      case MoveRight:
      case MoveLeft:
        if (!by_rows) {
          const int moved = FreeColAfter(col, action == MoveRight ? 1 : -1);
          if (moved >= 0) col = moved;
        }
        break;
      case MoveHome:
      case MoveEnd:
        if (by_rows || ctrl) row = action == MoveHome ? 0 : rows - 1;
        if (!by_rows) col = action == MoveHome ? first_col : last_col;
        break;
      default: {  // up, down and the page keys keep the column
        const QModelIndex moved = QTableView::moveCursor(action, modifiers);
        if (moved.isValid()) row = moved.row();
        break;
      }
    }
    return cells->index(row, col);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (const std::optional<bool> next = LeavingKey(*event)) {
      Leave(*next);
      event->accept();
      return;
    }
    const QScopedValueRollback<bool> keyed(grid_->keyed_, true);
    QTableView::keyPressEvent(event);
    grid_->ShowCurrent();
  }

  // A click on a fixed cell makes its row's first free cell current; the
  // selection is always the current cell, or its row.
  void mousePressEvent(QMouseEvent* event) override {
    QTableView::mousePressEvent(event);
    grid_->ShowCurrent();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    QTableView::mouseMoveEvent(event);
    grid_->ShowCurrent();
  }

  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && AtEdge(next)) {
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      Leave(next);
      return;
    }
    const QScopedValueRollback<bool> keyed(grid_->keyed_, true);
    QTableView::closeEditor(editor, hint);
  }

  // Taking the focus by a key with no current cell, the first free cell
  // becomes current (Qt does so only until a current cell was ever set), and
  // the current cell shows as selected: a style may draw no focus frame
  // until a key has moved the focus.
  void focusInEvent(QFocusEvent* event) override {
    const QScopedValueRollback<bool> keyed(
        grid_->keyed_, event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason);
    QTableView::focusInEvent(event);
    if (!currentIndex().isValid() && event->reason() != Qt::MouseFocusReason) {
      const QModelIndex first = moveCursor(MoveNext, Qt::NoModifier);
      if (first.isValid()) grid_->MoveCurrent(first.column(), first.row() + 1);
    }
    grid_->ShowCurrent();
  }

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
    return QTableView::viewportEvent(event);
  }

 private:
  // The first and the last column a user can be in; -1 when there is none.
  std::pair<int, int> FreeCols() const {
    int first = -1;
    int last = -1;
    for (int col = 0; col < model()->columnCount(); ++col) {
      if (!grid_->IsFreeCol(col)) continue;
      if (first < 0) first = col;
      last = col;
    }
    return {first, last};
  }
  // The next free column after col in direction step (1 or -1); -1 when none.
  int FreeColAfter(int col, int step) const {
    for (col += step; col >= 0 && col < model()->columnCount(); col += step) {
      if (grid_->IsFreeCol(col)) return col;
    }
    return -1;
  }

  StringGrid* grid_;
};

namespace {

std::optional<bool> LeavingKey(const QKeyEvent& event) {
  if ((event.modifiers() & Qt::ControlModifier) == 0) return std::nullopt;
  if (event.key() == Qt::Key_Backtab) return false;
  if (event.key() == Qt::Key_Tab) return (event.modifiers() & Qt::ShiftModifier) == 0;
  return std::nullopt;
}

}  // namespace

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (const std::optional<bool> next = LeavingKey(*static_cast<QKeyEvent*>(event))) {
      auto* editor = qobject_cast<QWidget*>(object);
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      grid_->view_->Leave(*next);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

StringGrid::StringGrid(QWidget* parent, int col_count, int row_count)
    : QWidget(parent), cells_(std::max(col_count, 0), std::max(row_count, 1)) {
  // As the table it stands for, so that layouts place it alike before and after.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  columns_.resize(static_cast<std::size_t>(ColCount()));
  SetColumnEditor(0, ColumnEditor::kReadOnly);
  model_ = new GridModel(this);
}

QTableView* StringGrid::View() {
  if (view_ == nullptr) MakeView();
  return view_;
}

QAbstractItemModel* StringGrid::Model() const { return model_; }

void StringGrid::showEvent(QShowEvent* event) {
  if (view_ == nullptr) MakeView();
  QWidget::showEvent(event);
}

void StringGrid::changeEvent(QEvent* event) {
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) hints_.reset();
  QWidget::changeEvent(event);
}

namespace {

// Where the current cell goes when the cells past count go, as Qt moves it:
// to the last one left, or none when none is left.
int KeptInside(int current, int count) { return current < count ? current : count - 1; }

// A table's size hints are those of its scroll area, which costs little to
// make: so layouts that ask before the table is made (a tab page added, a
// splitter sized) place the grid as they will once it is there.
std::pair<QSize, QSize> ScrollAreaHints(const QWidget& like) {
  QAbstractScrollArea probe;
  probe.setStyle(like.style());
  probe.setFont(like.font());
  return {probe.sizeHint(), probe.minimumSizeHint()};
}

// table with col_count columns: the cells of the columns kept, the others empty.
platform::CellTable WithColCount(const platform::CellTable& table, int col_count) {
  platform::CellTable cells(col_count, table.RowCount());
  const int kept = std::min(table.ColCount(), col_count);
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int col = 0; col < kept; ++col) cells.SetCells(col, row, table.Cells(col, row));
  }
  return cells;
}

}  // namespace

const std::pair<QSize, QSize>& StringGrid::Hints() const {
  if (!hints_) hints_ = ScrollAreaHints(*this);
  return *hints_;
}

QSize StringGrid::sizeHint() const { return view_ != nullptr ? view_->sizeHint() : Hints().first; }

QSize StringGrid::minimumSizeHint() const { return view_ != nullptr ? view_->minimumSizeHint() : Hints().second; }

void StringGrid::MakeView() {
  view_ = new GridView(this);
  // A new widget comes last in its window's focus chain: the table takes the
  // grid's place instead, wherever the grid stands.
  setFocusPolicy(Qt::StrongFocus);
  QWidget::setTabOrder(this, view_);
  setFocusPolicy(Qt::NoFocus);
  setFocusProxy(view_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  auto* delegate = new GridDelegate(this);
  view_->setItemDelegate(delegate);
  QHeaderView* rows = view_->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  QHeaderView* header = view_->horizontalHeader();
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(select_rows_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  view_->setWordWrap(false);
  ApplyEditTriggers();  // a writable grid's triggers are a fresh table's
  if (popup_ != nullptr) view_->setContextMenuPolicy(Qt::CustomContextMenu);

  view_->setModel(model_);
  ApplyColumns();
  ShowCurrent();

  connect(view_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit ClickCell(index.column(), index.row() + 1); });
  connect(view_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit DblClickCell(index.column(), index.row() + 1); });
  // Clicks and keys move the table's current cell; the grid takes it.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
    if (syncing_) return;
    if (now.isValid()) {
      MoveCurrent(now.column(), now.row() + 1);
    } else {
      MoveCurrent(-1, 0);
    }
  });
  // A width the user drags is the column's width from then on; the stretched
  // last column is sized by the table, not by the user.
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
    if (applying_ || col < 0 || col >= ColCount() || view_->isColumnHidden(col)) return;
    if (stretch_last_ && col == LastShownCol()) return;
    columns_[static_cast<std::size_t>(col)].width = width;
  });
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (popup_ != nullptr) popup_->popup(view_->viewport()->mapToGlobal(at));
  });
  updateGeometry();
}

void StringGrid::ApplyColumns() {
  const QScopedValueRollback<bool> applying(applying_, true);
  QHeaderView* header = view_->horizontalHeader();
  // From the stretch off, so the sizes do not depend on the order of the
  // settings or on when the table was made.
  header->setStretchLastSection(false);
  for (int col = 0; col < ColCount(); ++col) {
    const int width = columns_[static_cast<std::size_t>(col)].width;
    view_->setColumnHidden(col, false);
    header->resizeSection(col, width >= 0 ? width : header->defaultSectionSize());
  }
  for (int col = 0; col < ColCount(); ++col) {
    if (columns_[static_cast<std::size_t>(col)].hidden) view_->setColumnHidden(col, true);
  }
  header->setStretchLastSection(stretch_last_);
}

bool StringGrid::IsFixedCol(int col) const { return col >= 0 && col < std::min(fixed_cols_, ColCount()); }

bool StringGrid::Editable(int col) const {
  const Column* column = ColumnAt(col);
  return !read_only_ && column != nullptr && column->editor != ColumnEditor::kReadOnly && !IsFixedCol(col);
}

int StringGrid::LastShownCol() const {
  for (int col = ColCount() - 1; col >= 0; --col) {
    if (!columns_[static_cast<std::size_t>(col)].hidden) return col;
  }
  return -1;
}

bool StringGrid::IsFreeCol(int col) const {
  const Column* column = ColumnAt(col);
  return column != nullptr && !column->hidden && !IsFixedCol(col);
}

int StringGrid::FirstFreeCol() const {
  for (int col = 0; col < ColCount(); ++col) {
    if (IsFreeCol(col)) return col;
  }
  return ColCount() > fixed_cols_ ? fixed_cols_ : -1;  // every free column hidden: the first of them
}

void StringGrid::MoveCurrent(int col, int row) {
  if (IsFixedCol(col)) col = FirstFreeCol();
  if (col < 0 || col >= ColCount() || !IsDataRow(row)) {
    col = -1;
    row = 0;
  }
  const int previous_col = current_col_;
  const int previous_row = current_row_;
  current_col_ = col;
  current_row_ = row;
  ShowCurrent();
  if (col == previous_col && row == previous_row) return;
  emit CurrentCellChange(col, row, previous_col, previous_row);
  // A cell the keys moved to is picked, as a click picks it.
  if (keyed_ && col >= 0) emit ClickCell(col, row);
}

void StringGrid::ShowCurrent() {
  if (view_ == nullptr) return;
  const QScopedValueRollback<bool> quiet(syncing_, true);
  QItemSelectionModel* selection = view_->selectionModel();
  const QModelIndex current = current_col_ >= 0 ? model_->index(current_row_ - 1, current_col_) : QModelIndex();
  if (!current.isValid()) {
    if (selection->currentIndex().isValid() || selection->hasSelection()) selection->clear();
    return;
  }
  const QItemSelectionModel::SelectionFlags command =
      QItemSelectionModel::ClearAndSelect | (select_rows_ ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
  if (selection->currentIndex() != current) {
    selection->setCurrentIndex(current, command);
  } else {
    selection->select(current, command);
  }
}

void StringGrid::ResizeCells(int col_count, int row_count) {
  const QScopedValueRollback<bool> quiet(syncing_, true);
  const QScopedValueRollback<bool> applying(applying_, true);
  const int col_count_before = ColCount();
  const auto set_cols = [this](int count) {
    cells_ = WithColCount(cells_, count);
    columns_.resize(static_cast<std::size_t>(count));
  };
  if (col_count < ColCount()) {
    model_->beginRemoveColumns(QModelIndex(), col_count, ColCount() - 1);
    set_cols(col_count);
    model_->endRemoveColumns();
  }
  if (row_count < RowCount()) {
    model_->beginRemoveRows(QModelIndex(), row_count - 1, RowCount() - 2);
    cells_.SetRowCount(row_count);
    model_->endRemoveRows();
  }
  if (col_count > ColCount()) {
    model_->beginInsertColumns(QModelIndex(), ColCount(), col_count - 1);
    set_cols(col_count);
    model_->endInsertColumns();
  }
  if (row_count > RowCount()) {
    model_->beginInsertRows(QModelIndex(), RowCount() - 1, row_count - 2);
    cells_.SetRowCount(row_count);
    model_->endInsertRows();
  }
  if (view_ != nullptr && ColCount() != col_count_before) ApplyColumns();
}

void StringGrid::Resize(int col_count, int row_count) {
  const int current_col = current_col_ >= 0 ? KeptInside(current_col_, col_count) : -1;
  const int current_row = current_col >= 0 ? KeptInside(current_row_, row_count) : 0;
  ResizeCells(col_count, row_count);
  MoveCurrent(current_col, current_row);
}

void StringGrid::SetColCount(int col_count) {
  col_count = std::max(col_count, 0);
  if (col_count != ColCount()) Resize(col_count, RowCount());
}

void StringGrid::SetRowCount(int row_count) {
  row_count = std::max(row_count, 1);
  if (row_count != RowCount()) Resize(ColCount(), row_count);
}

std::string StringGrid::Cells(int col, int row) const { return cells_.Cells(col, row); }

void StringGrid::SetCells(int col, int row, std::string_view text) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  if (cells_.Cells(col, row) == text) return;
  cells_.SetCells(col, row, text);
  model_->CellChanged(col, row);
}

void StringGrid::SetEditedCell(int col, int row, const QString& text) {
  if (text == Q(cells_.Cells(col, row))) return;
  SetCells(col, row, U(text));
}

void StringGrid::Load(const platform::CellTable& table) {
  const int col_count = table.ColCount();
  const int row_count = std::max(table.RowCount(), 1);
  // A current cell the new table does not hold is gone, not moved.
  const bool kept = current_col_ < col_count && current_row_ < row_count;
  const int current_col = kept ? current_col_ : -1;
  const int current_row = kept ? current_row_ : 0;
  ResizeCells(col_count, row_count);
  platform::CellTable cells = table;  // its header row is never read: the headers stay
  cells.SetRowCount(row_count);
  for (int col = 0; col < col_count; ++col) cells.SetCells(col, 0, cells_.Cells(col, 0));
  cells_ = std::move(cells);
  model_->RowsChanged(1, RowCount() - 1);
  MoveCurrent(current_col, current_row);
}

void StringGrid::Reset() {
  cells_.Reset();
  model_->RowsChanged(1, RowCount() - 1);
}

int StringGrid::TableEnd(int key_col) const { return cells_.TableEnd(key_col); }

bool StringGrid::RowHasText(int row) const { return cells_.RowHasText(row); }

void StringGrid::DeleteRow(int row) {
  if (!IsDataRow(row)) return;
  cells_.DeleteRow(row);
  model_->RowsChanged(row, RowCount() - 1);
}

void StringGrid::InsertRow(int row) {
  if (!IsDataRow(row)) return;
  cells_.InsertRow(row);
  model_->RowsChanged(row, RowCount() - 1);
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

void StringGrid::SetFixedCols(int count) {
  fixed_cols_ = std::max(count, 0);
  if (view_ != nullptr) view_->viewport()->update();
  MoveCurrent(current_col_, current_row_);  // off a column that is fixed now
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
    columns_[static_cast<std::size_t>(col)].width = std::max(widths[static_cast<std::size_t>(col)], -1);
  }
  if (view_ != nullptr) ApplyColumns();
}

void StringGrid::SetColHidden(int col, bool hidden) {
  if (ColumnAt(col) == nullptr) return;
  columns_[static_cast<std::size_t>(col)].hidden = hidden;
  if (view_ != nullptr) ApplyColumns();
}

void StringGrid::SetStretchLastCol(bool stretch) {
  stretch_last_ = stretch;
  if (view_ != nullptr) ApplyColumns();
}

void StringGrid::SetSelectRows(bool rows) {
  select_rows_ = rows;
  if (view_ == nullptr) return;
  view_->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  ShowCurrent();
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
  if (!Editable(col) || column->editor != ColumnEditor::kCheckBox || !IsDataRow(row)) return;
  const bool checked = Q(Cells(col, row)) == column->checked;
  SetCells(col, row, U(checked ? column->unchecked : column->checked));
}

int StringGrid::SelectedRow() const { return current_row_; }

int StringGrid::SelectedCol() const { return current_col_; }

void StringGrid::SelectCell(int col, int row) {
  if (col < 0 || col >= ColCount() || !IsDataRow(row)) return;
  MoveCurrent(col, row);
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
