// How a grid's cells are edited and drawn: text and drop-down editors that
// take any length, check boxes ticked by a click or Space, the fixed and
// read-only columns in the fixed colour.
#pragma once

#include <QStyledItemDelegate>

namespace platform::ui {

class GridModel;
class GridView;

class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  GridDelegate(GridModel* cells, GridView* view);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 signals:
  // The user picked a choice of a drop-down, after the cell took it.
  void ComboPicked(const QModelIndex& cell);

 protected:
  // An editor hands Ctrl+Tab on to the window, as the table does.
  bool eventFilter(QObject* object, QEvent* event) override;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  QWidget* NewCombo(QWidget* parent, const QModelIndex& index) const;
  QRect CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  bool CheckEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index);

  GridModel* cells_;
  GridView* view_;
};

}  // namespace platform::ui
