// The slave editor's rules without its widgets: insert limits, OK checks,
// restoring a saved slave, the parameter pages and the hand-entry cells.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/language.h"
#include "profibus/hand_entry.h"
#include "profibus/prm_view.h"
#include "profibus/slave_editing.h"

namespace {

using profibus::SlaveMessage;
using profibus::TGSD_File;
using Bytes = std::vector<uint8_t>;
using Kind = SlaveMessage::Kind;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Path of a GSD fixture under the fixture root.
std::filesystem::path Fixture(const char* name) { return std::filesystem::path(TESSLAR_FIXTURES) / "gsd" / name; }

// Decodes inline GSD lines into a fresh description named "inline.gsd".
TGSD_File FromLines(std::vector<std::string> lines) {
  TGSD_File g;
  g.NameFile_GSD = "inline.gsd";
  g.DecodeLines(lines);
  return g;
}

// LoadSlaveGsd returns nullopt on success and a message otherwise; a failure is recorded, and the
// description is returned as it is.
TGSD_File FromFixture(const char* name) {
  TGSD_File g;
  EXPECT_EQ(profibus::LoadSlaveGsd(Fixture(name), g), std::nullopt);
  return g;
}

// "0x00,0x00,..." of n identifier bytes that carry no data.
std::string FreePlaces(int n) {
  // For example, FreePlaces(3) gives "0x00,0x00,0x00", and zero gives an empty string.
  std::string list;
  for (int i = 0; i < n; ++i) list += i == 0 ? "0x00" : ",0x00";
  return list;
}

// Copies the bytes from ModulePrmBytes into a vector so failures print them and they can be
// compared.
Bytes ModulePrm(const profibus::TModule& module) {
  const auto bytes = profibus::ModulePrmBytes(module);
  return Bytes(bytes.begin(), bytes.end());
}

// Device parameter bytes: the first Len_Ext_Prm_Data_Const entries of the modified array.
Bytes DevicePrm(const TGSD_File& g) {
  return Bytes(g.Arr_Ext_Prm_Data_Modify.begin(), g.Arr_Ext_Prm_Data_Modify.begin() + g.Len_Ext_Prm_Data_Const);
}

// Keeps only the text indexes of the messages, in order.
std::vector<int> Texts(const std::vector<SlaveMessage>& boxes) {
  std::vector<int> texts;
  for (const SlaveMessage& box : boxes) texts.push_back(box.text_index);
  return texts;
}

class SlaveRules : public testing::Test {
 protected:
  // Loads the default texts so that indexed messages have text behind them.
  void SetUp() override { core::LoadDefaultTexts(); }
};

// Each row inserts modules in order; the last insert gives the expected box.
struct InsertCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<int> inserts;  // module indexes; every one but the last passes
  int text;                  // expected text of the last; 0: a fixed text; -1: passes
  // When text is 0, the expected message is compared as a whole string.
  const char* fixed = "";
};

// Checks run in a fixed order: module count first (with no Max_Module line, one module is
// allowed), then input, then output and data. The configuration total of 244 and the parameter
// total of 237 produce fixed texts. Ext_User_Prm_Data_Const(199) makes 200 device bytes, so a
// 37-byte module reaches 237 exactly and one more byte is refused. A module without parameter
// bytes passes even when the device already holds 241.
const InsertCase kInsertCases[] = {
    {"NoMaxModuleLineAllowsOne", {"Module = \"A\" 0x13", "EndModule"}, {0, 0}, 327},
    {"InputLimitZero",
     {"Max_Module = 4", "Max_Input_Len = 0", "Module = \"In\" 0x13", "EndModule", "Module = \"Out\" 0x23", "EndModule"},
     {1, 0},
     328},
    {"InputLimitMetExactly", {"Max_Module = 4", "Max_Input_Len = 8", "Module = \"In\" 0x13", "EndModule"}, {0, 0}, -1},
    {"OutputLimit", {"Max_Module = 4", "Max_Output_Len = 7", "Module = \"Out\" 0x23", "EndModule"}, {0, 0}, 329},
    {"DataLimit", {"Max_Module = 4", "Max_Data_Len = 10", "Module = \"IO\" 0x33", "EndModule"}, {0, 0}, 330},
    {"CountBeforeInput", {"Max_Input_Len = 4", "Module = \"In\" 0x13", "EndModule"}, {0, 0}, 327},
    {"InputBeforeOutputAndData",
     {"Max_Module = 4", "Max_Input_Len = 4", "Max_Output_Len = 4", "Max_Data_Len = 8", "Module = \"IO\" 0x33",
      "EndModule"},
     {0, 0},
     328},
    {"ConfigurationOf244Passes",
     {"Max_Module = 4", "Module = \"200\" " + FreePlaces(200), "EndModule", "Module = \"44\" " + FreePlaces(44),
      "EndModule"},
     {0, 1},
     -1},
    {"ConfigurationPast244",
     {"Max_Module = 4", "Module = \"200\" " + FreePlaces(200), "EndModule", "Module = \"45\" " + FreePlaces(45),
      "EndModule"},
     {0, 1},
     0,
     "Error!! The configuration data of the slave cannot be longer than 244 bytes"},
    {"ParametersOf237Pass",
     {"Max_Module = 4", "Ext_User_Prm_Data_Const(199) = 0x00", "Module = \"P\" 0x10", "Ext_Module_Prm_Data_Len = 37",
      "EndModule"},
     {0},
     -1},
    {"ParametersPast237",
     {"Max_Module = 4", "Ext_User_Prm_Data_Const(199) = 0x00", "Module = \"P\" 0x10", "Ext_Module_Prm_Data_Len = 37",
      "EndModule", "Module = \"P1\" 0x10", "Ext_Module_Prm_Data_Len = 1", "EndModule"},
     {0, 1},
     0,
     "Error!! The parameter data of the slave cannot be longer than 237 bytes"},
    {"NoParametersAddNothing",
     {"Max_Module = 4", "Ext_User_Prm_Data_Const(240) = 0x00", "Module = \"Plain\" 0x10", "EndModule"},
     {0},
     -1},
};

// Prints the row's name in failure output instead of a byte dump of the struct.
void PrintTo(const InsertCase& row, std::ostream* os) { *os << row.name; }

class InsertLimits : public testing::TestWithParam<InsertCase> {
 protected:
  void SetUp() override { core::LoadDefaultTexts(); }
};

TEST_P(InsertLimits, FirstFailingCheckDecides) {
  const InsertCase& row = GetParam();
  TGSD_File g = FromLines(row.lines);
  // Every insert but the last must pass and is pushed onto Selected_Modules, because CheckInsert
  // judges against what is already selected. Writing i + 1 < size avoids subtracting from an
  // unsigned size.
  for (std::size_t i = 0; i + 1 < row.inserts.size(); ++i) {
    ASSERT_EQ(profibus::CheckInsert(g, g.Modules_List.at(row.inserts[i])), std::nullopt) << i;
    g.Selected_Modules.push_back(g.Modules_List[row.inserts[i]]);
  }
  const auto failure = profibus::CheckInsert(g, g.Modules_List.at(row.inserts.back()));
  if (row.text < 0) {
    EXPECT_EQ(failure, std::nullopt);
    return;
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind, Kind::kError);
  EXPECT_EQ(failure->text_index, row.text);
  // Text index 0 marks a message outside the text table, so its full text is checked instead.
  if (row.text == 0) {
    EXPECT_EQ(failure->Text(), row.fixed);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, InsertLimits, testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Max_Module is 2 with five modules. InsertAll replaces the existing selection, keeps M0 and M1,
// and gives one 327 message for each of the three left over.
TEST_F(SlaveRules, InsertAllStopsAtALimitAndCountsTheLeftOvers) {
  std::vector<std::string> five = {"Max_Module = 2"};
  for (int i = 0; i < 5; ++i) {
    five.push_back("Module = \"M" + std::to_string(i) + "\" 0x10");
    five.push_back("EndModule");
  }
  TGSD_File g = FromLines(five);
  g.Selected_Modules.push_back(g.Modules_List[4]);  // replaced, not kept
  EXPECT_EQ(Texts(profibus::InsertAll(g)), (std::vector<int>{327, 327, 327}));
  ASSERT_EQ(g.Selected_Modules.size(), 2u);
  EXPECT_EQ(g.Selected_Modules[0].Mod_Name, "M0");
  EXPECT_EQ(g.Selected_Modules[1].Mod_Name, "M1");

  // The first module over a limit ends it: no 327 for the modules after it.
  TGSD_File in = FromLines({"Max_Module = 2", "Max_Input_Len = 6", "Module = \"In4\" 0x13", "EndModule",
                            "Module = \"In4b\" 0x13", "EndModule", "Module = \"In1\" 0x10", "EndModule"});
  // In4b stops at the input limit with 328; In1 gets no message, although the count limit would
  // refuse it as well.
  EXPECT_EQ(Texts(profibus::InsertAll(in)), std::vector<int>{328});
  ASSERT_EQ(in.Selected_Modules.size(), 1u);

  // All 30 modules of modular.gsd fit without messages, giving totals of 185 input and 135 output
  // bytes.
  TGSD_File modular = FromFixture("modular.gsd");
  EXPECT_TRUE(profibus::InsertAll(modular).empty());
  EXPECT_EQ(modular.Selected_Modules.size(), 30u);
  EXPECT_EQ(modular.Byte_In_Used(), 185);
  EXPECT_EQ(modular.Byte_Out_Used(), 135);
}

// boxes lists the expected messages in order, as kind and text index; accepted is whether the form
// may close.
struct OkCase {
  const char* name;
  profibus::SlaveOkForm form;
  bool file_has_modules;
  bool input_module;  // a configured module with input bytes
  std::vector<std::pair<Kind, int>> boxes;
  bool accepted;
};

// The defaults give a readable Modbus ID and timeout, with the timeout unticked and broadcast off;
// the values fill SlaveOkForm in field order.
profibus::SlaveOkForm Form(const char* id, const char* modbus = "1", const char* timeout = "1000",
                           bool modbus_shown = true, bool timeout_on = false, bool broadcast = false) {
  return {id, modbus, timeout, modbus_shown, timeout_on, broadcast};
}

// The ID must read as 0..126, in decimal or hex, with no trailing blank (333). The Modbus ID is
// read only when shown. No modules gives warning 331 but is still accepted. A ticked timeout must
// read as 100..8000000 (332). Broadcast with an input module gives 876. The ID is checked before
// the Modbus ID, and 331 is still followed by 332.
const OkCase kOkCases[] = {
    {"Id127", Form("127"), true, false, {{Kind::kError, 333}}, false},
    {"IdMinus1", Form("-1"), true, false, {{Kind::kError, 333}}, false},
    {"IdNotANumber", Form("abc"), true, false, {{Kind::kError, 333}}, false},
    {"IdTrailingBlank", Form("5 "), true, false, {{Kind::kError, 333}}, false},
    {"Id0", Form("0"), true, false, {}, true},
    {"Id126", Form("126"), true, false, {}, true},
    {"IdHex", Form("0x10"), true, false, {}, true},
    {"ModbusIdNotANumber", Form("5", "abc"), true, false, {{Kind::kError, 0}}, false},
    {"ModbusIdHiddenIsNotRead", Form("5", "abc", "1000", false), true, false, {}, true},
    {"IdBeforeModbusId", Form("200", "abc"), true, false, {{Kind::kError, 333}}, false},
    {"NoModulesWarnsAndGoesOn", Form("5"), false, false, {{Kind::kWarning, 331}}, true},
    {"Timeout99", Form("5", "1", "99", true, true), true, false, {{Kind::kWarning, 332}}, false},
    {"Timeout8000001", Form("5", "1", "8000001", true, true), true, false, {{Kind::kWarning, 332}}, false},
    {"TimeoutNotANumber", Form("5", "1", "abc", true, true), true, false, {{Kind::kWarning, 332}}, false},
    {"Timeout100", Form("5", "1", "100", true, true), true, false, {}, true},
    {"Timeout8000000", Form("5", "1", "8000000", true, true), true, false, {}, true},
    {"TimeoutUntickedAnyText", Form("5", "1", "abc", true, false), true, false, {}, true},
    {"WarningThenTimeout",
     Form("5", "1", "99", true, true),
     false,
     false,
     {{Kind::kWarning, 331}, {Kind::kWarning, 332}},
     false},
    {"BroadcastWithInput", Form("5", "1", "1000", true, false, true), true, true, {{Kind::kWarning, 876}}, false},
    {"BroadcastOutputsOnly", Form("5", "1", "1000", true, false, true), true, false, {}, true},
};

void PrintTo(const OkCase& row, std::ostream* os) { *os << row.name; }

class OkChecks : public testing::TestWithParam<OkCase> {};

TEST_P(OkChecks, RunInOrder) {
  const OkCase& row = GetParam();
  // Module 0 of this GSD is the one named "In", and module 1 the one named "Out".
  TGSD_File g =
      row.file_has_modules
          ? FromLines({"Max_Module = 4", "Module = \"In\" 0x13", "EndModule", "Module = \"Out\" 0x21", "EndModule"})
          : FromLines({});
  // input_module chooses which of the two modules is selected.
  if (row.file_has_modules) g.Selected_Modules.push_back(g.Modules_List[row.input_module ? 0 : 1]);
  const profibus::SlaveOkOutcome outcome = profibus::CheckSlaveOk(row.form, g);
  std::vector<std::pair<Kind, int>> boxes;
  for (const SlaveMessage& box : outcome.boxes) boxes.emplace_back(box.kind, box.text_index);
  EXPECT_EQ(boxes, row.boxes);
  EXPECT_EQ(outcome.accepted, row.accepted);
  // The message with index 0 is the Modbus ID error, whose text is fixed.
  if (!outcome.boxes.empty() && outcome.boxes[0].text_index == 0) {
    EXPECT_EQ(outcome.boxes[0].Text(), "Error!! The Modbus ID of the slave must be an integer number");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, OkChecks, testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each variant sets which controls are shown, the timeout's text index, its width, and the left
// positions of its edit box and unit. Only variants 0 and 10 show the Modbus ID, 7 hides
// broadcast, and 8 hides the timeout.
TEST_F(SlaveRules, VariantLayout) {
  struct Row {
    int variant;
    bool modbus_id, broadcast, timeout;
    int text, width, edit_left, unit_left;
  };
  const Row rows[] = {
      {0, true, true, true, 320, 329, 344, 432},   {2, false, true, true, 321, 368, 385, 473},
      {3, false, true, true, 322, 368, 385, 473},  {5, false, true, true, 324, 388, 405, 493},
      {6, false, true, true, 325, 368, 385, 473},  {7, false, false, true, 943, 368, 385, 473},
      {8, false, true, false, 325, 368, 385, 473}, {10, true, true, true, 320, 329, 344, 432},
  };
  for (const Row& row : rows) {
    const profibus::SlaveVariantLayout l = profibus::SlaveLayoutFor(row.variant);
    EXPECT_EQ(
        std::make_tuple(l.modbus_id_shown, l.broadcast_shown, l.timeout_shown, l.timeout_text, l.timeout_width,
                        l.timeout_edit_left, l.timeout_unit_left),
        std::make_tuple(row.modbus_id, row.broadcast, row.timeout, row.text, row.width, row.edit_left, row.unit_left))
        << "variant " << row.variant;
  }
}

// A failed load clears the previous description, leaving compact.gsd's module gone and
// Ident_Number at 0. The message names the missing path, or the refused file's line and module.
TEST_F(SlaveRules, GsdFileMissingOrRefusedLeavesNoDescription) {
  TGSD_File g = FromFixture("compact.gsd");
  ASSERT_EQ(g.Modules_List.size(), 1u);
  const auto missing = profibus::LoadSlaveGsd(Fixture("gone.gsd"), g);
  ASSERT_TRUE(missing.has_value());
  EXPECT_THAT(*missing, HasSubstr(Fixture("gone.gsd").string()));
  EXPECT_TRUE(g.Modules_List.empty()) << "nothing of the previous slave";
  EXPECT_EQ(g.Ident_Number, 0);

  const auto refused = profibus::LoadSlaveGsd(Fixture("refused_identifiers.gsd"), g);
  ASSERT_TRUE(refused.has_value());
  EXPECT_THAT(*refused, HasSubstr("refused_identifiers.gsd\", line 4: module \"245 identifiers\" has 245 identifier"));
  EXPECT_TRUE(g.Modules_List.empty());
}

// Saved entries pair with their parameter entries by saved index, dropped
// modules included; bytes of another length give the file's defaults.
TEST_F(SlaveRules, RestoreOfASavedSlave) {
  // Five saved modules are paired by index with five parameter entries.
  TGSD_File g = FromFixture("parameters.gsd");
  std::vector<profibus::TModulo> modules(5);
  std::vector<profibus::TModulo_Prm_Data> prm(5);
  modules[0].Riferimanto = 2;  // Digital Out 8, 2 parameter bytes
  prm[0].Len_User_Prm_Data = 2;
  prm[0].User_Prm_Data[0] = 0xAA;
  prm[0].User_Prm_Data[1] = 0xBB;
  modules[1].Riferimanto = 99;  // no longer in the file
  prm[1].Len_User_Prm_Data = 4;
  prm[1].User_Prm_Data.fill(0xEE);
  modules[2].Riferimanto = 1;  // Analog In 2 words: 4 bytes, 3 saved
  prm[2].Len_User_Prm_Data = 3;
  prm[2].User_Prm_Data.fill(0x11);
  modules[3].Riferimanto = 4;  // Unit selector, 1 byte
  prm[3].Len_User_Prm_Data = 1;
  prm[3].User_Prm_Data[0] = 0x40;
  // A reference at kHandModuleReference or above is restored as hand-made, keeping its name and
  // configuration bytes.
  modules[4].Riferimanto = profibus::kHandModuleReference + 5;
  modules[4].Desc_Mod = "By hand";
  modules[4].Len_Conf_Mod = 30;  // held to the 21 bytes of the record
  modules[4].Data_Conf_Mod.fill(0x10);
  const Bytes device = {0x01, 0x02};

  // Four modules remain. Reference 99 is dropped, but its parameter entry is still used up, so
  // entry 2 pairs with module 2. Three saved bytes against four expected bring back the file's
  // defaults. The hand module gets no parameters.
  profibus::Aggiorna_Moduli_Selected(modules, prm, device, g);
  ASSERT_EQ(g.Selected_Modules.size(), 4u);
  EXPECT_EQ(g.Selected_Modules[0].Mod_Name, "Digital Out 8");
  EXPECT_EQ(ModulePrm(g.Selected_Modules[0]), (Bytes{0xAA, 0xBB}));
  EXPECT_EQ(g.Selected_Modules[1].Mod_Name, "Analog In 2 words");
  EXPECT_EQ(ModulePrm(g.Selected_Modules[1]), (Bytes{0x01, 0x03, 0xE8, 0xFF})) << "the file's defaults";
  EXPECT_EQ(ModulePrm(g.Selected_Modules[2]), Bytes{0x40});
  const profibus::TModule& hand = g.Selected_Modules[3];
  EXPECT_EQ(hand.Module_Reference, profibus::kHandModuleReference + 5);
  EXPECT_EQ(hand.Mod_Name, "By hand");
  EXPECT_EQ(hand.Config, Bytes(21, 0x10));
  EXPECT_EQ(hand.Ext_Module_Prm_Data_Len, 0);
  // Device bytes are taken whatever the file's device length.
  EXPECT_EQ(DevicePrm(g), (Bytes{0x01, 0x02, 0x03, 0xFE, 0xD4, 0x12, 0x34, 0x56, 0x78}));

  // More saved device bytes than the array holds: the first 245.
  const Bytes long_device(300, 0x5A);
  // Empty lists clear the selection; of 300 device bytes, those up to index 244 are copied.
  profibus::Aggiorna_Moduli_Selected({}, {}, long_device, g);
  EXPECT_TRUE(g.Selected_Modules.empty());
  EXPECT_EQ(g.Arr_Ext_Prm_Data_Modify[244], 0x5A);
}

// The saved length is clamped to 0..237: 245 gives 237 and −2 gives 0.
TEST_F(SlaveRules, HandTypedStateIsHeldTo237Bytes) {
  TGSD_File g;
  profibus::PrmBytes data{};
  data[0] = 7;
  for (const auto& [saved, kept] : {std::pair{3, 3}, {237, 237}, {245, 237}, {-2, 0}}) {
    profibus::TakeHandTypedPrm(true, saved, data, g);
    EXPECT_EQ(g.Len_Usr_PRM_Manually, kept) << saved;
  }
  EXPECT_TRUE(g.Use_Usr_PRM_Manually);
  EXPECT_EQ(g.Data_Usr_PRM_Manually[0], 7);
}

// ModulePrmText gives "Yes(n)" with the parameter count, or "No". PrmDataText lists the selected
// modules' bytes in hex. Dump rows hold 16 bytes, with at least one row. Row n is labelled with (n
// − 1) × 16 in hex, so row 17 gives "100".
TEST_F(SlaveRules, DescriptionTexts) {
  TGSD_File g = FromFixture("parameters.gsd");
  EXPECT_EQ(profibus::ModulePrmText(g.Modules_List[1]), "Yes(2)");
  EXPECT_EQ(profibus::ModulePrmText(g.Modules_List[2]), "No");
  EXPECT_EQ(profibus::PrmDataText(g), "Prm Data = ");
  g.Selected_Modules = {g.Modules_List[1], g.Modules_List[2], g.Modules_List[3]};
  EXPECT_EQ(profibus::PrmDataText(g), "Prm Data = 0x21, 0x55, 0x20");
  EXPECT_EQ(profibus::DumpRowCount(0), 1);
  EXPECT_EQ(profibus::DumpRowCount(16), 1);
  EXPECT_EQ(profibus::DumpRowCount(17), 2);
  EXPECT_EQ(profibus::DumpRowLabel(1), "00");
  EXPECT_EQ(profibus::DumpRowLabel(2), "10");
  EXPECT_EQ(profibus::DumpRowLabel(16), "F0");
  EXPECT_EQ(profibus::DumpRowLabel(17), "100");
}

// Each row holds offset, type, name, value and value text. Offset 3 holds FE D4, read as Signed16
// 0xFED4 = −300. Offset 5 holds 12 34 56 78, read as 305419896. Reference 9 has no definition, so
// only its offset is filled.
TEST_F(SlaveRules, ParameterListsShowSignedValuesAndTheirTexts) {
  const TGSD_File g = FromFixture("parameters.gsd");
  std::vector<profibus::PrmRow> device;
  for (const auto& ref : g.List_TExt_User_Prm_Data_Ref) {
    device.push_back(profibus::PrmListRow(g, ref, g.Arr_Ext_Prm_Data_Modify));
  }
  EXPECT_THAT(device, ElementsAre(profibus::PrmRow{"1", "Bit(0)", "Diagnosis alarm", "1", "on"},
                                  profibus::PrmRow{"1", "BitArea(4-6)", "Unit", "2", "metre"},
                                  profibus::PrmRow{"2", "Unsigned8", "Filter", "3", ""},
                                  profibus::PrmRow{"3", "Signed16", "Trim", "-300", ""},
                                  profibus::PrmRow{"5", "Unsigned32", "Counter preset", "305419896", ""},
                                  profibus::PrmRow{"9", "", "", "", ""}));
  const profibus::TModule& analog = g.Modules_List[0];
  EXPECT_EQ(profibus::PrmListRow(g, analog.List_TExt_User_Prm_Data_Ref[1], analog.Ext_User_Prm_Data_Modify),
            (profibus::PrmRow{"3", "Signed8", "Offset", "-1", ""}));

  // A signed value finds the text of its signed number.
  TGSD_File bias = FromFixture("parameters.gsd");
  // Offset 0 with reference 8. After the fill, FF FF FF FF read as Signed32 is −1, which matches
  // the text "minus one".
  profibus::TExt_User_Prm_Data_Ref at0{0, 8};
  bias.Arr_Ext_Prm_Data_Modify.fill(0xFF);
  EXPECT_EQ(profibus::PrmListRow(bias, at0, bias.Arr_Ext_Prm_Data_Modify),
            (profibus::PrmRow{"0", "Signed32", "Bias", "-1", "minus one"}));
}

// Returns value and text pairs. Reference 3 has no texts, so it lists 1..3 with empty text.
// Reference 8 is signed and lists −1..−3. Reference 5 gives nothing.
TEST_F(SlaveRules, PossibleValuesComeFromTheTexts) {
  const TGSD_File g = FromFixture("parameters.gsd");
  const auto values = [&g](int32_t reference) { return profibus::PossibleValues(g, *g.Get_ExtUserPrmData(reference)); };
  EXPECT_THAT(values(1), ElementsAre(Pair(0, "off"), Pair(1, "on")));
  EXPECT_THAT(values(2), ElementsAre(Pair(0, "mm"), Pair(1, "cm"), Pair(2, "metre")));
  EXPECT_THAT(values(3), ElementsAre(Pair(1, ""), Pair(2, ""), Pair(3, "")));
  EXPECT_THAT(values(8), ElementsAre(Pair(-1, "minus one"), Pair(-2, ""), Pair(-3, "")));
  EXPECT_TRUE(values(5).empty());

  // Only the values with a text, inside the range: never every value of it.
  const TGSD_File wide = FromLines({"PrmText = 1", "Text(1) = \"on\"", "Text(0) = \"off\"", "Text(300) = \"far\"",
                                    "Text(5) = \"\"", "EndPrmText", "ExtUserPrmData = 1 \"Byte\"", "Unsigned8 0 0-255",
                                    "Prm_Text_Ref = 1", "EndExtUserPrmData", "ExtUserPrmData = 2 \"Long\"",
                                    "Unsigned32 0 0-4294967295", "Prm_Text_Ref = 1", "EndExtUserPrmData"});
  // Text 300 is outside 0..255, and Text(5) is empty, so neither appears. The pairs come in value
  // order.
  EXPECT_THAT(profibus::PossibleValues(wide, *wide.Get_ExtUserPrmData(1)), ElementsAre(Pair(0, "off"), Pair(1, "on")));
  // The one-second bound checks that the 0..4294967295 range is not walked value by value.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(profibus::PossibleValues(wide, *wide.Get_ExtUserPrmData(2)),
              ElementsAre(Pair(0, "off"), Pair(1, "on"), Pair(300, "far")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Apply and Default on the parameters of parameters.gsd; each row starts
// from the file's bytes.
struct ApplyCase {
  const char* name;
  int module;  // -1: the device
  int ref;
  // use_default writes the definition's default value and ignores typed.
  bool use_default;
  const char* typed;
  bool written;
  Bytes bytes;  // the module's or the device's bytes afterwards
};

// The bytes parameters.gsd gives analog module 0 and the device.
const Bytes kAnalog = {0x01, 0x03, 0xE8, 0xFF};
const Bytes kDevice = {0x80, 0x21, 0x03, 0xFE, 0xD4, 0x12, 0x34, 0x56, 0x78};

// A list value must be in the list and fit the type; 10000 is written as 27 10. A signed value
// must lie within min..max, and both 11 and 255 are refused. Leading blanks and "$" hex are read,
// and 8589934591, which needs more than 32 bits, is refused. A bit area changes only its own bits:
// 7 at bits 4–6 of 0x21 gives 0x71. Signed16 −100 is written as FF 9C.
const ApplyCase kApplyCases[] = {
    {"ListValue", 0, 0, false, "10000", true, {0x01, 0x27, 0x10, 0xFF}},
    {"NotInList", 0, 0, false, "999", false, kAnalog},
    {"ListValueBeyondTheType", 0, 0, false, "70000", false, kAnalog},
    {"SignedInRange", 0, 1, false, "-5", true, {0x01, 0x03, 0xE8, 0xFB}},
    {"SignedPastMax", 0, 1, false, "11", false, kAnalog},
    {"SignedStoredPatternIsNoValue", 0, 1, false, "255", false, kAnalog},
    {"LeadingBlanks", 0, 1, false, "  5", true, {0x01, 0x03, 0xE8, 0x05}},
    {"HexText", 0, 1, false, "$A", true, {0x01, 0x03, 0xE8, 0x0A}},
    {"NotANumber", 0, 1, false, "abc", false, kAnalog},
    {"Marker", 0, 1, false, "8589934591", false, kAnalog},
    {"DefaultSigned", 0, 1, true, "3", true, kAnalog},
    {"NoSuchReference", 0, 2, false, "1", false, kAnalog},
    {"ModuleWithoutReferences", 2, 0, true, "", false, {}},
    {"NoSuchModule", 4, 0, true, "", false, {}},
    {"DeviceBit", -1, 0, false, "0", true, {0x80, 0x20, 0x03, 0xFE, 0xD4, 0x12, 0x34, 0x56, 0x78}},
    {"DeviceBitAreaKeepsTheOtherBits", -1, 1, false, "7", true, {0x80, 0x71, 0x03, 0xFE, 0xD4, 0x12, 0x34, 0x56, 0x78}},
    {"DeviceBitAreaPastMax", -1, 1, false, "8", false, kDevice},
    {"DeviceSigned16", -1, 3, false, "-100", true, {0x80, 0x21, 0x03, 0xFF, 0x9C, 0x12, 0x34, 0x56, 0x78}},
    {"DeviceUnsigned32Top", -1, 4, false, "4294967295", true, {0x80, 0x21, 0x03, 0xFE, 0xD4, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"DeviceWithoutDefinition", -1, 5, true, "", false, kDevice},
    {"DeviceNoSuchReference", -1, 6, true, "", false, kDevice},
};

void PrintTo(const ApplyCase& row, std::ostream* os) { *os << row.name; }

class ApplyValues : public testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyValues, WriteOnlyWhatTheDefinitionAllows) {
  const ApplyCase& row = GetParam();
  TGSD_File g = FromFixture("parameters.gsd");
  g.Selected_Modules = g.Modules_List;
  // Module 4 does not exist here, so there are no bytes to compare for it.
  if (row.module >= 0) {
    EXPECT_EQ(profibus::ApplyModulePrm(g, row.module, row.ref, row.use_default, row.typed), row.written);
    if (row.module < 4) {
      EXPECT_EQ(ModulePrm(g.Selected_Modules[row.module]), row.bytes);
    }
  } else {
    EXPECT_EQ(profibus::ApplyUserPrm(g, row.ref, row.use_default, row.typed), row.written);
    EXPECT_EQ(DevicePrm(g), row.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplyValues, testing::ValuesIn(kApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Default after a change brings back the file's bytes and leaves the device's bytes alone.
TEST_F(SlaveRules, DefaultRestoresAChangedValue) {
  TGSD_File g = FromFixture("parameters.gsd");
  g.Selected_Modules = {g.Modules_List[0]};
  ASSERT_TRUE(profibus::ApplyModulePrm(g, 0, 1, false, "-5"));
  ASSERT_TRUE(profibus::ApplyModulePrm(g, 0, 1, true, ""));
  EXPECT_EQ(ModulePrm(g.Selected_Modules[0]), kAnalog);
  EXPECT_EQ(DevicePrm(g), kDevice) << "the device bytes are not touched";
}

TEST_F(SlaveRules, HandTypedDumpReplacesTheDevicesOnly) {
  TGSD_File g = FromFixture("parameters.gsd");
  profibus::PrmBytes typed{};
  typed[0] = 0x01;
  typed[1] = 0x02;
  // With the flag false, the typed bytes are stored but the dump still shows the file's bytes.
  profibus::TakeHandTypedPrm(false, 2, typed, g);
  const auto dump = [&g] {
    const auto bytes = profibus::UserPrmDumpBytes(g);
    return Bytes(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(dump(), kDevice);
  g.Use_Usr_PRM_Manually = true;
  EXPECT_EQ(dump(), (Bytes{0x01, 0x02}));
  // The list still reads the file's byte 0x21, whose bits 4–6 give 2; the typed 0x02 would give 0.
  EXPECT_EQ(profibus::PrmListRow(g, g.List_TExt_User_Prm_Data_Ref[1], g.Arr_Ext_Prm_Data_Modify).value, "2");
}

struct HandModuleCase {
  const char* name;
  // error_text is 0 when the cells read cleanly into bytes.
  std::vector<std::string> cells;  // the rest empty
  int error_text;
  Bytes bytes;
};

// Pads the list with empty strings to kHandModuleCells; resize would also cut a longer list.
std::vector<std::string> Cells(std::vector<std::string> filled) {
  filled.resize(profibus::kHandModuleCells);
  return filled;
}

// Cells must be bare hex from 00 to FF, with blanks trimmed and no "0x" or sign. Reading stops at
// the first empty cell. Format errors give 365, and byte lists that do not form one valid module
// give 366, as with two compact identifiers.
const HandModuleCase kHandModuleCases[] = {
    {"CompactOne", {"13"}, 0, {0x13}},
    {"CompactTwo", {"13", "23"}, 366, {}},
    {"SpecialTwoLengthsOneMakerByte", {"C1", "07", "03", "AA"}, 0, {0xC1, 0x07, 0x03, 0xAA}},
    {"SpecialShort", {"C1", "07", "03"}, 366, {}},
    {"FreePlace", {"00"}, 0, {0x00}},
    {"StopsAtEmptyCell", {"13", "", "23"}, 0, {0x13}},
    {"BlanksTrimmed", {" 13 "}, 0, {0x13}},
    {"LowerCase", {"c1", "07", "03", "aa"}, 0, {0xC1, 0x07, 0x03, 0xAA}},
    {"NotHex", {"G1"}, 365, {}},
    {"Past255", {"100"}, 365, {}},
    {"TypedPrefix", {"0x13"}, 365, {}},
    {"Sign", {"-1"}, 365, {}},
    {"EmptyFirst", {"", "13"}, 365, {}},
    {"BadCellAfterGood", {"13", "ZZ"}, 365, {}},
    {"Largest",
     {"CF", "01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B", "0C", "0D", "0E", "0F", "10", "11"},
     0,
     {0xCF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    {"TwentyTwoCells", std::vector<std::string>(22, "10"), 365, {}},
    {"EveryCell", std::vector<std::string>(32, "10"), 365, {}},
};

void PrintTo(const HandModuleCase& row, std::ostream* os) { *os << row.name; }

class HandModuleCells : public testing::TestWithParam<HandModuleCase> {};

TEST_P(HandModuleCells, ReadUpToTheFirstEmptyCell) {
  const profibus::HandModuleReading reading = profibus::ReadHandModule(Cells(GetParam().cells));
  EXPECT_EQ(reading.error_text, GetParam().error_text);
  EXPECT_EQ(reading.bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, HandModuleCells, testing::ValuesIn(kHandModuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandEntry, ConfModuleCheck) {
  struct Row {
    Bytes config;
    bool valid;
  };
  const Row rows[] = {
      {{0x13}, true},        {{0x13, 0x23}, false},      {{0x00}, true},
      {{0x02}, false},       {{0x02, 0xAA, 0xBB}, true}, {{0x41, 0x07, 0xAA}, true},
      {{0x81, 0x07}, false}, {{0xC0, 0x07, 0x03}, true}, {{}, false},
  };
  // Each byte list is judged as one whole module, and an empty list is refused.
  for (const Row& row : rows)
    EXPECT_EQ(profibus::Check_Conf_Module(row.config), row.valid) << testing::PrintToString(row.config);
}

TEST(HandEntry, UserParameterCountAndCells) {
  // The count is clamped to 0..237, and a non-number gives 0.
  EXPECT_EQ(profibus::UsrPrmCount("300"), 237);
  EXPECT_EQ(profibus::UsrPrmCount("-5"), 0);
  EXPECT_EQ(profibus::UsrPrmCount("abc"), 0);
  EXPECT_EQ(profibus::UsrPrmCount("17"), 17);

  std::vector<std::vector<std::string>> grid(16, std::vector<std::string>(17));
  // The lambda takes column then row, while the grid is indexed row first; bytes start at column 1
  // of row 1.
  const auto cell = [&grid](int col, int row) { return grid[row][col]; };
  grid[1][1] = "FF";
  grid[1][2] = "0a";
  EXPECT_EQ(profibus::ReadUsrPrmCells(0, cell), Bytes{});
  EXPECT_EQ(profibus::ReadUsrPrmCells(2, cell), (Bytes{0xFF, 0x0A}));
  // An empty or over-FF cell within the count makes the result nullopt instead of a shorter list.
  EXPECT_EQ(profibus::ReadUsrPrmCells(3, cell), std::nullopt) << "an empty cell inside the count";
  grid[1][3] = "1FF";
  EXPECT_EQ(profibus::ReadUsrPrmCells(3, cell), std::nullopt);
  // Byte j goes to row j / 16 + 1 and column j % 16 + 1.
  for (int j = 0; j < 17; ++j) grid[j / 16 + 1][j % 16 + 1] = "01";
  EXPECT_EQ(profibus::ReadUsrPrmCells(17, cell), Bytes(17, 0x01)) << "byte 16 from row 2, column 1";
}

}  // namespace
