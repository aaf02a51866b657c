// Grids of 16 byte cells headed "00" to "0F" after a row-label column, as the
// slave editor's dumps and the hand-entry dialogs show them.
#pragma once

#include <cstdint>
#include <span>

class QWidget;
namespace platform::ui {
class StringGrid;
}

namespace profibus {

// data_rows rows; with editable the 16 byte columns take typed text.
platform::ui::StringGrid* NewHexGrid(QWidget* parent, int data_rows, bool editable);

// Rows of the dump of bytes, each labelled by its first offset; cells after
// the last byte emptied.
void FillDump(platform::ui::StringGrid* grid, std::span<const uint8_t> bytes);

// Empties every data cell but the label column.
void ClearByteCells(platform::ui::StringGrid* grid);

}  // namespace profibus
