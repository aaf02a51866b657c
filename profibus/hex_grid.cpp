#include "profibus/hex_grid.h"

#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "platform/ui/scroll_area_metrics.h"
#include "platform/ui/string_grid.h"
#include "profibus/prm_view.h"
#include "profibus/slave_editing.h"

namespace profibus {

using platform::ui::StringGrid;

namespace {

// As the forms draw them.
constexpr int kLabelColWidth = 34;
constexpr int kByteColWidth = 26;

// The widest text of digits hexadecimal digits at the widget's font: its
// widest digit that many times. Measured digit by digit, so that finding it
// costs little at start.
QString WidestHex(const QWidget* like, std::size_t digits) {
  const QFontMetrics metrics = like->fontMetrics();
  QChar widest = u'0';
  for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
    if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) widest = digit;
  }
  return QString(static_cast<qsizetype>(digits), widest);
}

// The narrowest column that shows text whole, as a cell beside its grid line
// and as a header, with the style's margins.
int ColWidthFor(const QWidget* like, const QString& text) {
  const QStyle* style = like->style();
  QStyleOptionViewItem cell;
  cell.initFrom(like);
  cell.font = like->font();
  cell.features = QStyleOptionViewItem::HasDisplay;
  cell.text = text;
  QStyleOptionHeader header;
  header.initFrom(like);
  header.text = text;
  constexpr int kGridLine = 1;  // a table draws it inside each column
  // A table's header keeps each section at least its font's widest glyph wide, with its margins.
  const int header_minimum = like->fontMetrics().maxWidth() + 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, like);
  return std::max({style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), like).width() + kGridLine,
                   style->sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(), like).width(), header_minimum});
}

// The widths of the columns at a style and font, found once for each: every
// window at start asks with the same.
struct HexWidths {
  QString style;  // by name: a style made anew measures as the one before
  QFont font;
  std::size_t label_digits = 0;
  int label = 0;
  int byte = 0;
};

const HexWidths& WidthsAt(const QWidget* like, std::size_t label_digits) {
  static HexWidths widths;
  const QString style = like->style()->name();
  if (widths.style != style || widths.font != like->font() || widths.label_digits != label_digits) {
    widths.style = style;
    widths.font = like->font();
    widths.label_digits = label_digits;
    widths.label = std::max(kLabelColWidth, ColWidthFor(like, WidestHex(like, label_digits)));
    widths.byte = std::max(kByteColWidth, ColWidthFor(like, WidestHex(like, 2)));
  }
  return widths;
}

std::vector<int> HexColWidths(const QWidget* like, int max_rows) {
  std::size_t label_digits = 2;
  for (int row = 1; row <= max_rows; ++row) label_digits = std::max(label_digits, DumpRowLabel(row).size());
  const HexWidths& at = WidthsAt(like, label_digits);
  std::vector<int> widths(17, at.byte);
  widths[0] = at.label;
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

int HexByteColWidth(const QWidget* like) { return WidthsAt(like, 2).byte; }

int GridWidth(const QWidget* like, int columns, bool rows_overflow) {
  const platform::ui::ScrollAreaMetrics table = platform::ui::ScrollAreaMetricsOf(*like);
  return columns + 2 * table.frame + (rows_overflow ? table.bar : 0);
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
