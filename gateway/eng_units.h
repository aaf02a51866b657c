// BACnet engineering units: the enumeration's values 0..236 grouped in the
// picker's 23 categories. Names are language texts, read at every call so
// they follow the texts loaded now.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gateway {

inline constexpr int kEngUnitCount = 237;  // 0 .. 236 have names
inline constexpr int kFirstCategoryText = 450;
inline constexpr int kFirstUnitText = 473;
inline constexpr int kUnknownUnitText = 710;  // "unknown"

struct EngUnitCategory {
  int text;                      // the category's name
  int first_text;                // name of its first unit; the others follow in order
  std::span<const int> numbers;  // unit numbers in list order
};

inline constexpr int kEngUnitCategoryCount = 23;
extern const std::array<EngUnitCategory, kEngUnitCategoryCount> kEngUnitCategories;

// The unit number at that place of a category's list; none outside the table.
std::optional<int> EngUnitNumber(int category, int place);
// The language text naming a unit number; none outside 0..236.
std::optional<int> EngUnitText(int32_t number);

// The unit's name, or text 710 "unknown" for any other number.
std::string Desc_Unit(int32_t Num_Unit);
// A cell's text as Desc_Unit takes it: an integer of the one rule, -1 when
// it is not one.
int32_t EngUnitOfText(std::string_view text);

// Names as the picker lists them, from the language table now.
std::vector<std::string> EngUnitCategoryNames();
std::vector<std::string> EngUnitNames(int category);

}  // namespace gateway
