/*
 * Checks the gateway GSD export. WriteGatewayGsd reads input and output byte counts from the
 * project's pargen.xml, splits them into DI and DO modules and writes the GSD file, or returns
 * kNothingToWrite. Parameterised cases compare output with stored files carrying the build's
 * identifiers, then decode it with TGSD_File to check modules and totals. Other tests check that
 * sizes are read again on each call, that bad sizes throw GatewayGsdError and keep the target, and
 * that a failed save throws FileError. Each test starts from reset program state with the project
 * in a temporary folder.
 */
#include "export/gateway_gsd_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "export_test_support.h"
#include "platform/files.h"
#include "platform/int_text.h"
#include "profibus/gsd_model.h"
#include "support/temp_dir.h"

namespace {

using export_test::Golden;

// A nullopt leaves that key out entirely. Values go in as given, so hex forms and blanks reach the
// reader unchanged.
std::string Pargen(std::optional<std::string> in, std::optional<std::string> out) {
  std::string text = "<PARAM_GEN><!-- SW_VERSION = 1.000 --><Pro_ID>5</Pro_ID>";
  if (in) text += "<Profi_NB_IN>" + *in + "</Profi_NB_IN>";
  if (out) text += "<Profi_NB_OUT>" + *out + "</Profi_NB_OUT>";
  return text + "</PARAM_GEN>";
}

class GatewayGsd : public testing::Test {
 protected:
  void SetUp() override {
    // Resets first so globals left by earlier tests do not leak into this one.
    core::ResetProgramState();
    core::g_project_dir = project.path();
    core::set_files(6);
  }
  void TearDown() override { core::ResetProgramState(); }

  void WritePargen(std::optional<std::string> in, std::optional<std::string> out) const {
    project.Write("pargen.xml", Pargen(std::move(in), std::move(out)));
  }

  test_support::TempDir project;
  const std::filesystem::path target = project.path() / "gateway.gsd";
};

struct ExpectedModule {
  const char* name;
  std::vector<uint8_t> config;
};

struct SizeCase {
  const char* name;
  std::optional<std::string> in;  // nothing: the key is missing
  std::optional<std::string> out;
  const char* golden;
  std::vector<ExpectedModule> modules;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class GatewayGsdSizes : public GatewayGsd, public testing::WithParamInterface<SizeCase> {};

TEST_P(GatewayGsdSizes, MatchesTheGoldenFileAndReadsBack) {
  const SizeCase& c = GetParam();
  WritePargen(c.in, c.out);
  ASSERT_EQ(gateway::WriteGatewayGsd(target), gateway::GsdWriteResult::kWritten);
  EXPECT_TRUE(export_test::SameBytes(Golden(c.golden), test_support::ReadAll(target)));

  profibus::TGSD_File gsd;
  gsd.NameFile_GSD = target;
  // Decoding the written file checks that it reads back, not just its bytes. Module references run
  // 1..n in order, and the length totals must equal the sums of Byte_In and Byte_Out over the
  // modules.
  gsd.Decode_File();
  EXPECT_EQ(gsd.GSD_Revision, 5);
  EXPECT_EQ(gsd.Model_Name, "\"KD48104\"");
  // Compared with the parsed build constant, so the check holds for any configured identifier.
  EXPECT_EQ(gsd.Ident_Number, *platform::ParseIntText(build_config::kGatewayGsdIdentNumber));
  ASSERT_EQ(gsd.Modules_List.size(), c.modules.size());
  int32_t input_bytes = 0;
  int32_t output_bytes = 0;
  for (std::size_t m = 0; m < c.modules.size(); ++m) {
    const profibus::TModule& module = gsd.Modules_List[m];
    EXPECT_EQ(module.Mod_Name, c.modules[m].name) << m;
    EXPECT_EQ(module.Config, c.modules[m].config) << m;
    EXPECT_EQ(module.Module_Reference, static_cast<int32_t>(m + 1));
    input_bytes += module.Byte_In();
    output_bytes += module.Byte_Out();
  }
  EXPECT_EQ(static_cast<std::size_t>(gsd.Max_Module), c.modules.size());
  EXPECT_EQ(gsd.Max_Input_Len, input_bytes);
  EXPECT_EQ(gsd.Max_Output_Len, output_bytes);
  EXPECT_EQ(gsd.Max_Data_Len, input_bytes + output_bytes);
}

// Input modules come first and port numbers continue into the outputs, so 100/10 gives PORT1 and
// PORT2 as DI and PORT3 as DO. 64 input bytes give one module and 65 give two, and a missing key
// counts as zero. A leading blank in " 1" is accepted, unlike the trailing blanks in the bad
// cases. 244 each way gives four modules per direction.
const SizeCase kSizeCases[] = {
    {"Worked100In10Out",
     "100",
     "10",
     "gateway_gsd_100_10.gsd",
     {{"DI  (PORT1)    ", {0x42, 0x3F, 0x00, 0x01}},
      {"DI  (PORT2)    ", {0x42, 0x23, 0x00, 0x02}},
      {"DO  (PORT3)    ", {0x82, 0x09, 0x00, 0x03}}}},
    {"OneFullModuleOutputKeyMissing", "64", std::nullopt, "gateway_gsd_64_0.gsd",
     {{"DI  (PORT1)    ", {0x42, 0x3F, 0x00, 0x01}}}},
    {"SixtyFiveInHex", "0x41", "0", "gateway_gsd_65_0.gsd",
     {{"DI  (PORT1)    ", {0x42, 0x3F, 0x00, 0x01}}, {"DI  (PORT2)    ", {0x42, 0x00, 0x00, 0x02}}}},
    {"OutputsOnlyInputKeyMissing", std::nullopt, "20", "gateway_gsd_0_20.gsd",
     {{"DO  (PORT1)    ", {0x82, 0x13, 0x00, 0x01}}}},
    {"OneByte", " 1", "0", "gateway_gsd_1_0.gsd", {{"DI  (PORT1)    ", {0x42, 0x00, 0x00, 0x01}}}},
    {"LargestBothWays",
     "244",
     "244",
     "gateway_gsd_244_244.gsd",
     {{"DI  (PORT1)    ", {0x42, 0x3F, 0x00, 0x01}},
      {"DI  (PORT2)    ", {0x42, 0x3F, 0x00, 0x02}},
      {"DI  (PORT3)    ", {0x42, 0x3F, 0x00, 0x03}},
      {"DI  (PORT4)    ", {0x42, 0x33, 0x00, 0x04}},
      {"DO  (PORT5)    ", {0x82, 0x3F, 0x00, 0x05}},
      {"DO  (PORT6)    ", {0x82, 0x3F, 0x00, 0x06}},
      {"DO  (PORT7)    ", {0x82, 0x3F, 0x00, 0x07}},
      {"DO  (PORT8)    ", {0x82, 0x33, 0x00, 0x08}}}},
};
INSTANTIATE_TEST_SUITE_P(Rows, GatewayGsdSizes, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatewayGsd, SizesAreReadAfreshForEveryCall) {
  WritePargen("100", "10");
  ASSERT_EQ(gateway::WriteGatewayGsd(target), gateway::GsdWriteResult::kWritten);

  // As the communication dialog writes it: neither key.
  const auto second = project.path() / "second.gsd";
  WritePargen(std::nullopt, std::nullopt);
  EXPECT_EQ(gateway::WriteGatewayGsd(second), gateway::GsdWriteResult::kNothingToWrite);
  // Removing the file the global points to shows that a missing pargen.xml also means nothing to
  // write.
  std::filesystem::remove(core::g_pargen_file);
  EXPECT_EQ(gateway::WriteGatewayGsd(second), gateway::GsdWriteResult::kNothingToWrite);
  WritePargen("0", "0");
  EXPECT_EQ(gateway::WriteGatewayGsd(second), gateway::GsdWriteResult::kNothingToWrite);
  // No call that returned kNothingToWrite created the file.
  EXPECT_FALSE(std::filesystem::exists(second));

  WritePargen("5", std::nullopt);  // the output size of the first call does not carry over
  ASSERT_EQ(gateway::WriteGatewayGsd(second), gateway::GsdWriteResult::kWritten);
  const std::string text = test_support::ReadAll(second);
  // Max_Output_Len=0 shows that the 10 output bytes from the first call were not reused.
  EXPECT_NE(text.find("\r\nMax_Input_Len=5\r\nMax_Output_Len=0\r\nMax_Data_Len=5\r\n"), std::string::npos);
}

TEST_F(GatewayGsd, BadSizesAreRefusedAndTheTargetKept) {
  // Range errors print the value in decimal even when given in hex, so 0x7FFFFFFF reports
  // 2147483647, and 0..244 bounds each direction. Malformed XML gives a byte position, so only the
  // message's start is matched.
  const std::pair<std::string, const char*> cases[] = {
      {Pargen("abc", "1"), "\"pargen.xml\", \"Profi_NB_IN\": \"abc\" is not a number"},
      {Pargen("1", "5 "), "\"pargen.xml\", \"Profi_NB_OUT\": \"5 \" is not a number"},
      {Pargen("245", "1"), "\"pargen.xml\", \"Profi_NB_IN\": 245 is outside 0..244"},
      {Pargen("1", "-1"), "\"pargen.xml\", \"Profi_NB_OUT\": -1 is outside 0..244"},
      {Pargen("0x7FFFFFFF", "1"), "\"pargen.xml\", \"Profi_NB_IN\": 2147483647 is outside 0..244"},
      {"<PARAM_GEN><Profi_NB_IN>5</Profi_NB_IN>", "\"pargen.xml\", byte "},
  };
  // Written once before the loop, so each failing case must leave it untouched.
  platform::WriteFileAtomic(target, "old");
  for (const auto& [pargen, message_part] : cases) {
    project.Write("pargen.xml", pargen);
    try {
      gateway::WriteGatewayGsd(target);
      ADD_FAILURE() << "no error for " << pargen;
    } catch (const gateway::GatewayGsdError& error) {
      EXPECT_NE(std::string(error.what()).find(message_part), std::string::npos) << error.what();
    }
    EXPECT_EQ(test_support::ReadAll(target), "old");
  }
}

TEST_F(GatewayGsd, FailedSaveThrowsAndLeavesNoFile) {
  WritePargen("8", "8");
  const auto unreachable = project.path() / "missing" / "gateway.gsd";
  EXPECT_THROW(gateway::WriteGatewayGsd(unreachable), platform::FileError);
  // Neither the target nor its missing parent folder is created.
  EXPECT_FALSE(std::filesystem::exists(unreachable.parent_path()));
}

}  // namespace
