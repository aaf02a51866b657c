// What the user types by hand for a slave: the identifier bytes of a module
// the GSD file does not offer, and user-parameter bytes that replace the
// file's. Cells hold bare hexadecimal digits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace profibus {

// Cells of the add-module grid: two rows of 16.
inline constexpr int kHandModuleCells = 32;

// A cell as a byte: "13" is 0x13; empty, not hexadecimal or above FF is none.
std::optional<uint8_t> HexCell(std::string_view text);

// The identifier bytes form one valid PROFIBUS identifier.
bool Check_Conf_Module(std::span<const uint8_t> config);

// The cells in order (row 1, then row 2), read up to the first empty one:
// the bytes, or the text to show (365 a bad cell, an empty first cell or more
// than 21 bytes; 366 bytes that are no identifier).
struct HandModuleReading {
  std::vector<uint8_t> bytes;
  int error_text = 0;
};
HandModuleReading ReadHandModule(std::span<const std::string> cells);

// The count typed for the user-parameter bytes: not a number or below 0 is 0,
// above 237 is 237.
int UsrPrmCount(std::string_view text);

// count bytes from cell(col, row) (byte j at row j / 16 + 1, column
// j % 16 + 1); nothing when a cell is empty or not a byte.
std::optional<std::vector<uint8_t>> ReadUsrPrmCells(int count, const std::function<std::string(int, int)>& cell);

}  // namespace profibus
