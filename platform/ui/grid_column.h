// What a grid column is: how its cells are edited and shown.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

enum class ColumnEditor {
  kText,
  kReadOnly,  // shown in the fixed colour, never edited
  kCombo,     // drop-down that takes typed text too
  kList,      // drop-down list only
  kCheckBox,  // the checked and unchecked texts ("Y" and "N" unless set)
};

// The hint of a cell (rows as the grid's, the header row 0), shown as its
// tooltip; empty: none.
using CellHint = std::function<std::string(int col, int row)>;

struct GridColumn {
  ColumnEditor editor = ColumnEditor::kText;
  std::shared_ptr<const std::vector<std::string>> items;  // made Qt texts when an editor opens
  QString checked = QStringLiteral("Y");
  QString unchecked = QStringLiteral("N");
  bool double_click_edits = true;
  int width = -1;  // Qt's own
  bool hidden = false;
};

}  // namespace platform::ui
