// Grids of 16 byte cells headed "00" to "0F" after a row-label column, as the
// slave editor's dumps and the hand-entry dialogs show them.
// Their widths are worked out at the font and style of a widget like the
// grid (its parent): every column as wide as the form draws it, wider where
// its header or its widest text needs more.
#pragma once

#include <cstdint>
#include <span>

class QWidget;
namespace platform::ui {
class StringGrid;
}

namespace profibus {

// data_rows rows, up to max_rows; with editable the 16 byte columns take typed text.
platform::ui::StringGrid* NewHexGrid(QWidget* parent, int data_rows, int max_rows, bool editable);

// The width at which a grid of NewHexGrid shows all of its columns whole;
// with rows_overflow, beside its vertical scroll bar.
int HexGridWidth(const QWidget* like, int max_rows, bool rows_overflow);

// A column that shows any byte, as cell or as header.
int HexByteColWidth(const QWidget* like);

// A grid whose columns take columns pixels: theirs, its frame's and, with
// rows_overflow, its vertical scroll bar's.
int GridWidth(const QWidget* like, int columns, bool rows_overflow);

// Rows of the dump of bytes, each labelled by its first offset; cells after
// the last byte emptied.
void FillDump(platform::ui::StringGrid* grid, std::span<const uint8_t> bytes);

// Empties every data cell but the label column.
void ClearByteCells(platform::ui::StringGrid* grid);

}  // namespace profibus
