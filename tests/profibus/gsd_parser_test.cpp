/*
 * Drives the GSD parser from both ends: DecodeLines on text snippets split by SplitLines, and
 * Decode_File on files written to a temporary folder or on special paths. Table rows pair a
 * snippet with checks of the model it yields, or with the line and message of the GsdError it must
 * raise. A refusal must leave the object as constructed, even for lines read before the failing
 * one. The Decode_File tests cover paths that are no regular file, files without an Ident_Number,
 * the size limit, a failing read, text encodings and line ends, the lines kept in File_GSD, and
 * every prefix of a sample text.
 */
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/text_codec.h"
#include "profibus/gsd_model.h"
#include "support/temp_dir.h"

namespace {

using profibus::GsdError;
using profibus::TGSD_File;
using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;
using testing::HasSubstr;

// Decodes text already split into lines, with no file read; the name is set only so that errors
// carry a file name.
TGSD_File Decode(const std::string& text) {
  TGSD_File gsd;
  gsd.NameFile_GSD = "snippet.gsd";
  gsd.DecodeLines(platform::SplitLines(text));
  return gsd;
}

// The device's parameter bytes: the working array up to Len_Ext_Prm_Data_Const.
Bytes DevicePrm(const TGSD_File& gsd) {
  return Bytes(gsd.Arr_Ext_Prm_Data_Modify.begin(), gsd.Arr_Ext_Prm_Data_Modify.begin() + gsd.Len_Ext_Prm_Data_Const);
}

// A module's parameter bytes: its working array up to Ext_Module_Prm_Data_Len.
Bytes ModulePrm(const profibus::TModule& module) {
  return Bytes(module.Ext_User_Prm_Data_Modify.begin(),
               module.Ext_User_Prm_Data_Modify.begin() + module.Ext_Module_Prm_Data_Len);
}

// Joins count copies of item with separator between them: Repeat("0x10", 3, ",") gives
// 0x10,0x10,0x10, and a count of 0 gives an empty string.
std::string Repeat(const std::string& item, int count, const std::string& separator) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? separator : "") + item;
  return text;
}

// A snippet of GSD text and the checks that the model decoded from it must pass; the row's name
// states the rule.
struct LineCase {
  const char* name;
  std::string text;
  void (*check)(const TGSD_File&);
};

const LineCase kLineCases[] = {
    {"ModuleNameBytesAndComment", "Module = \"8 Byte In\" 0x17 ; c\nEndModule",
     [](const TGSD_File& g) {
       ASSERT_EQ(g.Modules_List.size(), 1u);
       EXPECT_EQ(g.Modules_List[0].Mod_Name, "8 Byte In");
       EXPECT_THAT(g.Modules_List[0].Config, ElementsAre(0x17));
       // The first module gets reference 1, counted by the parser rather than read from the line.
       EXPECT_EQ(g.Modules_List[0].Module_Reference, 1);
     }},
    {"ModuleNameKeepsBlanksAndReferencesCount",
     "Module = \" In \" 0x10\nEndModule\nModule = \"Open\" 0x20\nModule = \"Nested\" 0x30\nEndModule\n"
     "Module = \"Third\" 0x13\nEndModule",
     [](const TGSD_File& g) {
       // A Module line inside an open module is ignored, so only three modules come out and the
       // third one gets reference 3.
       ASSERT_EQ(g.Modules_List.size(), 3u);
       // Module names keep their inner and outer blanks, only the quotes go.
       EXPECT_EQ(g.Modules_List[0].Mod_Name, " In ");
       EXPECT_EQ(g.Modules_List[1].Mod_Name, "Open");  // the nested line is ignored
       EXPECT_EQ(g.Modules_List[2].Module_Reference, 3);
     }},
    {"ContinuationJoinsTheNextLine", "Ext_User_Prm_Data_Const(0) = 0x00, 0x0A,\\\n0x14",
     [](const TGSD_File& g) { EXPECT_THAT(DevicePrm(g), ElementsAre(0x00, 0x0A, 0x14)); }},
    {"CommentBeforeContinuation", "User_Prm_Data = 0x01, \\ ; first part\n  0x02 ; second part",
     [](const TGSD_File& g) { EXPECT_THAT(DevicePrm(g), ElementsAre(0x01, 0x02)); }},
    {"CommentEndingInBackslashKeepsNextLine", "; see below \\\nMax_Module = 5",
     [](const TGSD_File& g) { EXPECT_EQ(g.Max_Module, 5); }},
    {"LastLineEndsInBackslash", "Max_Module = 7 \\", [](const TGSD_File& g) { EXPECT_EQ(g.Max_Module, 7); }},
    {"SemicolonInsideQuotesStays", "Vendor_Name = \"A;B\" ; maker\nModel_Name = \"Open ; quote",
     [](const TGSD_File& g) {
       // Values keep their quotes, and a semicolon inside quotes starts no comment; an unclosed
       // quote keeps the rest of the line, semicolon included.
       EXPECT_EQ(g.Vendor_Name, "\"A;B\"");
       EXPECT_EQ(g.Model_Name, "\"Open ; quote");
     }},
    {"RevisionNumberLeavesRevision", "Revision = \"V1\"\nRevision_Number = 2",
     [](const TGSD_File& g) {
       // Revision_Number is matched without overwriting Revision, although both keywords begin
       // alike.
       EXPECT_EQ(g.Revision, "\"V1\"");
       EXPECT_EQ(g.Revision_Number, 2);
     }},
    {"NarrowFieldsKeepLowBits", "Max_Module = 256\nIdent_Number = 0x12345",
     [](const TGSD_File& g) {
       // 256 does not fit the 8-bit Max_Module and leaves its low bits, 0; 0x12345 keeps its low
       // 16 bits, 0x2345.
       EXPECT_EQ(g.Max_Module, 0);
       EXPECT_EQ(g.Ident_Number, 0x2345);
     }},
    {"LongerKeywordStillMatches", "max_module_count = 3", [](const TGSD_File& g) { EXPECT_EQ(g.Max_Module, 3); }},
    {"NotANumberGivesZero", "Max_Input_Len = 12 bytes", [](const TGSD_File& g) { EXPECT_EQ(g.Max_Input_Len, 0); }},
    {"MaxTsdrOutOfRangeUnchanged", "MaxTsdr_1.5M = 100\nMaxTsdr_1.5M = 70000\nMaxTsdr_12M = x",
     [](const TGSD_File& g) {
       // 70000 is out of range, so the earlier 100 stays; the unreadable x leaves the 12M value at
       // 0.
       EXPECT_EQ(g.MaxTsdr___1M5, 100);
       EXPECT_EQ(g.MaxTsdr___12M, 0);
     }},
    {"RateFlagIsTheNumberOne", "12M_supp = 0x01\n3M_supp = 2\n9.6_supp = 1",
     [](const TGSD_File& g) {
       // Only the number 1 sets a rate flag, whether written 0x01 or 1; 2 leaves it false.
       EXPECT_TRUE(g.supp___12M);
       EXPECT_FALSE(g.supp____3M);
       EXPECT_TRUE(g.supp__9600);
     }},
    {"FailSafeRequiredIsNotFailSafe", "Fail_Safe_required = 1", [](const TGSD_File& g) { EXPECT_FALSE(g.Fail_Safe); }},
    {"FailSafe", "fail_safe = 1", [](const TGSD_File& g) { EXPECT_TRUE(g.Fail_Safe); }},
    {"UserPrmDataLenIsNotUserPrmData", "user_prm_data_len = 3\nUser_Prm_Data = 7,8",
     [](const TGSD_File& g) { EXPECT_THAT(DevicePrm(g), ElementsAre(7, 8)); }},
    {"NoModuleLine", "#Profibus_DP\nVendor_Name = \"X\"",
     [](const TGSD_File& g) {
       // With no Module line the list stays empty and the constructor defaults show: Max_Module 1
       // and Max_Data_Len -1.
       EXPECT_TRUE(g.Modules_List.empty());
       EXPECT_EQ(g.Max_Module, 1);
       EXPECT_EQ(g.Max_Data_Len, -1);
     }},
    {"DeviceBytesInsideAModuleAreTheModules",
     "Module = \"M\" 0x10\nExt_Module_Prm_Data_Len = 1\nExt_User_Prm_Data_Const(0) = 5\n"
     "Ext_User_Prm_Data_Ref(0) = 1\nUser_Prm_Data = 9\nEndModule",
     [](const TGSD_File& g) {
       // Lines between Module and EndModule belong to the module: the device keeps length 0 and no
       // references, and the User_Prm_Data = 9 inside the block reaches nothing of the device.
       EXPECT_EQ(g.Len_Ext_Prm_Data_Const, 0);
       EXPECT_TRUE(g.List_TExt_User_Prm_Data_Ref.empty());
       ASSERT_EQ(g.Modules_List.size(), 1u);
       EXPECT_THAT(ModulePrm(g.Modules_List[0]), ElementsAre(5));
     }},
    {"ModuleWordWithoutEqualsStillHidesDeviceBytes", "Module\nUser_Prm_Data = 9\nEndModule\nUser_Prm_Data = 3",
     [](const TGSD_File& g) {
       // A bare Module word adds no module yet still opens a block that holds User_Prm_Data = 9
       // back; only the 3 after EndModule reaches the device.
       EXPECT_TRUE(g.Modules_List.empty());
       EXPECT_THAT(DevicePrm(g), ElementsAre(3));
     }},
    {"ByteListSkipsWhatIsNoByte", "User_Prm_Data = 1,,300,-1,x,0xFF,$10",
     [](const TGSD_File& g) { EXPECT_THAT(DevicePrm(g), ElementsAre(1, 0xFF, 0x10)); }},
    {"ConstantsAtAnOffsetAndLengthIsTheirReach", "Ext_User_Prm_Data_Const(4) = 1,2\nExt_User_Prm_Data_Const(0) = 7",
     [](const TGSD_File& g) {
       // Const(4) = 1,2 reaches offset 5, so the length becomes 6; the later Const(0) = 7 fills
       // byte 0 and the gap in between stays 0.
       EXPECT_THAT(DevicePrm(g), ElementsAre(7, 0, 0, 0, 1, 2));
       EXPECT_EQ(g.Start_Ext_Prm_Data_Const, 0);
     }},
    {"DefaultOverwritesConstant",
     "Ext_User_Prm_Data_Const(0) = 0x80,0x00,0x05\nExt_User_Prm_Data_Ref(1) = 10\n"
     "ExtUserPrmData = 10 \"Mode\"\nUnsigned8 1 0-255\nEndExtUserPrmData",
     [](const TGSD_File& g) {
       // The reference at offset 1 writes parameter 10's default, 1, over the constant 0x00;
       // defaults and working copy are equal after decoding.
       EXPECT_THAT(DevicePrm(g), ElementsAre(0x80, 0x01, 0x05));
       EXPECT_EQ(g.Arr_Ext_Prm_Data_Const, g.Arr_Ext_Prm_Data_Modify);
     }},
    {"DeviceParameterPastConstantsExtendsLength",
     "Ext_User_Prm_Data_Const(0) = 0x01\nExt_User_Prm_Data_Ref(2) = 1\n"
     "ExtUserPrmData = 1 \"Word\"\nUnsigned16 0x0203 0-65535\nEndExtUserPrmData",
     [](const TGSD_File& g) { EXPECT_THAT(DevicePrm(g), ElementsAre(0x01, 0x00, 0x02, 0x03)); }},
    {"ModuleLengthIsItsKeywordOnly",
     "ExtUserPrmData = 1 \"B\"\nUnsigned8 9 0-255\nEndExtUserPrmData\n"
     "Module = \"M\" 0x10\nExt_Module_Prm_Data_Len = 1\nExt_User_Prm_Data_Ref(2) = 1\nEndModule",
     [](const TGSD_File& g) {
       // The module's length stays at the 1 of its own keyword although its reference at offset 2
       // lies past it: the default 9 reaches Const[2], while Modify[2] stays 0.
       ASSERT_EQ(g.Modules_List.size(), 1u);
       EXPECT_THAT(ModulePrm(g.Modules_List[0]), ElementsAre(0));
       EXPECT_EQ(g.Modules_List[0].Ext_User_Prm_Data_Const[2], 9);
       EXPECT_EQ(g.Modules_List[0].Ext_User_Prm_Data_Modify[2], 0);
     }},
    {"ValueListKeepsTheTypesRange",
     "ExtUserPrmData = 1 \"A\"\nUnsigned8 3 1,2,3,300\nEndExtUserPrmData\n"
     "ExtUserPrmData = 2 \"B\"\nUnsigned16 1000 100,1000,10000\nEndExtUserPrmData\n"
     "ExtUserPrmData = 3 \"C\"\nSigned8 0 -1,0,127,128\nEndExtUserPrmData",
     [](const TGSD_File& g) {
       // Listed values outside the type's range are dropped, 300 for Unsigned8 and 128 for
       // Signed8; a definition with a list leaves Min_Value and Max_Value at -1.
       ASSERT_EQ(g.ExtUserPrmData_List.size(), 3u);
       const auto& a = g.ExtUserPrmData_List[0];
       EXPECT_EQ(a.Default_Value, 3);
       EXPECT_THAT(a.Allowed_Values, ElementsAre(1, 2, 3));
       EXPECT_EQ(a.Min_Value, -1);
       EXPECT_EQ(a.Max_Value, -1);
       EXPECT_THAT(g.ExtUserPrmData_List[1].Allowed_Values, ElementsAre(100, 1000, 10000));
       EXPECT_THAT(g.ExtUserPrmData_List[2].Allowed_Values, ElementsAre(-1, 0, 127));
     }},
    {"RangesWithSigns",
     "ExtUserPrmData = 1 \"A\"\nUnsigned16 100 0-1000\nEndExtUserPrmData\n"
     "ExtUserPrmData = 2 \"B\"\nSigned8 -1 -10-10\nEndExtUserPrmData\n"
     "ExtUserPrmData = 3 \"C\"\nSigned16 -15 -20--10\nEndExtUserPrmData\n"
     "ExtUserPrmData = 4 \"D\"\nUnsigned32 0 0 - 0xFFFFFFFF\nEndExtUserPrmData",
     [](const TGSD_File& g) {
       ASSERT_EQ(g.ExtUserPrmData_List.size(), 4u);
       const auto range = [&](std::size_t i) {
         return std::make_pair(g.ExtUserPrmData_List[i].Min_Value, g.ExtUserPrmData_List[i].Max_Value);
       };
       // Signs parse on either side of the range's dash: -10-10 gives -10..10, -20--10 gives
       // -20..-10, and blanks around the dash are allowed.
       EXPECT_EQ(range(0), std::make_pair(int64_t{0}, int64_t{1000}));
       EXPECT_EQ(g.ExtUserPrmData_List[1].Default_Value, -1);
       EXPECT_EQ(range(1), std::make_pair(int64_t{-10}, int64_t{10}));
       EXPECT_EQ(range(2), std::make_pair(int64_t{-20}, int64_t{-10}));
       EXPECT_EQ(range(3), std::make_pair(int64_t{0}, int64_t{4294967295}));
       // A range, not a list, leaves no allowed values.
       EXPECT_EQ(g.ExtUserPrmData_List[3].Len_Allowed_Values(), 0);
     }},
    {"TabsSeparateLikeBlanks",
     "ExtUserPrmData\t=\t7\t\"Tabbed\"\nUnsigned8\t4\t0-9\nEndExtUserPrmData\n"
     "ExtUserPrmData = 8 \"Bits\"\nBitArea(1-2)\t3\t0,3\nEndExtUserPrmData",
     [](const TGSD_File& g) {
       // Tabs split the tokens of both the header line and the type line.
       ASSERT_EQ(g.ExtUserPrmData_List.size(), 2u);
       const auto& a = g.ExtUserPrmData_List[0];
       EXPECT_EQ(a.Reference_Number, 7);
       EXPECT_EQ(a.Ext_User_Prm_Data_Name, "Tabbed");
       EXPECT_EQ(a.Default_Value, 4);
       EXPECT_EQ(a.Max_Value, 9);
       EXPECT_EQ(g.ExtUserPrmData_List[1].Default_Value, 3);
       EXPECT_THAT(g.ExtUserPrmData_List[1].Allowed_Values, ElementsAre(0, 3));
     }},
    {"BitTypesAndFlags",
     "ExtUserPrmData = 1 \" Name \"\nBit(3) 1 0-1\nChangeable = 0\nVisible = false\nEndExtUserPrmData\n"
     "ExtUserPrmData = 2 \"Area\"\nBitArea(2-5) 9 0-15\nChangeable = 00\nVisible = 0\nPrm_Text_Ref = 4\n"
     "EndExtUserPrmData",
     [](const TGSD_File& g) {
       ASSERT_EQ(g.ExtUserPrmData_List.size(), 2u);
       const auto& bit = g.ExtUserPrmData_List[0];
       // Definition names lose their quotes and their surrounding blanks, unlike module names.
       EXPECT_EQ(bit.Ext_User_Prm_Data_Name, "Name");
       EXPECT_EQ(bit.Data_Type_Value, profibus::kTypeBit);
       EXPECT_EQ(bit.StartBit, 3);
       EXPECT_EQ(bit.StopBit, 3);
       // Changeable = 0 clears the flag while Visible = false leaves it set: the value is not read
       // as a boolean word.
       EXPECT_FALSE(bit.Changeable);
       EXPECT_TRUE(bit.Visible);
       const auto& area = g.ExtUserPrmData_List[1];
       EXPECT_EQ(area.Data_Type_Value, profibus::kTypeBitArea);
       EXPECT_EQ(area.StartBit, 2);
       EXPECT_EQ(area.StopBit, 5);
       EXPECT_EQ(area.Default_Value, 9);
       // 00 leaves Changeable set, while 0 clears Visible: only the plain text 0 clears a flag
       // here.
       EXPECT_TRUE(area.Changeable);
       EXPECT_FALSE(area.Visible);
       EXPECT_EQ(area.Prm_Text_Ref, 4);
     }},
    {"PrmTextNumberWithComment",
     "PrmText = 3 ; units\nText(1) = \" cm \"\nText(0x10) = \"sixteen\"\nEndPrmText\nText(2) = \"outside\"",
     [](const TGSD_File& g) {
       // The text after the semicolon is a comment, so the list number is 3.
       ASSERT_EQ(g.PrmList_List.size(), 1u);
       EXPECT_EQ(g.PrmList_List[0].Reference_Number, 3);
       // Texts lose their quotes and blanks and keys may be hex; the Text line after EndPrmText
       // belongs to no list, so key 2 gives an empty string.
       EXPECT_EQ(g.Get_PrmText(3, 1), "cm");
       EXPECT_EQ(g.Get_PrmText(3, 16), "sixteen");
       EXPECT_EQ(g.Get_PrmText(3, 2), "");
     }},
    {"OpenBlocksAtTheEndAreDropped",
     "Module = \"Closed\" 0x10\nEndModule\nModule = \"Open\" 0x20\nPrmText = 1\nText(0) = \"a\"\n"
     "ExtUserPrmData = 1 \"Open\"\nUnsigned8 0 0-1",
     [](const TGSD_File& g) {
       // Blocks still open at the end of the text are dropped: only the closed module is kept, and
       // neither the text list nor the definition is added.
       ASSERT_EQ(g.Modules_List.size(), 1u);
       EXPECT_EQ(g.Modules_List[0].Mod_Name, "Closed");
       EXPECT_TRUE(g.PrmList_List.empty());
       EXPECT_TRUE(g.ExtUserPrmData_List.empty());
     }},
    {"MissingPunctuationGivesEmptyValues",
     "Vendor_Name \"X\"\nModule = no quotes 0x10\nEndModule\nExt_User_Prm_Data_Const(3 = 1",
     [](const TGSD_File& g) {
       // A key without = gives an empty value, a Module line without quotes gives a module with an
       // empty name and no config bytes, and Const(3 without its closing parenthesis writes at
       // offset 0.
       EXPECT_EQ(g.Vendor_Name, "");
       ASSERT_EQ(g.Modules_List.size(), 1u);
       EXPECT_EQ(g.Modules_List[0].Mod_Name, "");
       EXPECT_TRUE(g.Modules_List[0].Config.empty());
       EXPECT_THAT(DevicePrm(g), ElementsAre(1));
     }},
    // Joined lines are kept apart from the file's lines: every one of many must
    // keep its own text to the end of the file.
    {"EveryContinuedLineKeepsItsText",
     [] {
       // Each of the 300 modules has a continued Module line and a continued Const line carrying
       // its own numbers, so a joined line that picked up another line's text would show.
       std::string text;
       for (int m = 0; m < 300; ++m) {
         const std::string n = std::to_string(m);
         text += "Module = \"Module " + n + " of many\" 0x13,\\\n  " + std::to_string(m % 200) +
                 "\nExt_Module_Prm_Data_Len = 2\nExt_User_Prm_Data_Const(0) = 1,\\\n" + std::to_string(m % 256) +
                 "\nEndModule\n";
       }
       return text;
     }(),
     [](const TGSD_File& g) {
       ASSERT_EQ(g.Modules_List.size(), 300u);
       for (int m = 0; m < 300; ++m) {
         const profibus::TModule& module = g.Modules_List[static_cast<std::size_t>(m)];
         EXPECT_EQ(module.Mod_Name, "Module " + std::to_string(m) + " of many");
         EXPECT_THAT(module.Config, ElementsAre(0x13, m % 200)) << m;
         EXPECT_THAT(ModulePrm(module), ElementsAre(1, m % 256)) << m;
       }
     }},
    {"ModuleKeeps244IdentifierBytes", "Module = \"Big\" " + Repeat("0x10", 244, ",") + "\nEndModule",
     [](const TGSD_File& g) {
       // Exactly 244 identifier bytes are accepted; one more is refused in kRefusedCases.
       ASSERT_EQ(g.Modules_List.size(), 1u);
       EXPECT_EQ(g.Modules_List[0].Len_Config(), 244);
       EXPECT_EQ(g.Modules_List[0].Byte_In(), 244);
     }},
    {"ParametersFillTheArrayToItsLastByte",
     "Ext_User_Prm_Data_Const(243) = 1,2\nExt_User_Prm_Data_Ref(241) = 1\n"
     "ExtUserPrmData = 1 \"D\"\nUnsigned32 0x0A0B0C0D 0-0xFFFFFFFF\nEndExtUserPrmData\n"
     "Module = \"M\" 0x10\nExt_Module_Prm_Data_Len = 245\nExt_User_Prm_Data_Ref(241) = 1\nEndModule",
     [](const TGSD_File& g) {
       // Const(243) = 1,2 sets the device length to 245, the array's full size; the Unsigned32
       // default at 241 fills bytes 241..244 high byte first, and the module's length 245 lets its
       // byte 244 take the last byte, 0x0D.
       EXPECT_EQ(g.Len_Ext_Prm_Data_Const, 245);
       EXPECT_THAT(Bytes(g.Arr_Ext_Prm_Data_Modify.begin() + 241, g.Arr_Ext_Prm_Data_Modify.end()),
                   ElementsAre(0x0A, 0x0B, 0x0C, 0x0D));
       ASSERT_EQ(g.Modules_List.size(), 1u);
       EXPECT_EQ(g.Modules_List[0].Ext_User_Prm_Data_Modify[244], 0x0D);
     }},
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const LineCase& row, std::ostream* os) { *os << row.name; }

class GsdLines : public testing::TestWithParam<LineCase> {};

// Decodes each row's text through Decode and runs the row's own check on the result.
TEST_P(GsdLines, DecodeAsTheRulesSay) { GetParam().check(Decode(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(Rows, GsdLines, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A snippet that must be refused; line counts within the snippet and message must be part of the
// error's message.
struct RefusedCase {
  const char* name;
  std::string text;
  int line;
  const char* message;
};

// Each row puts an identifier string over 244 bytes, or parameter bytes or a parameter value
// outside offsets 0..244, and the message names the offending count or offset.
const RefusedCase kRefusedCases[] = {
    {"Module245IdentifierBytes", "#x\nModule = \"Big\" " + Repeat("0x10", 245, ",") + "\nEndModule", 2,
     "245 identifier bytes"},
    {"ConstantsPastOffset244", "\nExt_User_Prm_Data_Const(244) = 1,2", 2, "offset 244"},
    {"ConstantsAtNegativeOffset", "User_Prm_Data = 1\nExt_User_Prm_Data_Const(-1) = 1", 2, "offset -1"},
    {"ModuleConstantsPastOffset244", "Module = \"M\" 0x10\nExt_User_Prm_Data_Const(240) = 1,2,3,4,5,6\nEndModule", 2,
     "offset 240"},
    {"ModuleLengthOver245", "Module = \"M\" 0x10\nExt_Module_Prm_Data_Len = 246\nEndModule", 2, "246"},
    {"DeviceWordAtLastByte",
     "ExtUserPrmData = 1 \"W\"\nUnsigned16 0 0-65535\nEndExtUserPrmData\n; c\nExt_User_Prm_Data_Ref(244) = 1", 5,
     "offset 244"},
    {"ModuleDoubleWordPastEnd",
     "ExtUserPrmData = 1 \"W\"\nUnsigned32 0 0-1\nEndExtUserPrmData\nModule = \"M\" 0x10\n"
     "Ext_User_Prm_Data_Ref(242) = 1\nEndModule",
     5, "offset 242"},
};

void PrintTo(const RefusedCase& row, std::ostream* os) { *os << row.name; }

class GsdRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(GsdRefused, NamesFileLineAndCauseAndKeepsTheObject) {
  TGSD_File gsd;
  gsd.NameFile_GSD = "refused.gsd";
  try {
    // The Vendor_Name line before the snippet is decoded before the error, so the checks below
    // show that a refusal discards lines already read.
    gsd.DecodeLines(platform::SplitLines("Vendor_Name = \"Kept out\"\n" + GetParam().text));
    FAIL() << "not refused";
  } catch (const GsdError& error) {
    EXPECT_EQ(error.file(), "refused.gsd");
    // One more than the row's line, for the Vendor_Name line put in front.
    EXPECT_EQ(error.line(), GetParam().line + 1);
    EXPECT_THAT(error.message(), HasSubstr(GetParam().message));
    // what() must name the file as well as the cause.
    EXPECT_THAT(error.what(), HasSubstr("refused.gsd"));
  }
  EXPECT_EQ(gsd.Vendor_Name, "");
  EXPECT_TRUE(gsd.Modules_List.empty());
  // File_GSD, the lines the object keeps, stays empty as well.
  EXPECT_TRUE(gsd.File_GSD.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, GsdRefused, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GsdDecodeFile, MissingFileOrFolderKeepsTheConstructorValues) {
  test_support::TempDir dir;
  const auto pipe = dir.path() / "pipe.gsd";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // no writer: nothing waits for one
  // An absent file, a folder, an empty path, the FIFO and a character device: none is a regular
  // file, and each must leave the object as constructed.
  for (const auto& path : {dir.path() / "absent.gsd", dir.path(), std::filesystem::path(), pipe,
                           std::filesystem::path("/dev/null")}) {
    TGSD_File gsd;
    gsd.NameFile_GSD = path;
    EXPECT_NO_THROW(gsd.Decode_File());
    // Max_Module 1 is the constructor's value, so nothing was decoded.
    EXPECT_EQ(gsd.Max_Module, 1);
    EXPECT_TRUE(gsd.File_GSD.empty());
  }
}

// A file in which nothing sets an ident number holds no GSD description; it
// is refused whole, as any refused file is.
TEST(GsdDecodeFile, RefusesAFileWithoutAnIdentNumber) {
  test_support::TempDir dir;
  std::string noise;
  // 600 bytes from a fixed formula, so the noise is the same on every run.
  for (int i = 0; i < 600; ++i) noise += static_cast<char>((i * 37 + 11) % 256);
  // From binary noise to text with modules but no Ident_Number, and files whose Ident_Number is 0
  // or not a number: all must be refused in the same way.
  const std::pair<const char*, std::string> files[] = {
      {"noise.gsd", noise},
      {"empty.gsd", ""},
      {"notes.gsd", "Shopping list\r\nmilk, bread\r\n"},
      {"no_ident.gsd", "#Profibus_DP\nVendor_Name = \"V\"\nModel_Name = \"M\"\nModule = \"In\" 0x13\nEndModule\n"},
      {"ident_zero.gsd", "Vendor_Name = \"V\"\nIdent_Number = 0x0000\n"},
      {"ident_not_a_number.gsd", "Vendor_Name = \"V\"\nIdent_Number = none\n"},
  };
  // Also into an object that an earlier file gave an ident number: only the
  // file's own line counts.
  for (const auto& [name, bytes] : files) for (const uint16_t earlier : {0, 0x0815}) {
    TGSD_File gsd;
    gsd.Ident_Number = earlier;
    gsd.NameFile_GSD = dir.Write(name, bytes);
    try {
      gsd.Decode_File();
      ADD_FAILURE() << name << " taken as a device";
    } catch (const GsdError& error) {
      EXPECT_EQ(error.line(), 0) << name;
      EXPECT_EQ(error.message(), "holds no GSD description: no Ident_Number") << name;
      // what() is the quoted file name, a colon, a blank and the message.
      EXPECT_EQ(std::string(error.what()),
                "\"" + gsd.NameFile_GSD.string() + "\": holds no GSD description: no Ident_Number");
    }
    EXPECT_EQ(gsd.Vendor_Name, "") << name;
    EXPECT_TRUE(gsd.Modules_List.empty()) << name;
    EXPECT_TRUE(gsd.File_GSD.empty()) << name;
    // The refusal leaves the value set before the call, 0 or 0x0815.
    EXPECT_EQ(gsd.Ident_Number, earlier) << name;
  }
  // The smallest accepted file: a single Ident_Number line of 1.
  TGSD_File one;
  one.NameFile_GSD = dir.Write("one.gsd", "Ident_Number = 1");
  EXPECT_NO_THROW(one.Decode_File());
  EXPECT_EQ(one.Ident_Number, 1);
}

TEST(GsdDecodeFile, RefusesAFileOver4MiB) {
  test_support::TempDir dir;
  const std::string head = "Ident_Number = 1\nMax_Module = 9\n";
  // Semicolons make the rest one comment line, so the file is exactly kMaxGsdFileBytes long and
  // still sets Max_Module.
  std::string bytes = head + std::string(profibus::kMaxGsdFileBytes - head.size(), ';');
  TGSD_File at_limit;
  at_limit.NameFile_GSD = dir.Write("limit.gsd", bytes);
  at_limit.Decode_File();
  EXPECT_EQ(at_limit.Max_Module, 9);

  TGSD_File over;
  over.NameFile_GSD = dir.Write("over.gsd", bytes + ";");
  try {
    over.Decode_File();
    FAIL() << "not refused";
  } catch (const GsdError& error) {
    EXPECT_EQ(error.file(), over.NameFile_GSD);
    EXPECT_EQ(error.line(), 0);
    EXPECT_THAT(error.message(), HasSubstr("4 MiB"));
  }
  EXPECT_EQ(over.Max_Module, 1);
}

TEST(GsdDecodeFile, UnreadableFileIsAnErrorNamingIt) {
  // A regular file whose first read fails, for root too: page 0 is never mapped.
  TGSD_File gsd;
  gsd.NameFile_GSD = "/proc/self/mem";
  try {
    gsd.Decode_File();
    FAIL() << "read";
  } catch (const GsdError& error) {
    EXPECT_EQ(error.file(), "/proc/self/mem");
    // A failing read is a GsdError, unlike a missing file, which is taken without an error.
    EXPECT_THAT(error.message(), HasSubstr("cannot read the file"));
  }
}

TEST(GsdDecodeFile, EncodingsAndLineEndsGiveTheSameModel) {
  // Each | stands for a line end, so one text yields every line-end style; the continued Const
  // line must still join in each.
  const std::string text =
      "Vendor_Name = \"Soci\xC3\xA9t\xC3\xA9\"|Ext_User_Prm_Data_Const(0) = 1,\\|2|Module = \"\xC2\xB0"
      "C\" 0x13|EndModule|";
  // Builds UTF-8 with a byte order mark, or UTF-16LE with its mark by putting a zero byte after
  // each CP1252 byte.
  const auto encode = [&](const char* line_end, bool utf16) {
    std::string utf8;
    for (const char c : text) utf8 += c == '|' ? std::string(line_end) : std::string(1, c);
    if (!utf16) return "\xEF\xBB\xBF" + utf8;
    std::string out = "\xFF\xFE";
    for (const char c : platform::EncodeCp1252(utf8)) {  // every character here is in Latin-1
      out += c;
      out += '\0';
    }
    return out;
  };
  // Four files: CP1252 without a mark and with LF (substr(3) drops the UTF-8 mark first), UTF-8
  // with mark and CRLF, UTF-16LE with CR, and UTF-16LE with LF.
  const std::vector<std::string> files = {platform::EncodeCp1252(encode("\n", false).substr(3)), encode("\r\n", false),
                                          encode("\r", true), encode("\n", true)};
  for (const std::string& bytes : files) {
    TGSD_File gsd;
    // DecodeTextLines finds the encoding and splits the lines; DecodeLines must then give the same
    // UTF-8 model from each file.
    gsd.DecodeLines(platform::DecodeTextLines(bytes));
    EXPECT_EQ(gsd.Vendor_Name, "\"Soci\xC3\xA9t\xC3\xA9\"");
    EXPECT_THAT(DevicePrm(gsd), ElementsAre(1, 2));
    ASSERT_EQ(gsd.Modules_List.size(), 1u);
    EXPECT_EQ(gsd.Modules_List[0].Mod_Name,
              "\xC2\xB0"
              "C");
  }
}

TEST(GsdDecodeFile, KeepsTheFilesLinesAsDecoded) {
  test_support::TempDir dir;
  // CRLF ends, a comment, a continuation and an empty line; its UTF-16 form and a short file with
  // a byte over 0x7F are decoded too.
  const std::string plain = "Ident_Number = 0x1B ; comment\r\nUser_Prm_Data = 1,\\\r\n2\r\n\r\nModel_Name = \"long enough\"";
  std::string utf16 = "\xFF\xFE";
  for (const char c : plain) utf16 += std::string{c, '\0'};
  for (const std::string& bytes : {plain, utf16, std::string("Ident_Number = 7\nVendor_Name = \"N\xB0\"\n")}) {
    TGSD_File gsd;
    gsd.NameFile_GSD = dir.Write("lines.gsd", bytes);
    gsd.Decode_File();
    std::vector<std::string> lines;
    // File_GSD keeps each line as decoded, not joined, so its lines must equal what
    // DecodeTextLines gives for the same bytes.
    for (std::size_t i = 0; i < gsd.File_GSD.size(); ++i) lines.emplace_back(gsd.File_GSD[i]);
    EXPECT_EQ(lines, platform::DecodeTextLines(bytes));
    // A nonzero Ident_Number shows the file was accepted.
    EXPECT_NE(gsd.Ident_Number, 0);
  }
}

TEST(GsdDecodeFile, EveryPrefixOfAFileDecodes) {
  const std::string text =
      "GSD_Revision = 1\nVendor_Name = \"F\" ; c\nExt_User_Prm_Data_Const(0) = 0x80,0x00,\\\n0x05\n"
      "Ext_User_Prm_Data_Ref(1) = 10\nPrmText = 1\nText(0) = \"off\"\nEndPrmText\n"
      "ExtUserPrmData = 10 \"Mode\"\nBitArea(2-4) 1 0-7\nPrm_Text_Ref = 1\nEndExtUserPrmData\n"
      "Module = \"In 4\" 0x13\nExt_Module_Prm_Data_Len = 1\nExt_User_Prm_Data_Ref(0) = 10\nEndModule\n";
  // Cuts the text after every byte, from empty to whole, including inside keywords, quotes and
  // continuations; DecodeLines asks for no Ident_Number, so no prefix may raise anything.
  for (std::size_t n = 0; n <= text.size(); ++n) {
    TGSD_File gsd;
    EXPECT_NO_THROW(gsd.DecodeLines(platform::SplitLines(text.substr(0, n)))) << n;
  }
  const TGSD_File whole = Decode(text);
  // BitArea(2-4) with default 1 puts 1 at bit 2, 0x04, over the 0x00 at offset 1; the module's
  // reference at offset 0 gets the same 0x04.
  EXPECT_THAT(DevicePrm(whole), ElementsAre(0x80, 0x04, 0x05));
  ASSERT_EQ(whole.Modules_List.size(), 1u);
  EXPECT_THAT(ModulePrm(whole.Modules_List[0]), ElementsAre(0x04));
}

}  // namespace
