// The hex grids' widths are measured, not fixed: at the form's font and at
// fonts much bigger (the parent's or the application's), every column of a
// grid of NewHexGrid shows its widest text whole, as a cell and as a header,
// in a grid as wide as HexGridWidth; the widths grow with the font, and a
// font met again gives its widths again. The widest texts and what they need
// are found here with QFontMetrics and with Qt's own measures of the table
// (its delegate's and its header's size hints), not with hex_grid's code.
// The big fonts are of the form's face and of a monospaced one: a table's
// header keeps each column at least as wide as its font's widest glyph, which
// in the form's face is wider than two digits, so that there only the label
// column of three digits shows what the measuring gives; in the monospaced
// face every column does.
#include "profibus/hex_grid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/form_font.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "profibus/slave_editing.h"
#include "support/text_fit.h"

namespace {

using platform::ui::Q;
using platform::ui::StringGrid;

// A font of a family at a size in pixels.
struct Font {
  const char* family;
  int pixels;
};
constexpr int kFormPixels = platform::ui::kFormFontPixels;
constexpr const char* kSans = "DejaVu Sans";  // the form's
constexpr const char* kMono = "DejaVu Sans Mono";

// The fonts in turn: the form's, then much bigger, then one met before, so
// that every font is met after another one.
const Font kFonts[] = {{kSans, kFormPixels},     {kMono, kFormPixels}, {kMono, 3 * kFormPixels},
                       {kSans, 3 * kFormPixels}, {kMono, kFormPixels}, {kSans, kFormPixels},
                       {kMono, 2 * kFormPixels}};

// The rows a grid is made for: labels of two digits up to 16 rows ("F0"),
// of three past them ("100").
const int kMaxRows[] = {1, 16, 17, 32};

QFont FontOf(const Font& font) {
  QFont made = platform::ui::FormFont(QString::fromUtf8(font.family));
  made.setPixelSize(font.pixels);
  return made;
}

// Where a table's header keeps its sections at least as wide as the font's
// widest glyph (QHeaderView::minimumSectionSize): at a big proportional font
// that is wider than two hex digits need, and the hex grids' columns come
// out wider than HexByteColWidth and HexGridWidth say (see the disabled test
// below). A monospaced font's widest glyph is a digit's width.
bool HeaderMinimumRules(const Font& font) {
  return std::string_view(font.family) == kSans && font.pixels > kFormPixels;
}

std::string Name(const Font& font) { return std::string(font.family) + " " + std::to_string(font.pixels) + " px"; }

// The byte whose two digits are the widest at font.
uint8_t WidestByte(const QFont& font) {
  const QFontMetrics metrics(font);
  const auto width = [&metrics](int byte) {
    return metrics.horizontalAdvance(Q(profibus::HexByte(static_cast<uint8_t>(byte))));
  };
  int widest = 0;
  for (int byte = 1; byte <= 0xFF; ++byte) {
    if (width(byte) > width(widest)) widest = byte;
  }
  return static_cast<uint8_t>(widest);
}

// The widths of a grid's columns, as its table has them.
std::vector<int> ColWidths(StringGrid* grid) {
  std::vector<int> widths;
  for (int col = 0; col < grid->ColCount(); ++col) widths.push_back(grid->View()->columnWidth(col));
  return widths;
}

// A grid of NewHexGrid in a window of a font (none: the application's), with
// every row of max_rows filled with its label and the widest byte.
struct HexGridWindow {
  HexGridWindow(const std::optional<QFont>& font, int max_rows, bool editable, bool rows_overflow)
      : max_rows(max_rows), rows_overflow(rows_overflow) {
    if (font) window.setFont(*font);
    grid = profibus::NewHexGrid(&window, 1, max_rows, editable);
    grid->setObjectName(QStringLiteral("hex"));
    profibus::FillDump(grid, std::vector<uint8_t>(static_cast<std::size_t>(max_rows) * 16, WidestByte(window.font())));
    grid_width = profibus::HexGridWidth(&window, max_rows, rows_overflow);
    byte_width = profibus::HexByteColWidth(&window);
    widths = ColWidths(grid);
  }

  // Every column at least as wide as its widest text needs, as a cell and as
  // a header: by Qt's measures of the table, taken before it shows so that
  // every row counts, and by the font alone with the margins a cell keeps on
  // either side of its text.
  void ExpectWidestTextsWhole() {
    QTableView* table = grid->View();
    EXPECT_EQ(table->font(), window.font()) << "the table has the window's font";
    const QAbstractItemView* cells = table;  // its size hints are public there
    const QHeaderView* header = table->horizontalHeader();
    const QFontMetrics metrics(window.font());
    const int text_margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    ASSERT_EQ(grid->RowCount(), max_rows + 1);
    for (int col = 0; col < grid->ColCount(); ++col) {
      const int width = header->sectionSize(col);
      EXPECT_GE(width, cells->sizeHintForColumn(col)) << "the cells of column " << col << " at " << width << " px";
      EXPECT_GE(width, header->sectionSizeHint(col)) << "the header of column " << col << " at " << width << " px";
      int widest_text = metrics.horizontalAdvance(Q(grid->Cells(col, 0)));
      for (int row = 1; row < grid->RowCount(); ++row) {
        widest_text = std::max(widest_text, metrics.horizontalAdvance(Q(grid->Cells(col, row))));
      }
      EXPECT_GE(width, widest_text + 2 * text_margin) << "column " << col << " at " << width << " px";
    }
  }

  // The columns as wide as HexByteColWidth says, and the grid shown at the
  // width HexGridWidth gives (as the dialogs show it): every column whole,
  // no horizontal scroll bar, the vertical one only where the rows overflow.
  void ExpectTheWidthsItWasGiven() {
    for (int col = 1; col <= 16; ++col) {
      EXPECT_EQ(widths[static_cast<std::size_t>(col)], byte_width) << "column " << col;
    }
    QTableView* table = grid->View();
    const QHeaderView* header = table->horizontalHeader();
    const int row_height = table->verticalHeader()->defaultSectionSize();
    const int shown_rows = rows_overflow ? std::max(max_rows / 2, 1) : max_rows;
    grid->setGeometry(0, 0, grid_width,
                      header->sizeHint().height() + shown_rows * row_height + 2 * table->frameWidth());
    window.resize(grid_width + 20, grid->height() + 20);
    window.show();
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();  // the bars follow queued
    ASSERT_TRUE(table->isVisible());
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    if (max_rows > 1) {
      EXPECT_EQ(table->verticalScrollBar()->isVisible(), rows_overflow);
    }
    const int last = header->count() - 1;
    EXPECT_EQ(header->sectionViewportPosition(0), 0);
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), table->viewport()->width())
        << "the last column is cut";
    EXPECT_THAT(test_support::CutTexts(&window), testing::IsEmpty());
  }

  QWidget window;
  StringGrid* grid = nullptr;
  int max_rows;
  bool rows_overflow;
  std::vector<int> widths;  // its columns'
  int grid_width = 0;       // HexGridWidth
  int byte_width = 0;       // HexByteColWidth
};

// What a grid told and was given.
struct Measured {
  std::vector<int> widths;
  int grid_width = 0;
  int byte_width = 0;
};

Measured CheckHexGrid(const std::optional<QFont>& font, bool stated_widths_hold, int max_rows, bool editable,
                      bool rows_overflow) {
  HexGridWindow at(font, max_rows, editable, rows_overflow);
  at.ExpectWidestTextsWhole();
  if (stated_widths_hold) at.ExpectTheWidthsItWasGiven();
  return {at.widths, at.grid_width, at.byte_width};
}

// Each width of bigger is larger than the same one of smaller (with
// or_equal, not smaller: a column that needs less than the form gave it keeps
// the form's width).
void ExpectWider(const Measured& bigger, const Measured& smaller, const std::string& where, bool or_equal = false) {
  ASSERT_EQ(bigger.widths.size(), smaller.widths.size()) << where;
  for (std::size_t col = 0; col < bigger.widths.size(); ++col) {
    if (or_equal) {
      EXPECT_GE(bigger.widths[col], smaller.widths[col]) << where << ": column " << col;
    } else {
      EXPECT_GT(bigger.widths[col], smaller.widths[col]) << where << ": column " << col;
    }
  }
  EXPECT_GT(bigger.grid_width, smaller.grid_width) << where;
  EXPECT_GT(bigger.byte_width, smaller.byte_width) << where;
}

void ExpectSame(const Measured& again, const Measured& first, const std::string& where) {
  EXPECT_EQ(again.widths, first.widths) << where;
  EXPECT_EQ(again.grid_width, first.grid_width) << where;
  EXPECT_EQ(again.byte_width, first.byte_width) << where;
}

std::string Where(int max_rows, bool editable, bool rows_overflow) {
  return std::to_string(max_rows) + " rows" + (editable ? ", editable" : "") +
         (rows_overflow ? ", rows overflowing" : "");
}

// What the grids measured at each font of kFonts: three times the form's
// size wider than the form's, twice its size not narrower, and a font met
// again as it was.
void ExpectGrowthAndRepeats(const std::vector<Measured>& at, const std::string& where) {
  ExpectWider(at[2], at[1], where + ": " + Name(kFonts[2]) + " against " + Name(kFonts[1]));
  ExpectWider(at[3], at[0], where + ": " + Name(kFonts[3]) + " against " + Name(kFonts[0]));
  ExpectWider(at[6], at[4], where + ": " + Name(kFonts[6]) + " against " + Name(kFonts[4]), true);
  ExpectWider(at[2], at[6], where + ": " + Name(kFonts[2]) + " against " + Name(kFonts[6]), true);
  // A font met again gives its own widths, not those of the font before.
  ExpectSame(at[4], at[1], where + ": " + Name(kFonts[4]) + " again");
  ExpectSame(at[5], at[0], where + ": " + Name(kFonts[5]) + " again");
}

TEST(HexGrid, EveryColumnShowsItsWidestTextAtTheParentsFontSmallOrBig) {
  for (const int max_rows : kMaxRows) {
    // Editable or not, as the hand-entry dialogs and the dumps; overflowing as the latter.
    for (const bool editable : {false, true}) {
      const bool rows_overflow = editable;
      const std::string where = Where(max_rows, editable, rows_overflow);
      std::vector<Measured> at;
      for (const Font& font : kFonts) {
        SCOPED_TRACE(where + ", the parent's font " + Name(font));
        at.push_back(CheckHexGrid(FontOf(font), !HeaderMinimumRules(font), max_rows, editable, rows_overflow));
      }
      ExpectGrowthAndRepeats(at, where);
    }
  }
}

// The application's font, as a user's desktop may set it, reaches the grids
// of windows that set none.
TEST(HexGrid, EveryColumnShowsItsWidestTextAtTheApplicationsFontSmallOrBig) {
  struct Restore {
    ~Restore() { QApplication::setFont(font); }
    QFont font = QApplication::font();
  } restore;
  for (const int max_rows : {16, 17}) {
    const std::string where = Where(max_rows, true, true);
    std::vector<Measured> at;
    for (const Font& font : kFonts) {
      SCOPED_TRACE(where + ", the application's font " + Name(font));
      QApplication::setFont(FontOf(font));
      at.push_back(CheckHexGrid(std::nullopt, !HeaderMinimumRules(font), max_rows, true, true));
    }
    ExpectGrowthAndRepeats(at, where);
  }
}

// Windows of two fonts asking in turn each get the widths of their own font.
TEST(HexGrid, WindowsOfTwoFontsTakeTheirOwnWidthsTurnAbout) {
  QWidget small;
  small.setFont(FontOf({kMono, kFormPixels}));
  QWidget big;
  big.setFont(FontOf({kMono, 3 * kFormPixels}));
  std::vector<int> small_widths;
  std::vector<int> big_widths;
  for (int round = 0; round < 3; ++round) {
    const std::vector<int> a = ColWidths(profibus::NewHexGrid(&small, 1, 16, false));
    const std::vector<int> b = ColWidths(profibus::NewHexGrid(&big, 1, 16, false));
    if (round == 0) {
      small_widths = a;
      big_widths = b;
    }
    EXPECT_EQ(a, small_widths) << "round " << round;
    EXPECT_EQ(b, big_widths) << "round " << round;
    EXPECT_EQ(profibus::HexByteColWidth(&small), small_widths[1]) << "round " << round;
    EXPECT_EQ(profibus::HexByteColWidth(&big), big_widths[1]) << "round " << round;
  }
  ASSERT_EQ(big_widths.size(), 17u);
  for (std::size_t col = 0; col < big_widths.size(); ++col) EXPECT_GT(big_widths[col], small_widths[col]) << col;
}

// At a big proportional font the table's header keeps every section at
// least its font's widest glyph wide plus its margins, wider than two hex
// digits need: a grid as wide as HexGridWidth still shows every column whole,
// without a horizontal scroll bar.
TEST(HexGrid, AGridAsWideAsHexGridWidthShowsEveryColumnAtABigProportionalFont) {
  for (const int max_rows : kMaxRows) {
    for (const Font& font : {Font{kSans, 2 * kFormPixels}, Font{kSans, 3 * kFormPixels}}) {
      SCOPED_TRACE(Where(max_rows, false, false) + ", the parent's font " + Name(font));
      HexGridWindow at(FontOf(font), max_rows, false, false);
      at.ExpectTheWidthsItWasGiven();
    }
  }
}

}  // namespace
