#include "platform/ui/string_grid.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model_check.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace {

using platform::ui::Answer;
using platform::ui::BoxKind;
using platform::ui::ColumnEditor;
using platform::ui::StringGrid;

constexpr int kText = 1;
constexpr int kCombo = 2;
constexpr int kList = 3;
constexpr int kCheck = 4;

class Grid : public testing::Test {
 protected:
  Grid() : grid(nullptr, 5, 6) {
    grid.SetColumnEditor(kCombo, ColumnEditor::kCombo);
    grid.SetColumnItems(kCombo, {"Analog Input", "Binary Input"});
    grid.SetColumnEditor(kList, ColumnEditor::kList);
    grid.SetColumnItems(kList, {"0", "1", "2"});
    grid.SetColumnEditor(kCheck, ColumnEditor::kCheckBox);
    grid.Reset();
  }

  std::vector<std::string> Column(int col) const {
    std::vector<std::string> cells;
    for (int r = 1; r < grid.RowCount(); ++r) cells.push_back(grid.Cells(col, r));
    return cells;
  }

  // Opens the cell's editor as a double click would and returns it.
  QWidget* OpenEditor(int col, int row) {
    grid.View()->edit(grid.View()->model()->index(row - 1, col));
    return grid.View()->indexWidget(grid.View()->model()->index(row - 1, col));
  }
  // Closes it as leaving the cell does.
  void CloseEditor(QWidget* editor) {
    emit grid.View()->itemDelegate()->commitData(editor);
    emit grid.View()->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QApplication::processEvents();
  }
  // Closes it with Enter.
  void PressEnter(QWidget* editor) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    QApplication::processEvents();
  }

  platform::ui::MessageRecorder messages;
  StringGrid grid;
};

TEST_F(Grid, CellsAreAddressedByColumnAndRowWithTheHeaderAsRowZero) {
  grid.SetCells(1, 0, "Name");
  grid.SetCells(2, 5, "last");
  EXPECT_EQ(grid.RowCount(), 6);
  const QAbstractItemModel* model = grid.View()->model();
  EXPECT_EQ(model->rowCount(), 5);  // Qt's rows are the data rows
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model->index(4, 2).data().toString(), "last");
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(grid.Cells(2, 6), "");
  grid.SetCells(2, 6, "outside");
  grid.SetCells(5, 1, "outside");
  EXPECT_EQ(grid.RowCount(), 6);

  platform::CellTable table = grid.Table();
  EXPECT_EQ(table.Cells(1, 0), "Name");
  table.SetCells(1, 0, "ignored");
  table.SetCells(3, 2, "loaded");
  table.SetRowCount(3);
  grid.Load(table);
  EXPECT_EQ(grid.Cells(1, 0), "Name");  // headers stay
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cells(3, 2), "loaded");
}

TEST_F(Grid, DeleteAsksAndMovesTheRowsBelowUp) {
  for (int r = 1; r <= 3; ++r) grid.SetCells(kText, r, "r" + std::to_string(r));
  messages.QueueAnswer(Answer::kNo);
  EXPECT_FALSE(grid.ConfirmDeleteRow(2, "Delete row "));
  EXPECT_EQ(Column(kText), (std::vector<std::string>{"r1", "r2", "r3", "", ""}));

  messages.QueueAnswer(Answer::kYes);
  EXPECT_TRUE(grid.ConfirmDeleteRow(2, "Delete row "));
  EXPECT_EQ(Column(kText), (std::vector<std::string>{"r1", "r3", "", "", ""}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  ASSERT_EQ(messages.boxes().size(), 2u);
  EXPECT_EQ(messages.boxes()[1].kind, BoxKind::kConfirmYesNo);
  EXPECT_EQ(messages.boxes()[1].text, "Delete row 2");

  // No data row: no question.
  EXPECT_FALSE(grid.ConfirmDeleteRow(0, "Delete row "));
  EXPECT_FALSE(grid.ConfirmDeleteRow(6, "Delete row "));
  EXPECT_EQ(messages.boxes().size(), 2u);
  EXPECT_EQ(grid.SelectedRow(), 0);
  grid.SelectCell(kText, 4);
  EXPECT_EQ(grid.SelectedRow(), 4);
}

TEST_F(Grid, TableEndsAtTheFirstBlankKey) {
  grid.SetCells(kText, 1, "a");
  grid.SetCells(kText, 2, " \t");
  grid.SetCells(kText, 3, "c");
  EXPECT_EQ(grid.TableEnd(kText), 2);
  EXPECT_EQ(grid.TableEnd(kCombo), 1);
  grid.SetColHidden(kText, true);  // hidden cells keep their texts
  EXPECT_EQ(grid.TableEnd(kText), 2);
}

TEST_F(Grid, ListAndComboEditorsKeepWhatTheyDoNotChange) {
  const std::vector<std::pair<int, const char*>> kept = {
      {kList, "7"}, {kList, ""}, {kList, "2"}, {kCombo, "analog input"}, {kCombo, "Proprietary 300"}, {kCombo, ""}};
  for (const bool enter : {false, true}) {
    for (const auto& [col, text] : kept) {
      grid.SetCells(col, 1, text);
      QWidget* editor = OpenEditor(col, 1);
      ASSERT_NE(qobject_cast<QComboBox*>(editor), nullptr) << text;
      if (enter) {
        PressEnter(editor);
        EXPECT_EQ(grid.View()->indexWidget(grid.View()->model()->index(0, col)), nullptr) << "still open";
      } else {
        CloseEditor(editor);
      }
      EXPECT_EQ(grid.Cells(col, 1), text) << enter;
    }
  }

  // A pick by the user replaces the kept text and is announced.
  std::vector<std::pair<int, int>> changes;
  QObject::connect(&grid, &StringGrid::ComboChange, [&changes](int col, int row) { changes.emplace_back(col, row); });
  grid.SetCells(kList, 2, "7");
  auto* list = qobject_cast<QComboBox*>(OpenEditor(kList, 2));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentIndex(), -1);
  list->setCurrentIndex(1);
  emit list->activated(1);
  EXPECT_EQ(grid.Cells(kList, 2), "1");
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{kList, 2}}));
  CloseEditor(list);

  // Cells set by code announce nothing; typed text stays as typed.
  grid.SetCells(kList, 3, "2");
  auto* combo = qobject_cast<QComboBox*>(OpenEditor(kCombo, 3));
  ASSERT_NE(combo, nullptr);
  combo->setEditText("binary input");
  CloseEditor(combo);
  EXPECT_EQ(grid.Cells(kCombo, 3), "binary input");
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Grid, CheckBoxesTickAndKeepForeignTexts) {
  grid.SetCells(kCheck, 1, "x");
  EXPECT_EQ(OpenEditor(kCheck, 1), nullptr);  // a check box has no editor
  EXPECT_EQ(grid.Cells(kCheck, 1), "x");
  grid.ToggleCheck(kCheck, 1);
  EXPECT_EQ(grid.Cells(kCheck, 1), "Y");
  grid.ToggleCheck(kCheck, 1);
  EXPECT_EQ(grid.Cells(kCheck, 1), "N");

  // Space on the current cell ticks it.
  grid.SelectCell(kCheck, 2);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(grid.View(), &space);  // the table has the focus
  EXPECT_EQ(grid.Cells(kCheck, 2), "Y");

  grid.SetCheckTexts(kCheck, "1", "0");
  grid.ToggleCheck(kCheck, 2);
  EXPECT_EQ(grid.Cells(kCheck, 2), "1");
  grid.ToggleCheck(kText, 2);  // not a check-box column
  EXPECT_EQ(grid.Cells(kText, 2), "");
}

// A long grid on the second page of a window, as the table dialogs hold
// theirs: no Qt table is made before the page first shows, what is written
// before reads back the same after, and the table shows it.
TEST(LongGrid, ReadsAlikeBeforeAndAfterItsWindowFirstShows) {
  constexpr int kRows = 2001;
  QWidget window;
  auto* pages = new QTabWidget(&window);
  auto* first = new QWidget();
  auto* second = new QWidget();
  pages->addTab(first, QStringLiteral("first"));
  pages->addTab(second, QStringLiteral("second"));
  auto* grid = new StringGrid(second, 5, kRows);
  grid->SetColumnEditor(kCheck, ColumnEditor::kCheckBox);
  grid->SetColWidths({40, 50});
  grid->SetReadOnly(false);
  grid->SelectCell(kText, 7);

  grid->Reset();
  grid->SetCells(kText, 0, "Name");
  grid->SetCells(kText, 1, "a");
  grid->SetCells(kText, 2, "b");
  grid->SetCells(kCombo, kRows - 1, "last");
  grid->DeleteRow(1);
  grid->InsertRow(3);
  grid->ToggleCheck(kCheck, 4);
  EXPECT_EQ(grid->RowCount(), kRows);
  EXPECT_EQ(grid->Cells(kText, 1), "b");
  EXPECT_EQ(grid->Cells(kCombo, kRows - 1), "last");  // down and back up
  EXPECT_EQ(grid->Cells(kCheck, 4), "Y");
  EXPECT_EQ(grid->Cells(0, kRows - 1), std::to_string(kRows - 1));
  EXPECT_EQ(grid->TableEnd(kText), 2);
  EXPECT_EQ(grid->SelectedRow(), 7);
  EXPECT_EQ(grid->SelectedCol(), kText);

  platform::CellTable loaded(5, 10);
  loaded.Reset();
  loaded.SetCells(kList, 9, "9");
  StringGrid other(second, 5, kRows);
  other.Load(loaded);
  EXPECT_EQ(other.RowCount(), 10);
  EXPECT_EQ(other.Cells(kList, 9), "9");
  other.Load(grid->Table());
  EXPECT_EQ(other.RowCount(), kRows);

  const platform::CellTable before = grid->Table();
  EXPECT_EQ(before.Cells(kText, 0), "Name");
  EXPECT_FALSE(grid->HasView());
  EXPECT_FALSE(other.HasView());
  window.show();
  QApplication::processEvents();
  EXPECT_FALSE(grid->HasView());  // its page is not shown yet
  pages->setCurrentWidget(second);
  QApplication::processEvents();
  ASSERT_TRUE(grid->HasView());
  QTableView* view = grid->View();
  const QAbstractItemModel* model = view->model();
  EXPECT_EQ(model->rowCount(), kRows - 1);
  EXPECT_EQ(model->index(0, kText).data().toString(), "b");
  EXPECT_EQ(model->index(kRows - 2, kCombo).data().toString(), "last");
  EXPECT_EQ(model->headerData(kText, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(view->columnWidth(1), 50);
  EXPECT_EQ(view->currentIndex().row(), 6);
  EXPECT_EQ(view->editTriggers() & QAbstractItemView::AnyKeyPressed, QAbstractItemView::AnyKeyPressed);
  EXPECT_EQ(grid->Table(), before);
  platform::CellTable loaded_back = other.Table();
  loaded_back.SetCells(kText, 0, "Name");  // a load leaves the headers
  EXPECT_EQ(loaded_back, before);

  int edits = 0;
  QObject::connect(model, &QAbstractItemModel::dataChanged, [&edits] { ++edits; });
  grid->SetCells(kText, 5, "typed");
  EXPECT_EQ(model->index(4, kText).data().toString(), "typed");
  EXPECT_EQ(edits, 1);
}

// A grid between two boxes, as the dialogs place theirs: a layout that asks
// its size before the table is made gets the table's, the settings given
// before reach the table, and Tab reaches the table between the two boxes.
TEST(GridInAWindow, IsLaidOutAndWalkedAsItsTable) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* grid = new StringGrid(&window, 3, 4);
  auto* after = new QLineEdit(&window);
  QMenu menu;
  grid->SetPopupMenu(&menu);
  grid->SetSelectRows(true);
  grid->SetStretchLastCol(true);
  grid->SetColHidden(1, true);
  const QSize hint = grid->sizeHint();
  const QSize minimum = grid->minimumSizeHint();
  EXPECT_FALSE(grid->HasView());

  QTableView table(&window);
  table.hide();
  EXPECT_EQ(hint, table.sizeHint());
  EXPECT_EQ(minimum, table.minimumSizeHint());

  window.show();
  window.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(grid->HasView());
  QTableView* view = grid->View();
  EXPECT_EQ(grid->sizeHint(), hint);
  EXPECT_EQ(grid->minimumSizeHint(), minimum);
  EXPECT_EQ(view->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(view->horizontalHeader()->stretchLastSection());
  EXPECT_TRUE(view->isColumnHidden(1));
  EXPECT_EQ(view->geometry(), grid->rect());
  EXPECT_EQ(view->editTriggers(), table.editTriggers());  // never set read-only: a fresh table's
  view->horizontalHeader()->resizeSection(0, 140);  // as a drag of its edge does
  grid->SetColHidden(2, true);
  grid->SetColHidden(1, false);
  EXPECT_EQ(view->columnWidth(0), 140) << "a width the user gave is kept";
  QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(5, 5));
  QApplication::sendEvent(view->viewport(), &right_click);
  EXPECT_TRUE(menu.isVisible());
  menu.hide();

  // Tab inside the table moves between its cells, so the walk goes in from both sides.
  for (const auto& [from, key] : {std::pair{before, Qt::Key_Tab}, std::pair{after, Qt::Key_Backtab}}) {
    from->setFocus();
    QApplication::processEvents();
    QKeyEvent tab(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(from, &tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), view) << key;
  }

  // From an open editor, Ctrl+Tab anywhere and Tab in the last cell keep
  // what was typed and leave the grid.
  const struct {
    int col, row;
    Qt::KeyboardModifiers modifiers;
  } leaving[] = {{2, 1, Qt::ControlModifier}, {2, 3, Qt::NoModifier}};
  for (const auto& c : leaving) {
    view->setFocus();
    grid->SelectCell(c.col, c.row);
    const QModelIndex cell = view->model()->index(c.row - 1, c.col);
    view->edit(cell);
    auto* typing = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(typing, nullptr) << c.row;
    typing->setText(QStringLiteral("typed"));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, c.modifiers);
    QApplication::sendEvent(typing, &tab);
    QApplication::processEvents();
    EXPECT_EQ(grid->Cells(c.col, c.row), "typed") << c.row;
    EXPECT_EQ(QApplication::focusWidget(), after) << c.row;
    EXPECT_EQ(view->indexWidget(cell), nullptr) << "still open";
  }
}

TEST_F(Grid, ReadOnlyGridChangesNothing) {
  grid.SetReadOnly(true);
  grid.ToggleCheck(kCheck, 1);
  EXPECT_EQ(grid.Cells(kCheck, 1), "");
  EXPECT_EQ(OpenEditor(kText, 1), nullptr);
  EXPECT_EQ(OpenEditor(kList, 1), nullptr);
  grid.SetCells(kText, 1, "x");
  EXPECT_FALSE(grid.ConfirmDeleteRow(1, "Delete row "));
  EXPECT_TRUE(messages.boxes().empty());
  grid.SetReadOnly(false);
  EXPECT_EQ(OpenEditor(0, 1), nullptr);  // the row-number column
  EXPECT_NE(OpenEditor(kText, 2), nullptr);
}

// A cell of any length opened and left as it was keeps its bytes; what is
// typed into it is kept whole.
TEST_F(Grid, ALongCellOpenedAndLeftKeepsItsBytes) {
  const std::string text = std::string(40000, 'x') + "\xB0" + "end";  // past a line editor's 32,767, not UTF-8
  grid.SetColumnEditor(kList, ColumnEditor::kText);  // a third free-text column
  for (const int col : {kText, kCombo, kList}) {
    for (int row = 1; row <= 3; ++row) grid.SetCells(col, row, text);
  }
  for (const int col : {kText, kCombo, kList}) {
    const std::string where = "column " + std::to_string(col);
    grid.SelectCell(col, 1);  // F2, then Enter
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(grid.View(), &f2);
    QWidget* editor = grid.View()->indexWidget(grid.View()->currentIndex());
    ASSERT_NE(editor, nullptr) << where;
    PressEnter(editor);
    EXPECT_EQ(grid.Cells(col, 1), text) << where << ": F2, Enter";
    CloseEditor(OpenEditor(col, 2));  // opened and left
    EXPECT_EQ(grid.Cells(col, 2), text) << where << ": left";
    QWidget* typing = OpenEditor(col, 3);
    auto* line = qobject_cast<QLineEdit*>(typing);
    if (auto* combo = qobject_cast<QComboBox*>(typing)) line = combo->lineEdit();
    ASSERT_NE(line, nullptr) << where;
    line->setText(QString::fromStdString(std::string(40000, 'y')) + QStringLiteral("\u00B0"));
    CloseEditor(typing);
    EXPECT_EQ(grid.Cells(col, 3), std::string(40000, 'y') + "\xC2\xB0") << where << ": typed";
  }
}

// Qt's checks hold over every change of the grid, with its table made or not:
// each change of size is told with the cells still as they were at its begin
// and as they are at its end; nothing outside the cells reads as a text; a
// cell no one can edit says so and takes nothing; a Load tells its new
// current cell once the new table is in.
TEST(GridModel, KeepsQtsContractWithOrWithoutItsTable) {
  for (const bool with_table : {false, true}) {
    const std::string where = with_table ? "with its table" : "without";
    StringGrid grid(nullptr, 4, 5);
    QAbstractItemModel* model = grid.Model();
    ASSERT_NE(model, nullptr);
    const ModelCheck check(model);
    if (with_table) {
      EXPECT_EQ(grid.View()->model(), model);
    }
    grid.Reset();
    grid.SetCells(1, 0, "Name");
    grid.SetCells(2, 4, "bottom");
    grid.SetCells(3, 1, "right");

    std::vector<std::string> going;
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, [&](const QModelIndex&, int first, int last) {
      for (int row = first; row <= last; ++row) going.push_back("row " + platform::ui::U(model->index(row, 2).data().toString()));
    });
    QObject::connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, [&](const QModelIndex&, int first, int last) {
      for (int col = first; col <= last; ++col) going.push_back("col " + platform::ui::U(model->index(0, col).data().toString()));
    });
    const QModelIndex stale = model->index(3, 3);
    grid.SetRowCount(3);
    grid.SetColCount(3);
    EXPECT_EQ(going, (std::vector<std::string>{"row ", "row bottom", "col right"})) << where;
    EXPECT_FALSE(model->data(stale).isValid()) << where;  // an index from before: outside now
    for (const auto& [section, orientation] : {std::pair{-1, Qt::Horizontal}, std::pair{3, Qt::Horizontal},
                                               std::pair{-1, Qt::Vertical}, std::pair{2, Qt::Vertical}}) {
      EXPECT_FALSE(model->headerData(section, orientation).isValid()) << where << " " << section;
    }
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name") << where;

    grid.SetColumnEditor(2, ColumnEditor::kReadOnly);
    const QModelIndex number = model->index(0, 0);
    const QModelIndex text = model->index(0, 1);
    const QModelIndex fixed_text = model->index(0, 2);
    EXPECT_FALSE(model->flags(number) & Qt::ItemIsEditable) << where;
    EXPECT_FALSE(model->flags(fixed_text) & Qt::ItemIsEditable) << where;
    EXPECT_FALSE(model->setData(fixed_text, QStringLiteral("typed"))) << where;
    EXPECT_FALSE(model->setData(number, QStringLiteral("typed"))) << where;
    EXPECT_TRUE(model->flags(text) & Qt::ItemIsEditable) << where;
    grid.SetReadOnly(true);
    EXPECT_FALSE(model->flags(text) & Qt::ItemIsEditable) << where;
    EXPECT_FALSE(model->setData(text, QStringLiteral("typed"))) << where;
    grid.SetReadOnly(false);
    EXPECT_TRUE(model->setData(text, QStringLiteral("typed"))) << where;
    EXPECT_EQ(grid.Cells(1, 1), "typed") << where;
    EXPECT_EQ(grid.Cells(0, 1), "1") << where;
    EXPECT_EQ(grid.Cells(2, 1), "") << where;

    std::vector<std::string> told;
    QObject::connect(&grid, &StringGrid::CurrentCellChange, [&](int col, int row, int, int) {
      told.push_back(grid.Cells(1, 1) + " at " + std::to_string(col) + "," + std::to_string(row));
    });
    grid.SelectCell(2, 2);
    platform::CellTable wide(6, 9);
    wide.SetCells(1, 1, "wide");
    grid.Load(wide);  // the current cell is inside: kept
    platform::CellTable narrow(2, 2);
    narrow.SetCells(1, 1, "narrow");
    grid.Load(narrow);  // outside: gone
    EXPECT_EQ(told, (std::vector<std::string>{"typed at 2,2", "narrow at -1,0"})) << where;
    EXPECT_THAT(ModelCheck::Failures(), testing::IsEmpty()) << where;
  }
}

// Layouts ask a grid without a table for its size again and again: the
// scroll area that tells it is made once, not at each asking.
TEST(GridInAWindow, SizeHintBeforeTheTableIsFoundOnce) {
  struct MadeParts : QObject {
    int made = 0;
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::ChildAdded && qobject_cast<QAbstractScrollArea*>(object) != nullptr) ++made;
      return false;
    }
  } parts;
  qApp->installEventFilter(&parts);
  StringGrid grid(nullptr, 3, 4);
  QFont font = grid.font();
  font.setPointSize(font.pointSize() + 13);  // one no other test measures at
  grid.setFont(font);
  const QSize hint = grid.sizeHint();
  const QSize minimum = grid.minimumSizeHint();
  const int first = parts.made;
  EXPECT_GT(first, 0);  // so the count sees a scroll area made
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(grid.sizeHint(), hint);
    EXPECT_EQ(grid.minimumSizeHint(), minimum);
  }
  EXPECT_EQ(parts.made, first);
  qApp->removeEventFilter(&parts);
  EXPECT_FALSE(grid.HasView());
}

TEST_F(Grid, DropRowsQuestionOnlyWhenRowsPastTheEndHoldText) {
  StringGrid other(nullptr, 3, 4);
  other.Reset();
  grid.SetCells(kText, 1, "a");
  EXPECT_TRUE(platform::ui::ConfirmDropRowsPastEnd(nullptr, {{&grid, kText}, {&other, 1}}));
  EXPECT_TRUE(messages.boxes().empty());

  other.SetCells(2, 1, "no key");  // the end row itself holds text
  for (const Answer answer : {Answer::kNo, Answer::kYes}) {
    messages.Clear();
    messages.QueueAnswer(answer);
    EXPECT_EQ(platform::ui::ConfirmDropRowsPastEnd(nullptr, {{&grid, kText}, {&other, 1}}), answer == Answer::kYes);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kConfirmYesNo);
    EXPECT_EQ(messages.boxes()[0].text, platform::ui::kDropRowsQuestion);
  }
}

TEST(GridItems, NumbersRunFromZeroAndNoCountGivesNone) {
  const struct {
    int32_t count;
    std::vector<std::string> items;
  } cases[] = {{INT32_MIN, {}}, {-1, {}}, {0, {}}, {1, {"0"}}, {3, {"0", "1", "2"}}};
  for (const auto& c : cases) EXPECT_EQ(platform::ui::NumberItems(c.count), c.items) << c.count;
  const std::vector<std::string> positions = platform::ui::NumberItems(6000);
  ASSERT_EQ(positions.size(), 6000u);
  EXPECT_EQ(positions.back(), "5999");

  constexpr std::array<std::string_view, 2> kTexts = {"Analog Input", "Binary  Input "};
  EXPECT_EQ(platform::ui::ListItems(kTexts), (std::vector<std::string>{"Analog Input", "Binary  Input "}));
}

}  // namespace

// The same steps on a grid whose table is made before them and on one whose
// table is made after them give the same cells, bytes, current cell and
// signals, and the same table once both have one.
namespace paired {

struct Record {
  StringGrid& grid;
  std::vector<std::string>& log;

  void Note(const std::string& line) const { log.push_back(line); }
  void Cells() const {
    const platform::CellTable table = grid.Table();
    std::string line = "cells " + std::to_string(table.ColCount()) + "x" + std::to_string(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
      for (int col = 0; col < table.ColCount(); ++col) {
        EXPECT_EQ(grid.Cells(col, row), table.Cells(col, row));
        line += " [" + table.Cells(col, row) + "]";
      }
    }
    Note(line);
    Note("current " + std::to_string(grid.SelectedCol()) + "," + std::to_string(grid.SelectedRow()));
  }
  // What the table shows: texts, headers, current cell, hidden columns and widths.
  void Shown() const {
    QTableView* view = grid.View();
    const QAbstractItemModel* model = view->model();
    std::string line = "shown " + std::to_string(model->columnCount()) + "x" + std::to_string(model->rowCount());
    for (int col = 0; col < model->columnCount(); ++col) {
      line += " <" + platform::ui::U(model->headerData(col, Qt::Horizontal).toString()) + ">";
      if (view->isColumnHidden(col)) line += "hidden";
      line += std::to_string(view->columnWidth(col));
    }
    for (int row = 0; row < model->rowCount(); ++row) {
      for (int col = 0; col < model->columnCount(); ++col) {
        line += " [" + platform::ui::U(model->index(row, col).data().toString()) + "]";
      }
    }
    const QModelIndex current = view->currentIndex();
    line += " current " + std::to_string(current.isValid() ? current.column() : -1) + "," +
            std::to_string(current.isValid() ? current.row() + 1 : 0) + " selected";
    QModelIndexList selected = view->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end());
    for (const QModelIndex& cell : selected) line += " " + std::to_string(cell.column()) + "," + std::to_string(cell.row() + 1);
    Note(line);
  }
  // Opens the cell's editor, lets edit change it, and closes it as leaving the cell does.
  void Edit(int col, int row, const std::function<void(QWidget*)>& edit) const {
    QTableView* view = grid.View();
    view->edit(view->model()->index(row - 1, col));
    QWidget* editor = view->indexWidget(view->model()->index(row - 1, col));
    ASSERT_NE(editor, nullptr) << col << "," << row;
    edit(editor);
    emit view->itemDelegate()->commitData(editor);
    emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QApplication::processEvents();
  }
};

struct Case {
  const char* name;
  std::function<void(const Record&)> before;  // while one of the two has no table
  std::function<void(const Record&)> after;   // both have their tables
};

platform::CellTable Loaded(int cols, int rows, std::initializer_list<std::pair<std::pair<int, int>, std::string>> cells) {
  platform::CellTable table(cols, rows);
  table.Reset();
  for (const auto& [at, text] : cells) table.SetCells(at.first, at.second, text);
  return table;
}

const Case kCases[] = {
    {"set before show, then shrink",
     [](const Record& r) {
       r.grid.SetCells(1, 1, "a");
       r.grid.SetCells(2, 5, "e");
       r.grid.SelectCell(2, 5);
       r.Cells();
       r.grid.SetRowCount(3);  // row 5 goes: the current cell moves up into the grid
       EXPECT_EQ(std::pair(r.grid.SelectedCol(), r.grid.SelectedRow()), std::pair(2, 2));
       r.Cells();
       r.grid.SetColCount(2);  // so does column 2
       r.Cells();
       r.grid.SetRowCount(1);  // no data row left: no current cell
       r.Cells();
       r.grid.SetRowCount(4);
       r.grid.SetColCount(4);
       r.Cells();
     },
     [](const Record& r) { r.Shown(); }},
    {"bytes that are not UTF-8",
     [](const Record& r) {
       r.grid.Load(Loaded(4, 4, {{{1, 1}, "T\xB0" "C"}, {{2, 1}, "\xFF"}, {{3, 2}, "plain"}}));
       r.Cells();
     },
     [](const Record& r) {
       r.Shown();
       r.Edit(1, 1, [](QWidget*) {});  // opened and left: the bytes stay
       r.Edit(2, 1, [](QWidget* editor) { qobject_cast<QLineEdit*>(editor)->setText(QStringLiteral("\u00B0F")); });
       EXPECT_EQ(r.grid.Cells(1, 1), "T\xB0" "C");  // the other as read
       EXPECT_EQ(r.grid.Cells(2, 1), "\xC2\xB0" "F");  // the edited cell as UTF-8
       r.Cells();
     }},
    {"header texts",
     [](const Record& r) {
       r.grid.SetCells(1, 0, "Name");
       r.grid.SetCells(3, 0, "Bad \xB0");
       r.grid.Load(Loaded(4, 3, {{{1, 0}, "not a header"}, {{1, 1}, "x"}}));
       r.Cells();
     },
     [](const Record& r) {
       r.Shown();
       r.grid.SetCells(2, 0, "Later");
       r.Shown();
     }},
    {"load wider and narrower",
     [](const Record& r) {
       r.grid.SelectCell(3, 4);
       r.grid.Load(Loaded(6, 8, {{{5, 7}, "far"}}));  // the current cell is inside: kept
       r.Cells();
       r.grid.Load(Loaded(3, 8, {{{2, 2}, "near"}}));  // outside: none
       EXPECT_EQ(r.grid.SelectedCol(), -1);
       r.Cells();
       r.grid.SelectCell(2, 7);
       r.grid.Load(Loaded(3, 3, {}));
       r.Cells();
     },
     [](const Record& r) {
       r.Shown();
       r.grid.Load(Loaded(5, 6, {{{4, 5}, "wide again"}}));
       r.Shown();
     }},
    {"hidden columns and widths",
     [](const Record& r) {
       r.grid.SetColWidths({30, 60, 90});
       r.grid.SetColHidden(2, true);
       r.grid.SetColHidden(3, true);
       r.grid.SetColHidden(3, false);
       r.grid.SetCells(2, 1, "hidden text");
       r.Cells();
     },
     [](const Record& r) { r.Shown(); }},
    {"a width back to Qt's own",
     [](const Record& r) {
       r.grid.SetColWidths({250});
       r.grid.SetColWidths({-1, 40});
     },
     [](const Record& r) {
       r.Shown();
       r.grid.SetColWidths({30, -1});
       r.Shown();
     }},
    {"rows selected after the cell",
     [](const Record& r) {
       r.grid.SelectCell(1, 1);
       r.grid.SetSelectRows(true);
     },
     [](const Record& r) {
       r.Shown();
       r.grid.SetSelectRows(false);
       r.Shown();
     }},
    {"stretch off after widths",
     [](const Record& r) {
       r.grid.SetStretchLastCol(true);
       r.grid.SetColWidths({100, 0, 77});
       r.grid.SetStretchLastCol(false);
     },
     [](const Record& r) {
       r.Shown();
       r.grid.SetStretchLastCol(true);
       r.grid.SetColHidden(3, true);
       r.grid.SetStretchLastCol(false);
       r.Shown();
     }},
    {"shared column choices",
     [](const Record& r) {
       const auto items = std::make_shared<const std::vector<std::string>>(platform::ui::NumberItems(300));
       for (const int col : {1, 2}) {
         r.grid.SetColumnEditor(col, ColumnEditor::kList);
         r.grid.SetColumnItems(col, items);
       }
       r.grid.SetCells(2, 2, "7");
     },
     [](const Record& r) {
       for (const int col : {1, 2}) {
         r.Edit(col, 2, [&r, col](QWidget* editor) {
           auto* list = qobject_cast<QComboBox*>(editor);
           ASSERT_NE(list, nullptr);
           r.Note("choices " + std::to_string(list->count()) + " at " + std::to_string(list->currentIndex()));
           if (col == 1) list->setCurrentIndex(299);
         });
       }
       r.Cells();
     }},
    {"current cell and its signal",
     [](const Record& r) {
       r.grid.SelectCell(1, 2);
       r.grid.SelectCell(1, 2);  // no move, no signal
       r.grid.SelectCell(9, 2);  // outside: ignored
       r.grid.SelectCell(1, 0);
       r.grid.SelectCell(3, 5);
       r.grid.DeleteRow(2);  // cells move, the current cell stays
       r.grid.InsertRow(1);
       r.grid.Reset();
       r.Cells();
     },
     [](const Record& r) {
       r.Shown();
       r.grid.SelectCell(2, 1);
       r.grid.SetRowCount(2);
       r.Shown();
     }},
};

TEST(PairedGrids, ATableMadeFirstOrLastChangesNothing) {
  for (const Case& c : kCases) {
    std::vector<std::string> logs[2];
    for (const bool made_first : {true, false}) {
      std::vector<std::string>& log = logs[made_first ? 0 : 1];
      StringGrid grid(nullptr, 4, 6);
      grid.Reset();
      QObject::connect(&grid, &StringGrid::CurrentCellChange, [&log](int col, int row, int pcol, int prow) {
        log.push_back("signal " + std::to_string(col) + "," + std::to_string(row) + " from " + std::to_string(pcol) +
                      "," + std::to_string(prow));
      });
      const Record record{grid, log};
      if (made_first) grid.View();
      c.before(record);
      EXPECT_EQ(grid.HasView(), made_first) << c.name;
      log.push_back("table made");
      grid.View();
      c.after(record);
    }
    EXPECT_EQ(logs[0], logs[1]) << c.name;
  }
}

}  // namespace paired

namespace {

// A window of a line edit, a grid of col_count columns and rows data rows
// (column 0 fixed), and a button, shown and active.
struct GridWindow {
  GridWindow(int col_count, int rows) {
    auto* layout = new QVBoxLayout(&window);
    line = new QLineEdit(&window);
    grid = new StringGrid(&window, col_count, rows + 1);
    grid->SetFixedCols(1);
    grid->Reset();
    button = new QPushButton(QStringLiteral("OK"), &window);
    layout->addWidget(line);
    layout->addWidget(grid);
    layout->addWidget(button);
    window.resize(420, 300);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
  }

  void Type(const QString& text) {
    for (const QChar c : text) {
      QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(QApplication::focusWidget(), &typed);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    QApplication::processEvents();
  }

  QWidget window;
  QLineEdit* line;
  StringGrid* grid;
  QPushButton* button;
};

}  // namespace

// Neither a fixed nor a hidden column is ever current, however the current
// cell would get there: it goes to the nearest free column of its row (the
// right one at equal distance), or there is none. Typing goes where it is.
TEST(GridColumns, AHiddenColumnIsNeverCurrent) {
  using Cell = std::pair<int, int>;
  const struct Case {
    const char* what;
    std::function<void(StringGrid&)> act;
    Cell current;
  } kCases[] = {
      {"selected into a hidden column", [](StringGrid& g) { g.SetColHidden(2, true); g.SelectCell(2, 3); }, {3, 3}},
      {"its column hidden", [](StringGrid& g) { g.SelectCell(3, 2); g.SetColHidden(3, true); }, {4, 2}},
      {"its column hidden, the nearest on the left",
       [](StringGrid& g) { g.SetColHidden(4, true); g.SelectCell(3, 2); g.SetColHidden(3, true); }, {2, 2}},
      {"kept by a Load, its column hidden before",
       [](StringGrid& g) {
         g.SelectCell(2, 1);
         g.SetColHidden(2, true);
         g.Load(platform::CellTable(5, 4));
       },
       {3, 1}},
      {"a fixed column selected, every free one hidden",
       [](StringGrid& g) {
         for (int col = 1; col < 5; ++col) g.SetColHidden(col, true);
         g.SelectCell(0, 2);
       },
       {-1, 0}},
      {"every free column hidden after",
       [](StringGrid& g) {
         g.SelectCell(1, 1);
         for (int col = 1; col < 5; ++col) g.SetColHidden(col, true);
       },
       {-1, 0}},
      {"made fixed", [](StringGrid& g) { g.SelectCell(1, 1); g.SetFixedCols(3); }, {3, 1}},
  };
  for (const bool with_table : {false, true}) {
    for (const Case& c : kCases) {
      const std::string where = std::string(c.what) + (with_table ? ", with its table" : ", without");
      StringGrid grid(nullptr, 5, 4);
      grid.SetFixedCols(1);
      if (with_table) grid.View();
      int told = 0;
      QObject::connect(&grid, &StringGrid::CurrentCellChange, [&](int col, int row, int, int) {
        ++told;
        EXPECT_EQ(Cell(col, row), Cell(grid.SelectedCol(), grid.SelectedRow())) << where;
      });
      c.act(grid);
      EXPECT_EQ(Cell(grid.SelectedCol(), grid.SelectedRow()), c.current) << where;
      if (with_table) {
        const QModelIndex current = grid.View()->currentIndex();
        EXPECT_EQ(current.isValid() ? Cell(current.column(), current.row() + 1) : Cell(-1, 0), c.current) << where;
        EXPECT_EQ(grid.View()->selectionModel()->selectedIndexes().size(), c.current.first < 0 ? 0 : 1) << where;
      }
    }
  }
}

TEST(GridColumns, TypingReachesOnlyAFreeColumn) {
  GridWindow shown(4, 3);
  StringGrid* grid = shown.grid;
  grid->SelectCell(2, 1);
  grid->SetColHidden(2, true);
  grid->setFocus(Qt::OtherFocusReason);
  shown.Type(QStringLiteral("x"));
  EXPECT_EQ(grid->Cells(2, 1), "") << "typed into a hidden cell";
  EXPECT_EQ(grid->Cells(3, 1), "x");

  for (int col = 1; col < 4; ++col) grid->SetColHidden(col, true);
  shown.line->setFocus(Qt::OtherFocusReason);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(shown.line, &tab);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), grid->View());
  EXPECT_EQ(grid->SelectedCol(), -1) << "no free column, no current cell";
  shown.Type(QStringLiteral("y"));
  EXPECT_EQ(grid->View()->indexWidget(grid->View()->currentIndex()), nullptr);
  for (int col = 0; col < 4; ++col) {
    for (int row = 1; row <= 3; ++row) EXPECT_NE(grid->Cells(col, row), "y") << col << "," << row;
  }
}

// Where typing goes shows: the current cell of a grid with the focus in the
// focused selection colour, without the focus in another one that still
// differs from the cells; a button shows its focus too.
TEST(GridFocus, TheCurrentCellShowsWhetherTheGridHasTheFocus) {
  GridWindow shown(4, 3);
  StringGrid* grid = shown.grid;
  grid->SelectCell(2, 2);
  QTableView* view = grid->View();
  const auto colour_of_current = [&] {
    QApplication::processEvents();
    const QRect cell = view->visualRect(view->currentIndex());
    return view->viewport()->grab().toImage().pixelColor(cell.center());
  };
  const auto colour_of_plain = [&] {
    const QRect cell = view->visualRect(view->model()->index(0, 3));
    return view->viewport()->grab().toImage().pixelColor(cell.center());
  };
  // Plainly apart: a shade or two is not seen.
  const auto apart = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()) >= 32; };
  grid->setFocus(Qt::TabFocusReason);
  const QColor focused = colour_of_current();
  shown.line->setFocus(Qt::TabFocusReason);
  const QColor unfocused = colour_of_current();
  EXPECT_TRUE(apart(focused, unfocused)) << focused.name().toStdString() << " " << unfocused.name().toStdString();
  EXPECT_TRUE(apart(unfocused, colour_of_plain())) << unfocused.name().toStdString();
  EXPECT_TRUE(apart(focused, colour_of_plain())) << focused.name().toStdString();
  grid->SetSelectRows(true);
  EXPECT_EQ(colour_of_current(), unfocused) << "a row of a grid without the focus";

  // A button and a tab bar with the focus a key gave them draw unlike
  // themselves without it.
  auto* tabs = new QTabBar(&shown.window);
  tabs->addTab(QStringLiteral("One"));
  tabs->addTab(QStringLiteral("Two"));
  shown.window.layout()->addWidget(tabs);
  QApplication::processEvents();
  const struct {
    QWidget* from;
    Qt::KeyboardModifiers modifiers;
    QWidget* next;
  } kSteps[] = {{view, Qt::ControlModifier, shown.button}, {shown.button, Qt::NoModifier, tabs}};
  for (const auto& step : kSteps) {
    step.from->setFocus(Qt::TabFocusReason);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, step.modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), step.next);
    const QImage with_focus = step.next->grab().toImage();
    shown.line->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_NE(step.next->grab().toImage(), with_focus) << step.next->metaObject()->className();
  }
}

// What the user makes current is picked once for each input, whatever
// made it so: a press of any button, a drag where it ends, a left click on
// the current cell, a key, Tab out of an editor, the focus arriving other
// than by the mouse. What the handler is told is the cell made current; a
// cell selected by code, also from inside the handler, is no pick.
class GridPicks : public testing::Test {
 protected:
  using Cell = std::pair<int, int>;

  GridPicks() : shown(4, 5), grid(shown.grid), view(grid->View()) {
    QObject::connect(grid, &StringGrid::ClickCell, [this](int col, int row) {
      picked.emplace_back(col, row);
      if (on_pick) on_pick(col, row);
    });
  }

  QPoint At(int col, int row) const { return view->visualRect(view->model()->index(row - 1, col)).center(); }
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint point) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, point, view->viewport()->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    // Through the application, as the mouse comes: a press gives the focus.
    QApplication::instance()->notify(view->viewport(), &event);
    QApplication::processEvents();
  }
  void Click(Qt::MouseButton button, int col, int row) {
    Mouse(QEvent::MouseButtonPress, button, At(col, row));
    Mouse(QEvent::MouseButtonRelease, button, At(col, row));
  }
  Cell Current() const { return {grid->SelectedCol(), grid->SelectedRow()}; }
  std::vector<Cell> Taken() { return std::exchange(picked, {}); }

  GridWindow shown;
  StringGrid* grid;
  QTableView* view;
  std::vector<Cell> picked;
  std::function<void(int, int)> on_pick;
};

TEST_F(GridPicks, APressOfAnyButtonPicksWhatItMakesCurrent) {
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    grid->SelectCell(1, 1);
    shown.line->setFocus(Qt::MouseFocusReason);
    Taken();
    Click(button, 2, 3);
    EXPECT_EQ(Current(), Cell(2, 3)) << button;
    EXPECT_EQ(Taken(), std::vector<Cell>{Cell(2, 3)}) << button;
    // Again on the current cell: only a left click picks it again.
    Click(button, 2, 3);
    EXPECT_EQ(Taken(), button == Qt::LeftButton ? std::vector<Cell>{Cell(2, 3)} : std::vector<Cell>{}) << button;
    // A click on the fixed column makes its row's first free cell current: that is what is told.
    Click(button, 0, 4);
    EXPECT_EQ(Current(), Cell(1, 4)) << button;
    EXPECT_EQ(Taken(), std::vector<Cell>{Cell(1, 4)}) << button;
  }
}

TEST_F(GridPicks, ADragPicksWhereItStartsAndWhereItEnds) {
  grid->SelectCell(3, 5);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, At(2, 1));
  EXPECT_EQ(Taken(), std::vector<Cell>{Cell(2, 1)}) << "pressed";
  Mouse(QEvent::MouseMove, Qt::LeftButton, At(2, 2));
  Mouse(QEvent::MouseMove, Qt::LeftButton, At(2, 3));
  EXPECT_EQ(Taken(), std::vector<Cell>{}) << "on the way";
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, At(2, 3));
  EXPECT_EQ(Current(), Cell(2, 3));
  EXPECT_EQ(Taken(), std::vector<Cell>{Cell(2, 3)}) << "released";
  // Dragged away and back: a click on the current cell, picked once.
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, At(2, 3));
  Mouse(QEvent::MouseMove, Qt::LeftButton, At(2, 4));
  Mouse(QEvent::MouseMove, Qt::LeftButton, At(2, 3));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, At(2, 3));
  EXPECT_EQ(Taken(), std::vector<Cell>{Cell(2, 3)}) << "back where it was";
}

TEST_F(GridPicks, KeysAndTheFocusArrivingPickOnceAndCodeNever) {
  grid->SelectCell(2, 2);
  EXPECT_EQ(Taken(), std::vector<Cell>{}) << "by code";
  // The focus arriving by the keys or by the window's code picks the
  // current cell, however it became current; coming back to the window does not.
  const struct {
    Qt::FocusReason reason;
    bool picks;
  } kArrivals[] = {{Qt::TabFocusReason, true},         {Qt::BacktabFocusReason, true},
                   {Qt::OtherFocusReason, true},       {Qt::ShortcutFocusReason, true},
                   {Qt::ActiveWindowFocusReason, false}, {Qt::PopupFocusReason, false},
                   {Qt::MouseFocusReason, false}};
  for (const auto& arrival : kArrivals) {
    shown.line->setFocus(Qt::TabFocusReason);
    Taken();
    view->setFocus(arrival.reason);
    QApplication::processEvents();
    EXPECT_EQ(Taken(), arrival.picks ? std::vector<Cell>{Cell(2, 2)} : std::vector<Cell>{}) << arrival.reason;
  }

  // A handler that selects a cell of its own grid is told once, for the
  // cell the user reached.
  on_pick = [this](int col, int row) {
    if (row < 5) grid->SelectCell(col, row + 1);
  };
  const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QApplication::processEvents();
  };
  key(Qt::Key_Down);
  EXPECT_EQ(Taken(), std::vector<Cell>{Cell(2, 3)});
  EXPECT_EQ(Current(), Cell(2, 4)) << "where the handler put it";
  Click(Qt::LeftButton, 3, 1);
  EXPECT_EQ(Taken(), std::vector<Cell>{Cell(3, 1)});
  on_pick = nullptr;

  key(Qt::Key_Tab);
  EXPECT_EQ(Taken(), std::vector<Cell>{Cell(1, 3)}) << "Tab";
  key(Qt::Key_Right);
  key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Taken(), (std::vector<Cell>{Cell(2, 3), Cell(1, 1)})) << "arrows and Ctrl+Home";
  key(Qt::Key_Left);
  EXPECT_EQ(Taken(), std::vector<Cell>{}) << "nowhere to go";

  // Tab out of an open editor picks the cell it reaches, once; Enter in it picks nothing.
  grid->SelectCell(2, 4);
  const QModelIndex cell = view->model()->index(3, 2);
  for (const int k : {Qt::Key_Return, Qt::Key_Tab}) {
    view->edit(cell);
    QWidget* editor = view->indexWidget(cell);
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    Taken();
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QApplication::processEvents();
    EXPECT_EQ(Taken(), k == Qt::Key_Tab ? std::vector<Cell>{Cell(3, 4)} : std::vector<Cell>{}) << k;
    EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == view) << k;
  }
}
