/*
 * Edits and draws the cells of a GridModel shown in a GridView, choosing each cell's editor from
 * its GridColumn. Text columns get the default line editor, and combo and list columns get a
 * QComboBox filled from the column's items. Check-box columns get no editor: their ticks go
 * straight to the model through editorEvent. The model's row 0 is the header, so every call into
 * GridModel adds one to the view row. Keys that leave a cell commit and close the editor and hand
 * the move to the view.
 */
#include "platform/ui/grid_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QStringList>

#include <limits>
#include <optional>

#include "platform/ui/grid_model.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

namespace {

// A line editor cuts what it is given to 32,767 characters unless told
// otherwise: a longer cell opened and left would lose the rest.
void TakeAnyLength(QLineEdit* line) {
  if (line != nullptr) line->setMaxLength(std::numeric_limits<int>::max());
}

}  // namespace

GridDelegate::GridDelegate(GridModel* cells, GridView* view)
    : QStyledItemDelegate(view), cells_(cells), view_(view) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  // Fixed columns, read-only columns and a read-only grid get no editor, so neither a double click
  // nor a key opens one.
  if (!cells_->Editable(index.column())) return nullptr;
  switch (cells_->ColumnAt(index.column())->editor) {
    case ColumnEditor::kText: {
      QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
      TakeAnyLength(qobject_cast<QLineEdit*>(editor));
      return editor;
    }
    case ColumnEditor::kCombo:
    case ColumnEditor::kList:
      return NewCombo(parent, index);
    // Check-box cells are toggled in CheckEvent rather than through an editor.
    case ColumnEditor::kReadOnly:
    case ColumnEditor::kCheckBox:
      break;
  }
  return nullptr;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (combo == nullptr) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  const QString text = index.data(Qt::EditRole).toString();
  // The match is exact and case-sensitive, so "Analog" and "analog" are different choices. A miss
  // gives -1, which leaves the combo with no current item.
  const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  combo->setCurrentIndex(found);
  if (combo->isEditable()) {
    combo->setEditText(text);
  } else {
    // A text that is not a choice shows as the placeholder and is kept.
    combo->setPlaceholderText(found < 0 ? text : QString());
  }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (combo == nullptr) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  // A list combo left with no choice (index -1, its placeholder showing a text from the file)
  // writes nothing, so that text stays in the cell.
  if (combo->isEditable() || combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  const GridColumn* column = cells_->ColumnAt(index.column());
  if (column != nullptr && column->editor == ColumnEditor::kCheckBox) return CheckEvent(event, option, index);
  // Returning true swallows the double click, so it cannot open the editor in columns whose
  // double_click_edits is false.
  if (column != nullptr && !column->double_click_edits && event->type() == QEvent::MouseButtonDblClick) return true;
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // LeavingKey gives what Leave is to receive, or nothing for keys the editor keeps. Commit and
    // close come first, so the typed text lands in the cell being left before the view moves.
    if (const std::optional<bool> next = GridView::LeavingKey(*static_cast<QKeyEvent*>(event))) {
      auto* editor = qobject_cast<QWidget*>(object);
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      view_->Leave(*next);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const GridColumn* column = cells_->ColumnAt(index.column());
  if (column == nullptr) return;
  if (column->editor == ColumnEditor::kReadOnly || cells_->IsFixedCol(index.column())) {
    option->backgroundBrush = option->palette.brush(QPalette::Button);
  } else if (column->editor == ColumnEditor::kCheckBox) {
    const QString text = index.data(Qt::DisplayRole).toString();
    // With checked "Y" and unchecked "N", "Y" draws a ticked box, "" or "N" draws an empty one,
    // and any other text, such as "maybe", draws a partly ticked box with that text beside it.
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

QWidget* GridDelegate::NewCombo(QWidget* parent, const QModelIndex& index) const {
  const GridColumn& column = *cells_->ColumnAt(index.column());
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
  // A persistent index follows the cell if rows move, and becomes invalid once the cell is gone,
  // so the handler then writes nothing.
  const QPersistentModelIndex cell(index);
  connect(combo, &QComboBox::activated, this, [this, combo, cell] {
    if (!cell.isValid()) return;
    // The choice is committed at once, so the cell holds it before ComboPicked fires. const_cast
    // is needed because NewCombo is const and emitting a signal is not.
    emit const_cast<GridDelegate*>(this)->commitData(combo);
    emit const_cast<GridDelegate*>(this)->ComboPicked(cell);
  });
  return combo;
}

QRect GridDelegate::CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  // initStyleOption runs first so the check indicator feature is set; the style then returns the
  // real box rect.
  initStyleOption(&opt, index);
  const QWidget* widget = option.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
}

// A release on the box, Space or Select ticks; a press or double click on the box does nothing else.
bool GridDelegate::CheckEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !CheckRect(option, index).contains(mouse->position().toPoint())) {
        return false;
      }
      // Only the release ticks, so one click toggles once. The press and the double click also
      // return true, so the view does not handle them.
      if (event->type() == QEvent::MouseButtonRelease) cells_->ToggleCheck(index.column(), index.row() + 1);
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
      cells_->ToggleCheck(index.column(), index.row() + 1);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::ui
