/*
 * Turns hexadecimal cells typed by hand into bytes. HexCell reads one cell. ReadHandModule reads
 * the add-module cells into identifier bytes and checks them with Check_Conf_Module. UsrPrmCount
 * and ReadUsrPrmCells read the user-parameter count and then that many cells, both clamped to
 * kMaxManualPrmBytes.
 */
#include "profibus/hand_entry.h"

#include <algorithm>

#include "platform/int_text.h"
#include "platform/text.h"
#include "profibus/device.h"
#include "profibus/gsd_model.h"

namespace profibus {

std::optional<uint8_t> HexCell(std::string_view text) {
  const std::string_view trimmed = platform::Trim(text);
  if (trimmed.empty()) return std::nullopt;
  // A parse failure becomes 1000, which the range check below refuses. "13" parses as "0x13",
  // which is 19.
  const int32_t value = platform::ParseIntText("0x" + std::string(trimmed)).value_or(1000);
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<uint8_t>(value);
}

bool Check_Conf_Module(std::span<const uint8_t> config) {
  if (config.empty()) return false;
  const uint8_t b0 = config[0];
  const std::size_t n = config.size();
  // The low nibble counts the bytes that follow, and the top two bits pick extra length bytes. For
  // example, 0x42 needs 1 + 1 + 2 = 4 bytes.
  if ((b0 & 0x30) != 0) return n == 1;  // compact format: one byte
  static constexpr std::size_t kLengthBytes[] = {0, 1, 1, 2};
  return n == 1 + kLengthBytes[b0 >> 6] + (b0 & 0x0F);
}

HandModuleReading ReadHandModule(std::span<const std::string> cells) {
  HandModuleReading reading;
  bool ended_empty = false;
  for (const std::string& cell : cells) {
    if (platform::Trim(cell).empty()) {
      ended_empty = true;
      break;
    }
    const auto byte = HexCell(cell);
    // A bad cell, or a byte past kHandConfigBytes, stops the loop with ended_empty still false.
    if (!byte || reading.bytes.size() >= kHandConfigBytes) break;
    reading.bytes.push_back(*byte);
  }
  if (!ended_empty || reading.bytes.empty()) {
    // Every cell filled counts as a bad end too: the reading never met an empty one.
    reading.bytes.clear();
    reading.error_text = 365;
  } else if (!Check_Conf_Module(reading.bytes)) {
    reading.bytes.clear();
    reading.error_text = 366;
  }
  return reading;
}

int UsrPrmCount(std::string_view text) {
  return std::clamp<int32_t>(platform::ParseIntText(text).value_or(0), 0, kMaxManualPrmBytes);
}

std::optional<std::vector<uint8_t>> ReadUsrPrmCells(int count, const std::function<std::string(int, int)>& cell) {
  std::vector<uint8_t> bytes;
  // The count is clamped again, so a negative count yields an empty vector rather than nothing.
  for (int j = 0; j < std::clamp(count, 0, kMaxManualPrmBytes); ++j) {
    const auto byte = HexCell(cell(j % 16 + 1, j / 16 + 1));
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

}  // namespace profibus
