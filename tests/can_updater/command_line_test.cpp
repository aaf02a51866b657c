/*
 * Checks ParseCommandLine on rows of positional arguments and IsAutomatic on its result. The
 * arguments are, in order: port, CAN rate index, the FW, FR, PW and PR option words, the firmware
 * file and the project prefix.
 */
#include "can_updater/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

using can_updater::CommandLine;
using can_updater::ParseCommandLine;

// The expected fields: IsAutomatic's answer, the parsed rate or -1, the four flags from the option
// words, and the firmware and prefix paths.
struct ArgsCase {
  const char* name;
  std::vector<std::string> args;
  bool automatic;
  int rate;
  bool fw, fr, pw, pr;
  const char* firmware;
  const char* prefix;
};

// The rows show the parser's rules. The rate must be plain decimal, else -1. "fw" counts in lower
// case but "pw" does not. FR needs FW and PR needs PW. Words with a trailing blank never count.
// Absent arguments, and any longer than kArgumentMax, read empty. Automatic holds exactly when FW
// or PW is set.
const ArgsCase kArgs[] = {
    {"AsTheConfiguratorPasses",
     {"/dev/ttyUSB0", "0", "FW", "FR", "PW", "PR", "/a b/MASTER/Sim48102.sim", "/p \"q\\/bin/"}, true, 0, true, true,
     true, true, "/a b/MASTER/Sim48102.sim", "/p \"q\\/bin/"},
    {"OnlyTheFirmwareWordIsUpperCased", {"/dev/ttyUSB0", "7", "fw", "NO", "pw", "PR", "f", "p/"}, true, 7, true, false,
     false, false, "f", "p/"},
    {"ReadBacksNeedTheirWrites", {"/dev/ttyUSB0", "3", "NO", "FR", "PW", "NO", "f", "p/"}, true, 3, false, false, true,
     false, "f", "p/"},
    {"WordsWithBlanksDoNotCount", {"/dev/ttyUSB0", "3", "FW ", "FR", "PW ", "PR", "f", "p/"}, false, 3, false, false,
     false, false, "f", "p/"},
    {"RateNotANumber", {"/dev/ttyUSB0", "x", "NO", "FR", "PW", "NO", "f", "p/"}, true, -1, false, false, true, false,
     "f", "p/"},
    {"RateWithTrailingText", {"/dev/ttyUSB0", "8k", "FW"}, true, -1, true, false, false, false, "", ""},
    {"RateHexIsNotDecimal", {"/dev/ttyUSB0", "0x8", "FW"}, true, -1, true, false, false, false, "", ""},
    {"RateTwelve", {"/dev/ttyUSB0", "12", "NO", "NO", "PW"}, true, 12, false, false, true, false, "", ""},
    {"MissingArgumentsReadEmpty", {"/dev/ttyUSB0", "7", "FW"}, true, 7, true, false, false, false, "", ""},
    {"NeitherWrite", {"/dev/ttyUSB0", "7", "NO", "NO", "NO", "NO"}, false, 7, false, false, false, false, "", ""},
    {"None", {}, false, -1, false, false, false, false, "", ""},
    {"OverlongPathReadsEmpty",
     {"/dev/ttyUSB0", "1", "FW", "FR", "PW", "PR", std::string(can_updater::kArgumentMax + 1, 'a'), "p/", "extra"},
     true, 1, true, true, true, true, "", "p/"},
};

TEST(CommandLine, EightPositionalArguments) {
  for (const ArgsCase& c : kArgs) {
    SCOPED_TRACE(c.name);
    const CommandLine line = ParseCommandLine(c.args);
    // PCount is the raw argument count, nine in the last row, even though the ninth argument feeds
    // no field.
    EXPECT_EQ(line.PCount, static_cast<int>(c.args.size()));
    EXPECT_EQ(can_updater::IsAutomatic(line), c.automatic);
    EXPECT_EQ(line.Com_Port, c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(line.CAN_Baud, c.rate);
    EXPECT_EQ(line.PFirm, c.fw);
    EXPECT_EQ(line.PRFirm, c.fr);
    EXPECT_EQ(line.PProj, c.pw);
    EXPECT_EQ(line.PRProj, c.pr);
    EXPECT_EQ(line.Firm_File, c.firmware);
    EXPECT_EQ(line.Proj_File, c.prefix);
  }
}

}  // namespace
