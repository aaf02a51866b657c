// Integer texts as they stand in project files, GSD files and edit boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Optional leading blanks and sign, then decimal digits, or hexadecimal digits
// after "$", "0x", "0X", "x" or "X"; nothing after the digits. A decimal value
// must lie in the signed range; a hexadecimal one is taken as the bit pattern
// (at most 8 significant digits, so "0xFFFFFFFF" is -1).
std::optional<int32_t> ParseIntText(std::string_view text);

// The same rule with 64 bits (at most 16 significant hexadecimal digits).
std::optional<int64_t> ParseIntText64(std::string_view text);

// Boxes read as decimal integers: the same rule without the hexadecimal forms.
std::optional<int32_t> ParseDecimalText(std::string_view text);

}  // namespace platform
