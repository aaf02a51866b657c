/*
 * Tests the engineering-unit tables and lookups. The category table must number each unit exactly
 * once, with consecutive text indices. Desc_Unit and the picker helpers (EngUnitCategoryNames,
 * EngUnitNames, EngUnitNumber) are checked against the default language texts and against
 * out-of-range input. EngUnitOfText is checked on cell text. The fixture reloads the default texts
 * around every test, so one test's edits to core::g_lang_texts never reach the next.
 */
#include "gateway/eng_units.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/language.h"

namespace {

class EngUnits : public testing::Test {
 protected:
  // Reloading in both SetUp and TearDown restores the defaults whatever order the tests run in.
  void SetUp() override { core::LoadDefaultTexts(); }
  void TearDown() override { core::LoadDefaultTexts(); }
};

// Every number 0..236 stands once, so units and texts 473..709 pair one to one.
TEST_F(EngUnits, CategoriesCoverEachUnitOnce) {
  // Unit count per category, in category order. The 23 entries sum to 237, which carries next_text
  // from 473 to 710.
  const std::size_t sizes[] = {1, 4, 10, 35, 15, 5, 4, 1, 6, 2, 7, 7, 5, 9, 8, 12, 9, 9, 1, 9, 6, 13, 59};
  std::set<int> numbers;
  std::set<int> texts;
  int next_text = gateway::kFirstUnitText;
  for (int k = 0; k < gateway::kEngUnitCategoryCount; ++k) {
    const gateway::EngUnitCategory& c = gateway::kEngUnitCategories[static_cast<std::size_t>(k)];
    // A category's own name is text 450 + k, so category 0 uses 450 and category 22 uses 472.
    EXPECT_EQ(c.text, 450 + k);
    // Each category's unit texts start where the previous category's ended, so all unit texts form
    // one unbroken run.
    EXPECT_EQ(c.first_text, next_text) << "category " << k;
    EXPECT_EQ(c.numbers.size(), sizes[k]) << "category " << k;
    for (std::size_t j = 0; j < c.numbers.size(); ++j) {
      // set::insert gives false in .second for a number already seen, which catches a unit listed
      // in two categories.
      EXPECT_TRUE(numbers.insert(c.numbers[j]).second) << "unit " << c.numbers[j] << " twice";
      // The j-th unit of a category maps to first_text + j.
      EXPECT_EQ(gateway::EngUnitText(c.numbers[j]), c.first_text + static_cast<int>(j));
      texts.insert(c.first_text + static_cast<int>(j));
    }
    next_text += static_cast<int>(c.numbers.size());
  }
  // 473 + 237 = 710, one past the last unit text; Desc_Unit uses 710 for unknown units, as the
  // next test shows.
  EXPECT_EQ(next_text, 710);
  // 237 distinct numbers with minimum 0 and maximum 236 means each of 0..236 appears exactly once.
  ASSERT_EQ(numbers.size(), 237u);
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), 236);
  EXPECT_EQ(texts.size(), 237u);
}

TEST_F(EngUnits, DescUnitNamesByTheLanguageTable) {
  // Numbers of 237 and above, negative numbers and INT32_MIN all give the unknown text, so the
  // lookup range-checks before indexing.
  const std::pair<int32_t, const char*> cases[] = {{0, "square-meters"},
                                                   {5, "volts"},
                                                   {51, "housepower"},
                                                   {62, "degrees-Celsius"},
                                                   {77, "feet-per-meters"},
                                                   {95, "no-units"},
                                                   {103, "radiants"},
                                                   {166, "meters-per-second-per-second"},
                                                   {236, "minutes-per-degree-kelvin"},
                                                   {237, "unknown"},
                                                   {1000, "unknown"},
                                                   {-1, "unknown"},
                                                   {INT32_MIN, "unknown"}};
  for (const auto& [unit, name] : cases) EXPECT_EQ(gateway::Desc_Unit(unit), name) << unit;

  // Read at every call: a language file's text shows at once.
  core::g_lang_texts[508] = "Volt";
  core::g_lang_texts[710] = "unbekannt";
  // Unit 5 maps to text 508, so overwriting that entry changes the name at once. Any number
  // outside 0..236, such as 300, reads text 710.
  EXPECT_EQ(gateway::Desc_Unit(5), "Volt");
  EXPECT_EQ(gateway::Desc_Unit(300), "unbekannt");
  // Unit 5 is place 20 of category 3. That category's texts start at 473 + 1 + 4 + 10 = 488, and
  // 488 + 20 = 508.
  EXPECT_EQ(gateway::EngUnitNames(3)[20], "Volt");
}

TEST_F(EngUnits, PickerLists) {
  const std::vector<std::string> categories = gateway::EngUnitCategoryNames();
  ASSERT_EQ(categories.size(), 23u);
  EXPECT_EQ(categories.front(), "Acceleration");
  EXPECT_EQ(categories.back(), "Other");
  const std::vector<std::string> other = gateway::EngUnitNames(22);
  ASSERT_EQ(other.size(), 59u);
  EXPECT_EQ(other.front(), "degrees-angular");
  // The picker returns the unit number for a place, not the place itself: place 0 of category 22
  // is unit 90.
  EXPECT_EQ(gateway::EngUnitNumber(22, 0), 90);
  EXPECT_EQ(gateway::EngUnitNames(1)[1], "square-centimeters");
  EXPECT_EQ(gateway::EngUnitNumber(1, 1), 116);
  // Rejected inputs are a category below 0, a category at 23 or above, place 1 in category 0
  // (which holds one unit), and a negative place.
  for (const auto& [category, place] : {std::pair{-1, 0}, std::pair{23, 0}, std::pair{0, 1}, std::pair{1, -1}}) {
    EXPECT_EQ(gateway::EngUnitNumber(category, place), std::nullopt) << category << "," << place;
  }
  // A bad category gives an empty list rather than failing.
  EXPECT_TRUE(gateway::EngUnitNames(-1).empty());
}

TEST_F(EngUnits, CellTextAsUnit) {
  // Leading blanks are skipped, and "0x" and "$" read hex (0x3E = 62, $12C = 300). A trailing
  // blank, empty text or letters give -1. No range check applies, since 300 comes back as is.
  const std::pair<const char*, int32_t> cases[] = {{"62", 62},  {" 62", 62}, {"0x3E", 62}, {"$12C", 300},
                                                   {"62 ", -1}, {"", -1},    {"abc", -1}};
  for (const auto& [text, unit] : cases) EXPECT_EQ(gateway::EngUnitOfText(text), unit) << text;
}

}  // namespace
