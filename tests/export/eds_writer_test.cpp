/*
 * Checks the EDS text written for the gateway. WriteEdsFile reads PDO COB-IDs from the project's
 * pdo.xml when it exists and writes an INI-style file with the given identity. Tests compare whole
 * exports with stored files and spot-check lines of EdsLines built from hand-set ids. They also
 * check that bad pdo.xml content throws EdsError and keeps the old target, that a save into a
 * missing folder throws FileError, that BuildEdsIdentity gives well-formed values, and that
 * Python's strict configparser accepts the output. The fixture points core::g_project_dir at a
 * temporary project and resets program state after each test.
 */
#include "export/eds_writer.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/files.h"
#include "support/temp_dir.h"

// Declared for posix_spawn, so the Python child gets this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(TESSLAR_FIXTURES) / "canopen";
// Vendor number, product number and order code, the first two in the 0x form that BuildEdsIdentity
// must also match.
const gateway::EdsIdentity kIdentity = {"0x000001A5", "0x0000BBE7", "KD48103-T"};

// The first differing byte, for readable failures.
testing::AssertionResult SameText(const std::string& expected, const std::string& actual) {
  // On a mismatch, counts the common prefix to find the first differing byte and shows up to 80
  // bytes of each text starting 40 before it. For example, a difference at byte 100 shows bytes 60
  // to 139, and one at byte 10 shows from byte 0.
  if (expected == actual) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const auto around = [at](const std::string& s) { return s.substr(at < 40 ? 0 : at - 40, 80); };
  return testing::AssertionFailure() << "first difference at byte " << at << " (sizes " << expected.size() << ", "
                                     << actual.size() << ")\nexpected: ..." << around(expected) << "...\nactual:   ..."
                                     << around(actual) << "...";
}

class EdsWriter : public testing::Test {
 protected:
  void SetUp() override { core::g_project_dir = project.path(); }
  void TearDown() override { core::ResetProgramState(); }

  // copy_file with default options fails if pdo.xml already exists, which is why the golden test
  // removes it before copying another.
  void UsePdoXml(const std::string& fixture) { fs::copy_file(kFixtures / fixture, project.path() / "pdo.xml"); }
  std::string Export() {
    gateway::WriteEdsFile(target, kIdentity);
    return test_support::ReadAll(target);
  }

  test_support::TempDir project;
  test_support::TempDir out;
  // The output goes to a separate folder from the project the export reads.
  const fs::path target = out.path() / "gateway.eds";
};

TEST_F(EdsWriter, GoldenFilesWithAndWithoutPdoXml) {
  // Read once and compared twice, before and after the pdo_three export, to show that no state
  // carries over.
  const std::string defaults = test_support::ReadAll(kFixtures / "eds" / "default.eds");
  EXPECT_TRUE(SameText(defaults, Export()));
  UsePdoXml("pdo_three.xml");
  EXPECT_TRUE(SameText(test_support::ReadAll(kFixtures / "eds" / "pdo_three.eds"), Export()));
  // The next export starts from no entries again.
  fs::remove(project.path() / "pdo.xml");
  EXPECT_TRUE(SameText(defaults, Export()));
  UsePdoXml("pdo_many.xml");
  EXPECT_TRUE(SameText(test_support::ReadAll(kFixtures / "eds" / "pdo_many.eds"), Export()));
}

// Spot lines of the text, independent of the golden files.
TEST_F(EdsWriter, LinesOfTheFormat) {
  // Only receive entry 9 and transmit entry 0 are set. 1409sub1 gets 0x0000020A, unset 1408sub1
  // gets zero, -1 prints as the 32-bit pattern 0xFFFFFFFF under 1800sub1, and 1801sub1, beyond
  // transmit_count, gets 0x00000180.
  gateway::PdoCobIds ids;
  ids.receive_count = 12;
  ids.receive[9] = 0x20A;
  ids.transmit_count = 1;
  ids.transmit[0] = -1;
  const std::vector<std::string> lines = gateway::EdsLines(ids, kIdentity);
  ASSERT_EQ(lines.size(), 4154u);
  // Returns the line offset places below the first "[section]" header. If there is none, it
  // returns text that makes the EXPECT fail with a readable value; the bound keeps i + offset
  // inside the vector.
  const auto after = [&lines](const std::string& section, int offset) {
    for (std::size_t i = 0; i + offset < lines.size(); ++i) {
      if (lines[i] == "[" + section + "]") return lines[i + static_cast<std::size_t>(offset)];
    }
    return std::string("no section ") + section;
  };
  EXPECT_EQ(lines.front(), "[FileInfo]");
  EXPECT_EQ(lines[1], "FileName=KE48103.eds");
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[lines.size() - 2], "PDOMapping=0");
  EXPECT_EQ(after("DeviceInfo", 2), "VendorNumber=0x000001A5");
  EXPECT_EQ(after("DeviceInfo", 6), "OrderCode=KD48103-T");
  EXPECT_EQ(after("OptionalObjects", 34), "33=0x1A00");
  // The first receive name has no number, the second ends in " 2", and transmit names are numbered
  // from 1.
  EXPECT_EQ(after("1400", 2), "ParameterName=Receive PDO Communication Parameter");
  EXPECT_EQ(after("1401", 2), "ParameterName=Receive PDO Communication Parameter 2");
  EXPECT_EQ(after("1800", 2), "ParameterName=Transmit PDO Communication Parameter 1");
  EXPECT_EQ(after("1409sub1", 5), "DefaultValue=0x0000020A");
  EXPECT_EQ(after("1408sub1", 5), "DefaultValue=0x00000000");
  EXPECT_EQ(after("1800sub1", 5), "DefaultValue=0xFFFFFFFF");
  EXPECT_EQ(after("1801sub1", 5), "DefaultValue=0x00000180");
  EXPECT_EQ(after("1018sub1", 5), "PDOMapping=0");
  EXPECT_EQ(after("1609sub8", 5), "DefaultValue=0x60090808");
  EXPECT_EQ(after("1A00sub1", 5), "DefaultValue=0x60500108");
  EXPECT_EQ(after("6001sub0", 4), "AccessType=ro");
  EXPECT_EQ(after("6002sub0", 4), "AccessType=rw");
  EXPECT_EQ(after("6009sub1", 1), "ParameterName=i1");
  EXPECT_EQ(after("6059sub8", 1), "ParameterName=u8");
  EXPECT_EQ(after("6200sub1", 4), "AccessType=rww");
  EXPECT_EQ(after("6200sub1", 6), "PDOMapping=1");
}

struct BadPdoCase {
  const char* name;
  const char* xml;
  const char* error;  // a part of the message
};
// Lets gtest print only the case name instead of the raw struct bytes.
void PrintTo(const BadPdoCase& c, std::ostream* out) { *out << c.name; }

// Entries count from 1 within a section. "Cob_ID" does not count as Cob_Id, so attribute names
// match case-sensitively, and a section name with a trailing underscore does not count either. For
// malformed XML, only the start of the byte-position message is checked.
const BadPdoCase kBadPdo[] = {
    {"NotAnInteger", "<P><Profi_OUT_to_TPDO><e Cob_Id=\"abc\"/></Profi_OUT_to_TPDO><Profi_IN_to_TPDO/></P>",
     "\"pdo.xml\", \"Profi_OUT_to_TPDO\", entry 1, \"Cob_Id\": \"abc\" is not a number"},
    {"TrailingBlank",
     "<P><Profi_OUT_to_TPDO/><Profi_IN_to_TPDO><e Cob_Id=\"1\"/><e Cob_Id=\"0x181 \"/></Profi_IN_to_TPDO></P>",
     "\"pdo.xml\", \"Profi_IN_to_TPDO\", entry 2, \"Cob_Id\": \"0x181 \" is not a number"},
    {"NoCobId", "<P><Profi_OUT_to_TPDO><e Cob_ID=\"1\"/></Profi_OUT_to_TPDO><Profi_IN_to_TPDO/></P>",
     "\"pdo.xml\", \"Profi_OUT_to_TPDO\", entry 1, \"Cob_Id\": is missing"},
    {"NoTransmitSection", "<P><Profi_OUT_to_TPDO/></P>", "\"pdo.xml\", \"Profi_IN_to_TPDO\": is missing"},
    {"NoReceiveSection", "<P><Profi_IN_to_TPDO/><Profi_OUT_to_TPDO_/></P>",
     "\"pdo.xml\", \"Profi_OUT_to_TPDO\": is missing"},
    {"NotWellFormed", "<P><Profi_OUT_to_TPDO>", "\"pdo.xml\", byte "},
};

class EdsBadPdo : public EdsWriter, public testing::WithParamInterface<BadPdoCase> {};

// The stale target must survive every failure, so the error is raised before anything is saved.
TEST_P(EdsBadPdo, ErrorAndNothingWritten) {
  project.Write("pdo.xml", GetParam().xml);
  out.Write("gateway.eds", "old");
  try {
    gateway::WriteEdsFile(target, kIdentity);
    FAIL() << "no error";
  } catch (const gateway::EdsError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().error), std::string::npos) << error.what();
  }
  EXPECT_EQ(test_support::ReadAll(target), "old");
}

INSTANTIATE_TEST_SUITE_P(Files, EdsBadPdo, testing::ValuesIn(kBadPdo),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EdsWriter, FailedSaveIsReported) {
  // The folder "missing" does not exist, so the save fails with platform::FileError rather than
  // EdsError.
  EXPECT_THROW(gateway::WriteEdsFile(out.path() / "missing" / "x.eds", kIdentity), platform::FileError);
}

// The build's identity in the forms the file needs.
TEST(EdsIdentity, BuildValuesHaveTheirForms) {
  const gateway::EdsIdentity identity = gateway::BuildEdsIdentity();
  const std::regex number("0x[0-9A-Fa-f]{1,8}");
  EXPECT_TRUE(std::regex_match(identity.vendor_number, number)) << identity.vendor_number;
  EXPECT_TRUE(std::regex_match(identity.product_number, number)) << identity.product_number;
  // The order code must be printable ASCII that starts and ends with a non-blank; blanks may
  // appear only inside, and one character also matches.
  EXPECT_TRUE(std::regex_match(identity.order_code, std::regex("[!-~]([ -~]*[!-~])?"))) << identity.order_code;
}

// Python's configparser in strict mode reads the text: no section or key twice.
TEST_F(EdsWriter, ConfigParserReadsTheFile) {
  const std::string python = TESSLAR_PYTHON3;
  if (python.empty() || !fs::exists(python)) {
    if (std::getenv("CI") != nullptr) FAIL() << "python3 not found (" << python << ")";
    GTEST_SKIP() << "python3 not found";
  }
  UsePdoXml("pdo_three.xml");
  // Uses the build's own identity, not kIdentity, so the real values pass through the parser.
  // Reading as ASCII makes any other byte fail, and strict mode rejects a section or key given
  // twice.
  gateway::WriteEdsFile(target, gateway::BuildEdsIdentity());
  const std::string script =
      "import configparser, sys\n"
      "parser = configparser.ConfigParser(strict=True)\n"
      "with open(sys.argv[1], encoding='ascii') as f:\n"
      "    parser.read_file(f)\n"
      "assert len(parser.sections()) == 535, len(parser.sections())\n"
      "assert parser['1402sub1']['DefaultValue'] == '0x00000183'\n";
  std::vector<std::string> args = {python, "-c", script, target.string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "configparser refuses " << target;
}

}  // namespace
