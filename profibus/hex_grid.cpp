#include "profibus/hex_grid.h"

#include <vector>

#include "platform/ui/string_grid.h"
#include "profibus/prm_view.h"
#include "profibus/slave_editing.h"

namespace profibus {

using platform::ui::StringGrid;

StringGrid* NewHexGrid(QWidget* parent, int data_rows, bool editable) {
  auto* grid = new StringGrid(parent, 17, data_rows + 1);
  for (int col = 1; col <= 16; ++col) grid->SetCells(col, 0, HexByte(static_cast<uint8_t>(col - 1)));
  grid->SetFixedCols(1);  // the row labels
  grid->SetReadOnly(!editable);
  std::vector<int> widths(17, 26);
  widths[0] = 34;
  grid->SetColWidths(widths);
  return grid;
}

void FillDump(StringGrid* grid, std::span<const uint8_t> bytes) {
  const int rows = DumpRowCount(bytes.size());
  grid->SetRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    grid->SetCells(0, row, DumpRowLabel(row));
    for (int col = 1; col <= 16; ++col) {
      const std::size_t j = static_cast<std::size_t>((row - 1) * 16 + col - 1);
      grid->SetCells(col, row, j < bytes.size() ? HexByte(bytes[j]) : std::string());
    }
  }
}

void ClearByteCells(StringGrid* grid) {
  for (int row = 1; row < grid->RowCount(); ++row) {
    for (int col = 1; col < grid->ColCount(); ++col) grid->SetCells(col, row, "");
  }
}

}  // namespace profibus
