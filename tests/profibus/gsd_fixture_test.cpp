// The fixture GSD files of tests/fixtures/gsd and the model each gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "profibus/gsd_model.h"

namespace {

using profibus::GsdError;
using profibus::TGSD_File;
using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;

// Path of a fixture in the gsd subfolder of the folder given by the TESSLAR_FIXTURES macro;
// whether the file exists is not checked here.
std::filesystem::path Fixture(const char* name) { return std::filesystem::path(TESSLAR_FIXTURES) / "gsd" / name; }

// One module that a fixture must yield, in file order; in and out are the byte counts Byte_In and
// Byte_Out must compute from config.
struct ModuleRow {
  std::string name;
  Bytes config;
  int32_t in;
  int32_t out;
  Bytes prm;  // parameter bytes after the defaults
};

// Expected model of one fixture file; the strings keep the quotes that the parser leaves on
// Vendor_Name and Model_Name.
struct FixtureCase {
  const char* name;
  const char* file;
  std::string vendor;
  std::string model;
  uint16_t ident;
  uint8_t gsd_revision;
  uint8_t max_module;
  std::vector<ModuleRow> modules;
  // The device's parameter bytes over Len_Ext_Prm_Data_Const, which must equal both the working
  // and the default array right after decoding.
  Bytes device_prm;
  void (*more)(const TGSD_File&);  // what only this file shows
};

// Shared by the three encoding fixtures, which must all decode to the same modules; the names are
// written as UTF-8 bytes.
const std::vector<ModuleRow> kAccentedModules = {
    {"Eing\xC3\xA4nge 8", {0x10}, 1, 0, {}},
    {"Ausg\xC3\xA4nge 8 \xC2\xB5s", {0x20}, 0, 1, {}},
};

// Extra checks shared by the three encoding fixtures: the texts of list 1 and the single parameter
// name must come out as the same UTF-8 bytes whatever the file's encoding.
void CheckAccented(const TGSD_File& g) {
  EXPECT_EQ(g.Get_PrmText(1, 0),
            "\xC3\x9C"
            "berwachung aus");
  EXPECT_EQ(g.Get_PrmText(1, 1),
            "Temperatur \xC2\xB0"
            "C");
  EXPECT_EQ(g.Get_PrmText(1, 2), "Preis \xE2\x82\xAC");
  // ASSERT stops the check before element 0 of a short list is read.
  ASSERT_EQ(g.ExtUserPrmData_List.size(), 1u);
  EXPECT_EQ(g.ExtUserPrmData_List[0].Ext_User_Prm_Data_Name, "Betriebsart \xC2\xB1");
}

// One row per fixture; the function in the last field runs after the common checks of
// GiveTheirModel, whose ASSERT on the module count returns first when it fails, so the functions
// may index Modules_List by position.
const FixtureCase kFixtures[] = {
    {"Compact",
     "compact.gsd",
     "\"Fixture Works\"",
     "\"FX-C8; compact\"",
     0x0A11,
     2,
     1,
     {{"8 DI / 8 DO", {0x17, 0x27}, 8, 8, {}}},
     {0x00, 0x0A, 0x20},
     [](const TGSD_File& g) {
       // Revision and Revision_Number are separate keys: the text keeps its quotes, the number is
       // read as an integer.
       EXPECT_EQ(g.Revision, "\"V1.0\"");
       EXPECT_EQ(g.Revision_Number, 3);
       EXPECT_EQ(g.Software_Release, "\"SW 1.2\"");
       EXPECT_EQ(std::make_tuple(g.Max_Input_Len, g.Max_Output_Len, g.Max_Data_Len), std::make_tuple(8, 8, 16));
       EXPECT_EQ(g.Min_Slave_Intervall, 1);
       // The eleven supp_ flags in the order listed here, compared as one vector so that a
       // mismatch shows the whole set.
       const std::vector<bool> rates = {g.supp__9600, g.supp_19200, g.supp_31K25, g.supp_45K45,
                                        g.supp_93K75, g.supp_187K5, g.supp__500K, g.supp___1M5,
                                        g.supp____3M, g.supp____6M, g.supp___12M};
       EXPECT_EQ(rates, (std::vector<bool>{true, true, false, false, true, true, true, true, false, false, false}));
       EXPECT_EQ(g.MaxTsdr__500K, 100);
       EXPECT_EQ(g.MaxTsdr___1M5, 150);
       EXPECT_EQ(g.MaxTsdr____3M, 0);
       // Three flags set and two cleared are checked as groups; a failure does not say which flag
       // differs.
       EXPECT_TRUE(g.Freeze_Mode_supp && g.Sync_Mode_supp && g.Auto_Baud_supp);
       EXPECT_FALSE(g.Set_Slave_Add_supp || g.Fail_Safe);
     }},
    {"EveryParameterForm",
     "parameters.gsd",
     "\"Fixture Works\"",
     "\"FX-P parameters\"",
     0x0B22,
     3,
     4,
     {{"Analog In 2 words", {0x51}, 4, 0, {0x01, 0x03, 0xE8, 0xFF}},
      {"Digital Out 8", {0x27}, 0, 8, {0x21, 0x55}},
      {"Mixed", {0x13, 0x42, 0x3F, 0x00, 0x01}, 68, 0, {}},
      {"Unit selector", {0xC1, 0x07, 0x03, 0xAA, 0x13}, 8, 8, {0x20}}},
     {0x80, 0x21, 0x03, 0xFE, 0xD4, 0x12, 0x34, 0x56, 0x78},
     [](const TGSD_File& g) {
       EXPECT_TRUE(g.supp___12M);
       // 12M has its own MaxTsdr while the 1M5 value stays 0, so the values are kept per rate.
       EXPECT_EQ(g.MaxTsdr___12M, 800);
       EXPECT_EQ(g.MaxTsdr___1M5, 0);
       EXPECT_TRUE(g.Fail_Safe);
       EXPECT_EQ(g.Max_User_Prm_Data_Len, 24);
       // The default of a parameter past the module's length stays in the file's bytes.
       EXPECT_EQ(g.Modules_List[1].Ext_User_Prm_Data_Const[4], 3);
       EXPECT_EQ(g.Modules_List[1].Ext_User_Prm_Data_Modify[4], 0);

       // Lists 2 and 3 are read below; in list 3, -1 and 4294967295 are two different keys, so a
       // text number is not cut to 32 bits.
       EXPECT_EQ(g.PrmList_List.size(), 4u);
       EXPECT_EQ(g.Get_PrmText(2, 1), "cm");
       EXPECT_EQ(g.Get_PrmText(2, 2), "metre");
       EXPECT_EQ(g.Get_PrmText(3, -1), "minus one");
       EXPECT_EQ(g.Get_PrmText(3, 4294967295), "all bits");

       // Expected definition of one ExtUserPrmData in file order; list holds the allowed values
       // when the file gives a list instead of a range.
       struct DefRow {
         int32_t type;
         int64_t def, min, max;
         std::vector<int64_t> list;
       };
       // Rows with a value list expect Min_Value and Max_Value of -1; the last row has type 0, the
       // value the model tests use for a definition with no type line.
       const std::vector<DefRow> rows = {
           {profibus::kTypeBit, 1, 0, 1, {}},
           {profibus::kTypeBitArea, 2, 0, 7, {}},
           {profibus::kTypeUnsigned8, 3, -1, -1, {1, 2, 3}},
           {profibus::kTypeUnsigned16, 1000, -1, -1, {100, 1000, 10000}},
           {profibus::kTypeUnsigned32, 0x12345678, 0, 4294967295, {}},
           {profibus::kTypeSigned8, -1, -10, 10, {}},
           {profibus::kTypeSigned16, -300, -1000, -100, {}},
           {profibus::kTypeSigned32, -2, -1, -1, {-1, -2, -3}},
           {0, 0, 0, 0, {}},
       };
       // ASSERT keeps the loop from indexing past a short list.
       ASSERT_EQ(g.ExtUserPrmData_List.size(), rows.size());
       for (std::size_t i = 0; i < rows.size(); ++i) {
         const profibus::TExtUserPrmData& d = g.ExtUserPrmData_List[i];
         // The reference numbers 1 to 9 at positions 0 to 8 show the definitions are kept in file
         // order.
         EXPECT_EQ(d.Reference_Number, static_cast<int32_t>(i + 1));
         EXPECT_EQ(d.Data_Type_Value, rows[i].type) << i;
         EXPECT_EQ(d.Default_Value, rows[i].def) << i;
         EXPECT_EQ(d.Min_Value, rows[i].min) << i;
         EXPECT_EQ(d.Max_Value, rows[i].max) << i;
         EXPECT_EQ(d.Allowed_Values, rows[i].list) << i;
       }
       // The bit bounds are checked apart from the rows, since DefRow has no fields for them.
       const auto& bitarea = g.ExtUserPrmData_List[1];
       EXPECT_EQ(std::make_pair(bitarea.StartBit, bitarea.StopBit), std::make_pair(uint8_t{4}, uint8_t{6}));
       EXPECT_EQ(bitarea.Prm_Text_Ref, 2);
       // The fifth definition, the Unsigned32 one, is expected fixed yet visible, so the two flags
       // are read apart.
       EXPECT_FALSE(g.ExtUserPrmData_List[4].Changeable);
       EXPECT_TRUE(g.ExtUserPrmData_List[4].Visible);

       // A Signed8 stored 0xFF reads 255; its signed form is -1.
       const profibus::TModule& analog = g.Modules_List[0];
       // The reference is resolved to its definition first, since Get_Value_Prm_Modify needs both
       // the reference's offset and the definition's type and bits.
       const auto& offset_ref = analog.List_TExt_User_Prm_Data_Ref[1];
       const auto* offset_def = g.Get_ExtUserPrmData(offset_ref.Ref_Prm_Data);
       ASSERT_NE(offset_def, nullptr);
       const int64_t raw = g.Get_Value_Prm_Modify(analog, offset_ref, *offset_def);
       EXPECT_EQ(raw, 255);
       // Reads stay unsigned; SignedPrmValue is the step that applies the sign of the definition's
       // type.
       EXPECT_EQ(profibus::SignedPrmValue(offset_def->Data_Type_Value, raw), -1);
     }},
    {"ModularManyModules",
     "modular.gsd",
     "\"Fixture Works\"",
     "\"FX-M32 modular\"",
     0x0C33,
     4,
     32,
     {{"DI 8", {0x10}, 1, 0, {}},
      {"DI 16", {0x11}, 2, 0, {}},
      {"DI 32", {0x13}, 4, 0, {}},
      {"DO 8", {0x20}, 0, 1, {}},
      {"DO 16", {0x21}, 0, 2, {}},
      {"DO 32", {0x23}, 0, 4, {}},
      {"DIO 8", {0x30}, 1, 1, {}},
      {"DIO 16", {0x31}, 2, 2, {}},
      {"AI 1 word", {0x50}, 2, 0, {}},
      {"AI 4 words", {0x53}, 8, 0, {}},
      {"AO 1 word", {0x60}, 0, 2, {}},
      {"AO 4 words", {0x63}, 0, 8, {}},
      {"AIO 2 words", {0x71}, 4, 4, {}},
      {"AI 8 words consistent", {0xD7}, 16, 0, {}},
      {"AO 16 bytes consistent", {0xAF}, 0, 16, {}},
      {"Empty slot", {0x00}, 0, 0, {}},
      {"Special in 10 bytes", {0x40, 0x09}, 10, 0, {}},
      {"Special out 3 words", {0x80, 0x42}, 0, 6, {}},
      {"Special in/out", {0xC0, 0x47, 0x43}, 8, 16, {}},
      {"Special with maker bytes", {0xC2, 0x03, 0x01, 0xAB, 0xCD}, 2, 4, {}},
      {"PPO 1", {0xF3, 0xF1}, 12, 12, {}},
      {"Mixed out", {0x23, 0x81, 0x07, 0x00, 0x13}, 4, 12, {}},
      {"Free place then DI", {0x00, 0x10}, 1, 0, {}},
      {"Long 35",
       {0xCF, 0x47, 0x47, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
        0x13, 0x23, 0x8D, 0x05, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD},
       20,
       26,
       {}},
      {"DI 55 x 8", Bytes(55, 0x10), 55, 0, {}},
      {"DO 16 with parameters", {0x21}, 0, 2, {0x80, 0x14, 0x7F}},
      {"  Padded name  ", {0x10}, 1, 0, {}},
      {"Word in/out consistent", {0xF7}, 16, 16, {}},
      {"Hex upper case", {0x1F}, 16, 0, {}},
      {"DO 8 decimal", {0x20}, 0, 1, {}}},
     {0x80, 0x00, 0x00, 0x10},
     [](const TGSD_File& g) {
       EXPECT_EQ(g.Min_Slave_Intervall, 6);
       EXPECT_FALSE(g.supp_31K25);
       EXPECT_TRUE(g.supp___12M);
       EXPECT_EQ(g.MaxTsdr___12M, 200);
       EXPECT_EQ(std::make_tuple(g.Max_Input_Len, g.Max_Output_Len, g.Max_Data_Len), std::make_tuple(244, 244, 488));
       // Text list 10 is looked up by its own number, not by its position in PrmList_List.
       EXPECT_EQ(g.Get_PrmText(10, 1), "clear outputs");
     }},
    {"CrLineEndsAndTabs",
     "tabs_cr.gsd",
     "\"Tab Fixture\"",
     "\"FX-T\"",
     0x0D44,
     1,
     2,
     {{"Tabbed module", {0x13, 0x23}, 4, 4, {0x05}}, {"Second", {0x10}, 1, 0, {}}},
     {0x07, 0x06},
     [](const TGSD_File& g) {
       // CR-only line ends and tabs as separators must still give these values.
       EXPECT_TRUE(g.Sync_Mode_supp);
       ASSERT_EQ(g.ExtUserPrmData_List.size(), 2u);
       // Definition names lose their quotes, unlike Vendor_Name and Model_Name.
       EXPECT_EQ(g.ExtUserPrmData_List[0].Ext_User_Prm_Data_Name, "Tabbed");
       EXPECT_EQ(g.ExtUserPrmData_List[0].Max_Value, 9);
       EXPECT_EQ(g.ExtUserPrmData_List[1].Allowed_Values, (std::vector<int64_t>{1, 5, 9}));
     }},
    {"AccentedWindows1252",
     "accented_cp1252.gsd",
     "\"Fixture Soci\xC3\xA9t\xC3\xA9\"",
     "\"Drehzahlw\xC3\xA4"
     "chter 3\xC2\xB0\"",
     0x0E55,
     1,
     2,
     kAccentedModules,
     {0x01},
     CheckAccented},
    {"AccentedUtf8WithMark",
     "accented_utf8_bom.gsd",
     "\"Fixture Soci\xC3\xA9t\xC3\xA9\"",
     "\"Drehzahlw\xC3\xA4"
     "chter 3\xC2\xB0\"",
     0x0E55,
     1,
     2,
     kAccentedModules,
     {0x01},
     CheckAccented},
    {"AccentedUtf16WithMark",
     "accented_utf16le_bom.gsd",
     "\"Fixture Soci\xC3\xA9t\xC3\xA9\"",
     "\"Drehzahlw\xC3\xA4"
     "chter 3\xC2\xB0\"",
     0x0E55,
     1,
     2,
     kAccentedModules,
     {0x01},
     CheckAccented},
    {"OddCaseAndNewerKeywords",
     "odd_case.gsd",
     "\"Case Fixture\"",
     "\"FX-K\"",
     0x0F66,
     5,
     3,
     {{"lower case module", {0x10}, 1, 0, {0x01, 0x02}}, {"UPPER CASE MODULE", {0x20}, 0, 1, {}}},
     {0x01, 0x02},
     [](const TGSD_File& g) {
       // Keywords in odd letter case must still match.
       EXPECT_EQ(g.Revision, "\"R1\"");
       EXPECT_EQ(g.Revision_Number, 9);
       // Max_Data_Len stays at -1, the value the parser tests expect when a file sets none.
       EXPECT_EQ(std::make_tuple(g.Max_Input_Len, g.Max_Output_Len, g.Max_Data_Len), std::make_tuple(20, 16, -1));
       EXPECT_TRUE(g.Freeze_Mode_supp);
       EXPECT_FALSE(g.Fail_Safe);  // only Fail_Safe_required is there
       EXPECT_EQ(g.Get_PrmText(1, 1), "one");
       ASSERT_EQ(g.ExtUserPrmData_List.size(), 1u);
       EXPECT_EQ(g.ExtUserPrmData_List[0].Max_Value, 0xFFFF);
       EXPECT_EQ(g.ExtUserPrmData_List[0].Prm_Text_Ref, 1);
     }},
};

// Lets gtest print a row by its file name in failure messages instead of dumping its bytes.
void PrintTo(const FixtureCase& row, std::ostream* os) { *os << row.file; }

class GsdFixtures : public testing::TestWithParam<FixtureCase> {};

// Decodes one fixture, checks what every file has in common, then runs the row's own extra checks.
TEST_P(GsdFixtures, GiveTheirModel) {
  const FixtureCase& expected = GetParam();
  TGSD_File g;
  g.NameFile_GSD = Fixture(expected.file);
  // Decode_File raises nothing for a missing file and keeps the constructor values, so without
  // this check a misplaced fixture would only show up as wrong fields.
  ASSERT_TRUE(std::filesystem::is_regular_file(g.NameFile_GSD));
  g.Decode_File();

  EXPECT_EQ(g.Vendor_Name, expected.vendor);
  EXPECT_EQ(g.Model_Name, expected.model);
  EXPECT_EQ(g.Ident_Number, expected.ident);
  EXPECT_EQ(g.GSD_Revision, expected.gsd_revision);
  EXPECT_EQ(g.Max_Module, expected.max_module);
  // ASSERT so that the loop and the row's extra checks can index modules by position.
  ASSERT_EQ(g.Modules_List.size(), expected.modules.size());
  for (std::size_t i = 0; i < expected.modules.size(); ++i) {
    const profibus::TModule& module = g.Modules_List[i];
    const ModuleRow& row = expected.modules[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(module.Mod_Name, row.name);
    // References are counted from 1 in file order.
    EXPECT_EQ(module.Module_Reference, static_cast<int32_t>(i + 1));
    EXPECT_EQ(module.Config, row.config);
    EXPECT_EQ(module.Byte_In(), row.in);
    EXPECT_EQ(module.Byte_Out(), row.out);
    // Only the first Ext_Module_Prm_Data_Len bytes are the module's parameters; bytes past that
    // length may differ between the two arrays, as EveryParameterForm shows.
    const auto prm_end = module.Ext_User_Prm_Data_Modify.begin() + module.Ext_Module_Prm_Data_Len;
    EXPECT_EQ(Bytes(module.Ext_User_Prm_Data_Modify.begin(), prm_end), row.prm);
    // Right after decoding, the working bytes must equal the defaults over that length.
    EXPECT_TRUE(std::equal(module.Ext_User_Prm_Data_Modify.begin(), prm_end, module.Ext_User_Prm_Data_Const.begin()));
  }
  // The same check for the device's own bytes, over Len_Ext_Prm_Data_Const.
  const auto device_end = g.Arr_Ext_Prm_Data_Modify.begin() + g.Len_Ext_Prm_Data_Const;
  EXPECT_EQ(Bytes(g.Arr_Ext_Prm_Data_Modify.begin(), device_end), expected.device_prm);
  EXPECT_TRUE(std::equal(g.Arr_Ext_Prm_Data_Modify.begin(), device_end, g.Arr_Ext_Prm_Data_Const.begin()));
  // A null function would skip the extra checks.
  if (expected.more != nullptr) expected.more(g);
}

// The row's name becomes the test name, so it must stay a valid gtest name of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, GsdFixtures, testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedFixture {
  const char* name;
  const char* file;
  int line;
  const char* message;
};

// Messages are compared in full, so any change to the parser's wording breaks these rows.
const RefusedFixture kRefusedFixtures[] = {
    {"ModuleOver244IdentifierBytes", "refused_identifiers.gsd", 4,
     "module \"245 identifiers\" has 245 identifier bytes, more than 244"},
    {"WordPastOffset244", "refused_offset.gsd", 8, "parameter 1 at offset 244 (2 bytes) lies outside offsets 0..244"},
    {"Empty", "empty.gsd", 0, "holds no GSD description: no Ident_Number"},
};

void PrintTo(const RefusedFixture& row, std::ostream* os) { *os << row.file; }

class GsdRefusedFixtures : public testing::TestWithParam<RefusedFixture> {};

TEST_P(GsdRefusedFixtures, AreRefusedWhole) {
  TGSD_File g;
  g.NameFile_GSD = Fixture(GetParam().file);
  try {
    g.Decode_File();
    // FAIL returns from the test at once, so a file taken as valid skips the check below.
    FAIL() << "not refused";
  } catch (const GsdError& error) {
    EXPECT_EQ(error.line(), GetParam().line);
    EXPECT_EQ(error.message(), GetParam().message);
  }
  // Ident_Number still 0 shows that a refused file leaves nothing of itself in the object.
  EXPECT_EQ(g.Ident_Number, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, GsdRefusedFixtures, testing::ValuesIn(kRefusedFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
