/*
 * Checks the model side of the GSD code without reading any file: how a module counts its input
 * and output bytes from its config identifiers, how parameter values are read from and written
 * into the fixed parameter arrays, and how the lookups and the selected-module list behave. The
 * value tests go both through TGSD_File and TModule methods and through the free ReadPrmValue,
 * WritePrmValue and SignedPrmValue on a bare PrmBytes array, which holds offsets 0..244.
 * Table-driven suites use each row's name as the test name, and each PrintTo lets gtest show that
 * name in failures.
 */
#include "profibus/gsd_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using profibus::TExt_User_Prm_Data_Ref;
using profibus::TExtUserPrmData;
using profibus::TGSD_File;
using profibus::TModule;
using Bytes = std::vector<uint8_t>;

// One config byte string with the input and output byte counts that Byte_In and Byte_Out must
// compute from it.
struct InOutCase {
  const char* name;
  Bytes config;
  int32_t in;
  int32_t out;
};

// Besides well-formed strings, the rows fix how the count behaves on malformed ones: maker bytes
// reaching past the end, a special identifier without its length byte, a special identifier cut
// short, and an empty config.
const InOutCase kInOutCases[] = {
    {"CompactInput", {0x13}, 4, 0},
    {"CompactOutput", {0x23}, 0, 4},
    {"CompactWordBoth", {0x70}, 2, 2},
    {"TwoCompact", {0x13, 0x23}, 4, 4},
    {"SpecialOutThenIn", {0xC1, 0x07, 0x03}, 4, 8},
    {"FreePlaceFirst", {0x00, 0x13}, 4, 0},
    {"FreePlaceOnly", {0x00}, 0, 0},
    {"NoBytes", {}, 0, 0},
    {"SpecialBothCutShort", {0xC0, 0x07}, 8, 8},
    {"SpecialInWithMakerBytes", {0x42, 0x3F, 0x00, 0x01}, 64, 0},
    {"SpecialOutWithMakerBytes", {0x82, 0x09, 0x00, 0x03}, 0, 10},
    {"CompactWords", {0x53}, 8, 0},
    {"SpecialWordLength", {0xC1, 0x47, 0x03}, 4, 16},
    {"Compact8", {0x17}, 8, 0},
    // Every identifier counts, not only the first one's format.
    {"CompactThenSpecial", {0x13, 0x42, 0x3F, 0x00, 0x01}, 68, 0},
    {"LeadingMakerBytesSwallowTheRest", {0x02, 0x13, 0x23}, 0, 0},
    {"SpecialMakerByteThenCompact", {0xC1, 0x07, 0x03, 0xAA, 0x13}, 8, 8},
    {"SpecialWithoutLengthByte", {0x40}, 0, 0},
    {"MakerBytesPastTheEnd", {0x0F, 0x13}, 0, 0},
};

void PrintTo(const InOutCase& row, std::ostream* os) { *os << row.name; }

class CalcByteInOutTable : public testing::TestWithParam<InOutCase> {};

// Only Config is set on a fresh module, so both counts depend on nothing else in it.
TEST_P(CalcByteInOutTable, CountsEveryIdentifier) {
  TModule module;
  module.Config = GetParam().config;
  EXPECT_EQ(module.Byte_In(), GetParam().in);
  EXPECT_EQ(module.Byte_Out(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Rows, CalcByteInOutTable, testing::ValuesIn(kInOutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A definition with just the type and bit bounds set; every other field keeps its default value.
TExtUserPrmData Def(int32_t type, uint8_t start_bit = 0, uint8_t stop_bit = 0) {
  TExtUserPrmData def;
  def.Data_Type_Value = type;
  def.StartBit = start_bit;
  def.StopBit = stop_bit;
  return def;
}

// Byte 0 starts at 0x5A so that writing bit 7 shows the other bits are kept: 0x5A with bit 7 set
// is 0xDA, and writing 0 gives 0x5A back.
TEST(GsdPrmValue, BitTypesTouchOnlyTheirBits) {
  TGSD_File gsd;
  TModule module;
  const TExt_User_Prm_Data_Ref at0{0, 1};
  module.Ext_User_Prm_Data_Modify[0] = 0x5A;
  const TExtUserPrmData bit7 = Def(profibus::kTypeBit, 7, 7);
  EXPECT_TRUE(gsd.Set_Value_Prm_Modify(1, module, at0, bit7));
  EXPECT_EQ(module.Ext_User_Prm_Data_Modify[0], 0xDA);
  EXPECT_EQ(gsd.Get_Value_Prm_Modify(module, at0, bit7), 1);
  EXPECT_TRUE(gsd.Set_Value_Prm_Modify(0, module, at0, bit7));
  EXPECT_EQ(module.Ext_User_Prm_Data_Modify[0], 0x5A);

  module.Ext_User_Prm_Data_Modify[0] = 0x00;
  // Writing 0x1F into bits 4..7 keeps only the four low bits of the value, 0xF, moved up to 0xF0;
  // the fifth bit does not spill.
  const TExtUserPrmData area47 = Def(profibus::kTypeBitArea, 4, 7);
  EXPECT_TRUE(gsd.Set_Value_Prm_Modify(0x1F, module, at0, area47));
  EXPECT_EQ(module.Ext_User_Prm_Data_Modify[0], 0xF0);

  // 0x1C is binary 00011100, so bits 2..4 read 111, that is 7.
  module.Ext_User_Prm_Data_Modify[0] = 0x1C;
  EXPECT_EQ(gsd.Get_Value_Prm_Modify(module, at0, Def(profibus::kTypeBitArea, 2, 4)), 7);
}

// The User_Prm variants work on the device array at the reference's Byte_Start, here offset 3.
TEST(GsdPrmValue, WordsAreBigEndianAndReadUnsigned) {
  TGSD_File gsd;
  const TExt_User_Prm_Data_Ref at3{3, 1};
  // 0x1234 at offset 3 lands as 0x12 at byte 3 and 0x34 at byte 4: high byte first.
  EXPECT_TRUE(gsd.Set_Value_User_Prm_Modify(0x1234, at3, Def(profibus::kTypeUnsigned16)));
  EXPECT_THAT(Bytes(gsd.Arr_Ext_Prm_Data_Modify.begin() + 3, gsd.Arr_Ext_Prm_Data_Modify.begin() + 5),
              testing::ElementsAre(0x12, 0x34));
  EXPECT_TRUE(gsd.Set_Value_User_Prm_Modify(0xDEADBEEF, at3, Def(profibus::kTypeUnsigned32)));
  EXPECT_THAT(Bytes(gsd.Arr_Ext_Prm_Data_Modify.begin() + 3, gsd.Arr_Ext_Prm_Data_Modify.begin() + 7),
              testing::ElementsAre(0xDE, 0xAD, 0xBE, 0xEF));
  // Reading as Signed32 still gives the raw unsigned 0xDEADBEEF, not a negative number.
  EXPECT_EQ(gsd.Get_Value_User_Prm_Modify(at3, Def(profibus::kTypeSigned32)), 0xDEADBEEF);

  // -2 written as Signed16 is stored as 0xFF, 0xFE, which reads back as 65534 until SignedPrmValue
  // applies the sign of the type.
  gsd.Set_Value_User_Prm_Modify(-2, at3, Def(profibus::kTypeSigned16));
  const int64_t raw = gsd.Get_Value_User_Prm_Modify(at3, Def(profibus::kTypeSigned16));
  EXPECT_EQ(raw, 65534);
  EXPECT_EQ(profibus::SignedPrmValue(profibus::kTypeSigned16, raw), -2);
  EXPECT_EQ(profibus::SignedPrmValue(profibus::kTypeSigned8, 0xFF), -1);
  EXPECT_EQ(profibus::SignedPrmValue(profibus::kTypeSigned32, 0xFFFFFFFF), -1);
  // For an unsigned type the raw value passes through unchanged.
  EXPECT_EQ(profibus::SignedPrmValue(profibus::kTypeUnsigned8, 0xFF), 255);
}

// What lies outside the array or the encoding reads 0 and is never written.
struct EdgeCase {
  const char* name;
  int32_t byte_start;
  TExtUserPrmData def;
  // Whether WritePrmValue is expected to report that it wrote.
  bool writes;
};

// The array holds offsets 0..244: an Unsigned32 at 241 ends at 244 and fits, at 242 it would need
// byte 245, and so would an Unsigned16 at 244.
const EdgeCase kEdgeCases[] = {
    {"U32AtLastFit", 241, Def(profibus::kTypeUnsigned32), true},
    {"U32PastEnd", 242, Def(profibus::kTypeUnsigned32), false},
    {"U16AtLastByte", 244, Def(profibus::kTypeUnsigned16), false},
    {"U8AtLastByte", 244, Def(profibus::kTypeUnsigned8), true},
    {"NegativeOffset", -1, Def(profibus::kTypeUnsigned8), false},
    {"HugeOffset", 0x7FFFFFFF, Def(profibus::kTypeUnsigned32), false},
    {"BitBeyondBit7", 0, Def(profibus::kTypeBit, 9, 9), false},
    {"BitAreaReversed", 0, Def(profibus::kTypeBitArea, 5, 2), false},
    {"BitAreaWiderThanAByte", 0, Def(profibus::kTypeBitArea, 0, 12), false},
    {"NoTypeLine", 0, Def(0), false},
};

void PrintTo(const EdgeCase& row, std::ostream* os) { *os << row.name; }

class GsdPrmValueEdges : public testing::TestWithParam<EdgeCase> {};

// Every byte starts as 0xA5 so that any stray write shows as a changed byte.
TEST_P(GsdPrmValueEdges, StayInsideTheArray) {
  profibus::PrmBytes bytes;
  bytes.fill(0xA5);
  const TExt_User_Prm_Data_Ref ref{GetParam().byte_start, 1};
  // 0x3C3C3C3C differs from 0xA5 in every byte, so even a partial write would be seen.
  const bool written = profibus::WritePrmValue(bytes, ref, GetParam().def, 0x3C3C3C3C);
  EXPECT_EQ(written, GetParam().writes);
  if (!written) {
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xA5), static_cast<long>(bytes.size()));
    // A position that is refused for writing must also read as 0.
    EXPECT_EQ(profibus::ReadPrmValue(bytes, ref, GetParam().def), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GsdPrmValueEdges, testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bits 6..12 run past bit 7: only bits 6 and 7 of byte 0 take the low two bits of 0x7F, giving
// 0xC0, byte 1 stays 0, and the read gives 3.
TEST(GsdPrmValue, BitAreaReachingPastBit7KeepsTheBitsThatFit) {
  profibus::PrmBytes bytes{};
  const TExtUserPrmData area = Def(profibus::kTypeBitArea, 6, 12);
  EXPECT_TRUE(profibus::WritePrmValue(bytes, {0, 1}, area, 0x7F));
  EXPECT_EQ(bytes[0], 0xC0);
  EXPECT_EQ(bytes[1], 0x00);
  EXPECT_EQ(profibus::ReadPrmValue(bytes, {0, 1}, area), 3);
}

// A module with only its name and reference set, for the lookup and selection tests.
TModule Module(const char* name, int32_t reference) {
  TModule module;
  module.Mod_Name = name;
  module.Module_Reference = reference;
  return module;
}

// Two modules share reference 2 so that the lookup's first-match rule can be seen.
TEST(GsdLookups, FirstModuleOfAReferenceAndDeepCopies) {
  TGSD_File gsd;
  gsd.Modules_List = {Module("A", 1), Module("B", 2), Module("B again", 2)};
  TModule& b = gsd.Modules_List[1];
  b.Config = {0xC1, 0x07, 0x03};
  b.Ext_Module_Prm_Data_Len = 2;
  // 244 is the last offset of the arrays, so the copy is compared up to the array's end.
  b.Ext_User_Prm_Data_Const[244] = 0x11;
  b.Ext_User_Prm_Data_Modify[1] = 0x22;
  b.List_TExt_User_Prm_Data_Ref = {{0, 7}, {1, 8}};

  // Reference 2 first appears at index 1; a reference no module has gives -1.
  EXPECT_EQ(gsd.Get_Index_from_RefNum(2), 1);
  EXPECT_EQ(gsd.Get_Index_from_RefNum(3), -1);
  // Copy_Module gives an empty result for -1 and for an index equal to the list's size.
  EXPECT_FALSE(gsd.Copy_Module(-1));
  EXPECT_FALSE(gsd.Copy_Module(3));

  auto copy = gsd.Copy_Module(gsd.Get_Index_from_RefNum(2));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Mod_Name, "B");
  EXPECT_EQ(copy->Config, b.Config);
  EXPECT_EQ(copy->Ext_User_Prm_Data_Const, b.Ext_User_Prm_Data_Const);
  EXPECT_EQ(copy->Ext_User_Prm_Data_Modify, b.Ext_User_Prm_Data_Modify);
  ASSERT_EQ(copy->List_TExt_User_Prm_Data_Ref.size(), 2u);
  EXPECT_EQ(copy->List_TExt_User_Prm_Data_Ref[1].Byte_Start, 1);
  EXPECT_EQ(copy->List_TExt_User_Prm_Data_Ref[1].Ref_Prm_Data, 8);
  copy->Ext_User_Prm_Data_Modify[1] = 0x99;  // the copy is the caller's own
  EXPECT_EQ(b.Ext_User_Prm_Data_Modify[1], 0x22);
}

// Get_ExtUserPrmData returns the first definition with the asked reference number, or null when
// none has it.
TEST(GsdLookups, DefinitionFirstMatchTextLastMatch) {
  TGSD_File gsd;
  TExtUserPrmData first = Def(profibus::kTypeUnsigned8);
  first.Reference_Number = 5;
  first.Ext_User_Prm_Data_Name = "first";
  TExtUserPrmData second = first;
  second.Ext_User_Prm_Data_Name = "second";
  gsd.ExtUserPrmData_List = {first, second};
  ASSERT_NE(gsd.Get_ExtUserPrmData(5), nullptr);
  EXPECT_EQ(gsd.Get_ExtUserPrmData(5)->Ext_User_Prm_Data_Name, "first");
  EXPECT_EQ(gsd.Get_ExtUserPrmData(6), nullptr);

  // Three lists, two of them numbered 1, and key 1 twice inside the first list.
  gsd.PrmList_List = {{1, {{0, "off"}, {1, "on"}, {1, "ON"}}},
                      {2, {{1, "other list"}}},
                      {1, {{1, "later list"}, {4294967295, "wide"}}}};
  // Key 1 of list 1 comes from the later list, so the last matching entry wins; key 0 exists only
  // in the first list, so every list with the number is searched.
  EXPECT_EQ(gsd.Get_PrmText(1, 1), "later list");
  EXPECT_EQ(gsd.Get_PrmText(1, 0), "off");
  EXPECT_EQ(gsd.Get_PrmText(1, 4294967295), "wide");
  // -1 is a different key from 4294967295; a missing key and a missing list both give an empty
  // string.
  EXPECT_EQ(gsd.Get_PrmText(1, -1), "");
  EXPECT_EQ(gsd.Get_PrmText(3, 1), "");
}

// Joins the names of Selected_Modules so their order can be compared as one string.
std::string Names(const TGSD_File& gsd) {
  std::string names;
  for (const TModule& module : gsd.Selected_Modules) names += module.Mod_Name;
  return names;
}

// Move_Module takes the module out of its place and inserts it at the target index: moving 0 to 2
// in ABC gives BCA, and moving 2 to 0 undoes it.
TEST(GsdSelectedModules, MoveModuleRotatesAndIgnoresBadIndexes) {
  TGSD_File gsd;
  gsd.Selected_Modules = {Module("A", 1), Module("B", 2), Module("C", 3)};
  gsd.Move_Module(0, 2);
  EXPECT_EQ(Names(gsd), "BCA");
  gsd.Move_Module(2, 0);
  EXPECT_EQ(Names(gsd), "ABC");
  gsd.Move_Module(2, 0);
  EXPECT_EQ(Names(gsd), "CAB");
  // The same index, a negative index and an index equal to the size each leave the order as it
  // was.
  gsd.Move_Module(1, 1);
  gsd.Move_Module(-1, 0);
  gsd.Move_Module(0, 3);
  EXPECT_EQ(Names(gsd), "CAB");
}

// An empty selection sums to 0; in4 counts 4 in, mixed 4 in and 8 out, so in4, mixed, in4 give 12
// in and 8 out.
TEST(GsdSelectedModules, UsedBytesSumTheConfiguredModules) {
  TGSD_File gsd;
  EXPECT_EQ(gsd.Byte_In_Used(), 0);
  TModule in4 = Module("in", 1);
  in4.Config = {0x13};
  TModule mixed = Module("mixed", 2);
  mixed.Config = {0xC1, 0x07, 0x03};
  gsd.Selected_Modules = {in4, mixed, in4};
  EXPECT_EQ(gsd.Byte_In_Used(), 12);
  EXPECT_EQ(gsd.Byte_Out_Used(), 8);
}

}  // namespace
