#include "profibus/hex_grid.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "profibus/prm_view.h"
#include "profibus/slave_editing.h"

namespace profibus {

using platform::ui::StringGrid;

namespace {

// As the forms draw them.
constexpr int kLabelColWidth = 34;
constexpr int kByteColWidth = 26;

// The narrowest column that shows the widest of texts whole, as a cell
// beside its grid line and as a header, with the style's margins.
int ColWidthFor(const QWidget* like, const std::vector<std::string>& texts) {
  const QFontMetrics metrics = like->fontMetrics();
  QString widest;
  for (const std::string& text : texts) {
    const QString shown = platform::ui::Q(text);
    if (metrics.horizontalAdvance(shown) > metrics.horizontalAdvance(widest)) widest = shown;
  }
  const QStyle* style = like->style();
  QStyleOptionViewItem cell;
  cell.initFrom(like);
  cell.font = like->font();
  cell.features = QStyleOptionViewItem::HasDisplay;
  cell.text = widest;
  QStyleOptionHeader header;
  header.initFrom(like);
  header.text = widest;
  constexpr int kGridLine = 1;  // a table draws it inside each column
  return std::max(style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), like).width() + kGridLine,
                  style->sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(), like).width());
}

std::vector<int> HexColWidths(const QWidget* like, int max_rows) {
  std::vector<std::string> labels;
  for (int row = 1; row <= max_rows; ++row) labels.push_back(DumpRowLabel(row));
  std::vector<int> widths(17, HexByteColWidth(like));
  widths[0] = std::max(kLabelColWidth, ColWidthFor(like, labels));
  return widths;
}

}  // namespace

StringGrid* NewHexGrid(QWidget* parent, int data_rows, int max_rows, bool editable) {
  auto* grid = new StringGrid(parent, 17, data_rows + 1);
  for (int col = 1; col <= 16; ++col) grid->SetCells(col, 0, HexByte(static_cast<uint8_t>(col - 1)));
  grid->SetFixedCols(1);  // the row labels
  grid->SetReadOnly(!editable);
  grid->SetColWidths(HexColWidths(parent, max_rows));
  return grid;
}

int HexGridWidth(const QWidget* like, int max_rows, bool rows_overflow) {
  const std::vector<int> widths = HexColWidths(like, max_rows);
  return GridWidth(like, std::accumulate(widths.begin(), widths.end(), 0), rows_overflow);
}

int HexByteColWidth(const QWidget* like) {
  std::vector<std::string> bytes;
  for (int byte = 0; byte <= 0xFF; ++byte) bytes.push_back(HexByte(static_cast<uint8_t>(byte)));
  return std::max(kByteColWidth, ColWidthFor(like, bytes));
}

int GridWidth(const QWidget* like, int columns, bool rows_overflow) {
  // A table's frame and scroll bar, without making a table.
  QAbstractScrollArea probe;
  probe.setStyle(like->style());
  probe.setFont(like->font());
  int width = columns + 2 * probe.frameWidth();
  if (rows_overflow) {
    width += probe.verticalScrollBar()->sizeHint().width();
    if (probe.style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, &probe)) {
      width += probe.style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, &probe);
    }
  }
  return width;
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
