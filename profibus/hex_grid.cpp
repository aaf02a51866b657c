#include "profibus/hex_grid.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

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
  return std::max(style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), like).width() + kGridLine,
                  style->sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(), like).width());
}

// The widths of the columns at a style and font, found once for each: every
// window at start asks with the same.
struct HexWidths {
  const QStyle* style = nullptr;
  QFont font;
  std::size_t label_digits = 0;
  int label = 0;
  int byte = 0;
};

const HexWidths& WidthsAt(const QWidget* like, std::size_t label_digits) {
  static HexWidths widths;
  if (widths.style != like->style() || widths.font != like->font() || widths.label_digits != label_digits) {
    widths.style = like->style();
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
  // A table's frame and scroll bar, without making a table: measured once
  // per style and font, as every window at start asks with the same.
  struct Measured {
    const QStyle* style = nullptr;
    QFont font;
    int frame = 0;
    int bar = 0;  // with the spacing beside it
  };
  static Measured measured;
  if (measured.style != like->style() || measured.font != like->font()) {
    QAbstractScrollArea probe;
    probe.setStyle(like->style());
    probe.setFont(like->font());
    measured.style = like->style();
    measured.font = like->font();
    measured.frame = probe.frameWidth();
    measured.bar = probe.verticalScrollBar()->sizeHint().width();
    if (probe.style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, &probe)) {
      measured.bar += probe.style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, &probe);
    }
  }
  return columns + 2 * measured.frame + (rows_overflow ? measured.bar : 0);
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
