/*
 * Keeps the picker's 23 category lists of unit numbers and maps between list places, unit numbers
 * and language texts. A category's units are named by consecutive texts from its first_text on, in
 * list order, so a unit's text is first_text plus its place in the list. BuildUnitTexts turns this
 * around once into a table indexed by unit number, with text 710 for any number no list holds.
 * Every name is fetched through core::LangText at each call, so names follow the language loaded
 * at that moment.
 */
#include "gateway/eng_units.h"

#include "core/language.h"
#include "platform/int_text.h"

namespace gateway {
namespace {

// Each list is in display order, not numeric order; its place decides the unit's text as well as
// its position in the picker.
constexpr std::array<int, 1> kAcceleration = {166};
constexpr std::array<int, 4> kArea = {0, 116, 1, 115};
constexpr std::array<int, 10> kCurrency = {105, 106, 107, 108, 109, 110, 111, 112, 113, 114};
constexpr std::array<int, 35> kElectrical = {2,   3,   167, 168, 169, 199, 200, 201, 170, 171, 4,  172,
                                             145, 122, 123, 190, 202, 173, 174, 175, 5,   124, 6,  7,
                                             8,   9,   10,  11,  12,  13,  176, 177, 14,  15,  178};
constexpr std::array<int, 15> kEnergy = {16, 17, 125, 126, 18, 19, 146, 203, 204, 205, 20, 147, 148, 21, 22};
constexpr std::array<int, 5> kEnthalpy = {23, 149, 150, 24, 117};
constexpr std::array<int, 4> kEntropy = {127, 151, 152, 128};
constexpr std::array<int, 1> kForce = {153};
constexpr std::array<int, 6> kFrequency = {25, 26, 27, 129, 130, 131};
constexpr std::array<int, 2> kHumidity = {28, 29};
constexpr std::array<int, 7> kLength = {194, 30, 118, 193, 31, 32, 33};
constexpr std::array<int, 7> kLight = {179, 180, 34, 35, 36, 37, 38};
constexpr std::array<int, 5> kMass = {196, 195, 39, 40, 41};
constexpr std::array<int, 9> kMassFlow = {154, 155, 42, 43, 44, 119, 45, 46, 156};
constexpr std::array<int, 8> kPower = {132, 47, 48, 49, 50, 157, 51, 52};
constexpr std::array<int, 12> kPressure = {53, 133, 54, 134, 55, 56, 206, 57, 58, 59, 60, 61};
constexpr std::array<int, 9> kTemperature = {62, 63, 181, 182, 64, 65, 66, 120, 121};
constexpr std::array<int, 9> kTime = {67, 68, 69, 70, 71, 72, 73, 158, 159};
constexpr std::array<int, 1> kTorque = {160};
constexpr std::array<int, 9> kVelocity = {161, 162, 74, 163, 164, 75, 76, 77, 78};
constexpr std::array<int, 6> kVolume = {79, 80, 81, 197, 82, 83};
constexpr std::array<int, 13> kVolumetricFlow = {142, 84, 191, 85, 165, 135, 86, 198, 87, 88, 136, 89, 192};
constexpr std::array<int, 59> kOther = {90,  91,  92,  93,  94,  183, 186, 137, 138, 139, 140, 95,  187, 188, 96,
                                        97,  98,  143, 144, 99,  100, 101, 102, 103, 184, 104, 185, 189, 141, 207,
                                        208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222,
                                        223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236};

// The text of unit number n, built once from the categories.
std::array<int, kEngUnitCount> BuildUnitTexts() {
  // Filling with the "unknown" text first leaves that name on any number that no category lists.
  std::array<int, kEngUnitCount> texts{};
  texts.fill(kUnknownUnitText);
  for (const EngUnitCategory& category : kEngUnitCategories) {
    for (std::size_t j = 0; j < category.numbers.size(); ++j) {
      // The index is not checked, so every listed number must be below kEngUnitCount; a number
      // listed twice would take the text of the later list. Example: kArea starts at text 474, so
      // 116, at place 1, gets text 475.
      texts[static_cast<std::size_t>(category.numbers[j])] = category.first_text + static_cast<int>(j);
    }
  }
  return texts;
}

const std::array<int, kEngUnitCount>& UnitTexts() {
  // A function-local static, built on the first call and shared by every later one.
  static const std::array<int, kEngUnitCount> texts = BuildUnitTexts();
  return texts;
}

}  // namespace

// Each entry is {category text, first unit text, numbers}. Every first_text is the previous one
// plus that list's length, for example 473 + 1 = 474 and 474 + 4 = 478. The texts therefore run
// from 473 to 709 without gaps, and 710, the "unknown" text, follows the last unit.
const std::array<EngUnitCategory, kEngUnitCategoryCount> kEngUnitCategories = {{
    {450, 473, kAcceleration}, {451, 474, kArea},           {452, 478, kCurrency}, {453, 488, kElectrical},
    {454, 523, kEnergy},       {455, 538, kEnthalpy},       {456, 543, kEntropy},  {457, 547, kForce},
    {458, 548, kFrequency},    {459, 554, kHumidity},       {460, 556, kLength},   {461, 563, kLight},
    {462, 570, kMass},         {463, 575, kMassFlow},       {464, 584, kPower},    {465, 592, kPressure},
    {466, 604, kTemperature},  {467, 613, kTime},           {468, 622, kTorque},   {469, 623, kVelocity},
    {470, 632, kVolume},       {471, 638, kVolumetricFlow}, {472, 651, kOther},
}};

// Both the category and the place are range-checked. Example: category 1, place 1 gives 116; place
// 4 of that four-item list gives none.
std::optional<int> EngUnitNumber(int category, int place) {
  if (category < 0 || category >= kEngUnitCategoryCount) return std::nullopt;
  const std::span<const int> numbers = kEngUnitCategories[static_cast<std::size_t>(category)].numbers;
  if (place < 0 || place >= static_cast<int>(numbers.size())) return std::nullopt;
  return numbers[static_cast<std::size_t>(place)];
}

std::optional<int> EngUnitText(int32_t number) {
  if (number < 0 || number >= kEngUnitCount) return std::nullopt;
  return UnitTexts()[static_cast<std::size_t>(number)];
}

// A number outside 0..236 and a number that no list holds both come out as text 710.
std::string Desc_Unit(int32_t Num_Unit) { return core::LangText(EngUnitText(Num_Unit).value_or(kUnknownUnitText)); }

// Any text that is not an integer becomes -1, which lies outside the table and is named "unknown".
int32_t EngUnitOfText(std::string_view text) { return platform::ParseIntText(text).value_or(-1); }

std::vector<std::string> EngUnitCategoryNames() {
  std::vector<std::string> names;
  // Kept in table order, so a category combo's index is the category index that EngUnitNames and
  // EngUnitNumber take.
  for (const EngUnitCategory& category : kEngUnitCategories) names.push_back(core::LangText(category.text));
  return names;
}

std::vector<std::string> EngUnitNames(int category) {
  std::vector<std::string> names;
  // An out-of-range category, such as -1 from a combo with nothing chosen, gives an empty list
  // rather than a failure.
  if (category < 0 || category >= kEngUnitCategoryCount) return names;
  const EngUnitCategory& c = kEngUnitCategories[static_cast<std::size_t>(category)];
  // Names come straight from the consecutive texts, so the list lines up place by place with the
  // category's numbers.
  for (std::size_t j = 0; j < c.numbers.size(); ++j)
    names.push_back(core::LangText(c.first_text + static_cast<int>(j)));
  return names;
}

}  // namespace gateway
