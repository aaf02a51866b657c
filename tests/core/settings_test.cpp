/*
 * Tests reading and writing the per-variant settings file. It covers parsing XML text into
 * Settings with a default for each missing value, the exact layout that is written, the older INI
 * file read only when the XML file is absent, error reporting, and the rule that a failed write
 * leaves the previous file. ReadSettings returns the values together with an optional error text.
 * WriteSettings throws platform::FileError, and ScopedFileFault makes one named step of a write
 * fail.
 */
#include "core/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/file_fault.h"
#include "support/temp_dir.h"

namespace {

using core::Settings;
using test_support::TempDir;

// Variant 10 uses the settings file names shared by every variant above 1, which kXml and kIni
// hold.
constexpr int kVariant = 10;
constexpr const char* kXml = "Tesslar_VEZODa2Roz.xml";
constexpr const char* kIni = "Tesslar_VEZODa2Roz.ini";

void ExpectSettings(const Settings& s, const std::string& name, const std::string& ip, const std::string& language,
                    bool internet, bool update) {
  EXPECT_EQ(s.project_name, name);
  EXPECT_EQ(s.device_ip, ip);
  EXPECT_EQ(s.language_name, language);
  EXPECT_EQ(s.enable_internet, internet);
  EXPECT_EQ(s.enable_update, update);
}

// Each value falls back on its own: a file with only a project name gets defaults for everything
// else, and ENABLE_UPDATE alone does not switch on ENABLE_INTERNET.
TEST(Settings, EachMissingValueTakesItsOwnDefault) {
  ExpectSettings(core::ParseSettingsXml("<Conf_Settings><lastproj><projectname>\\A</projectname></lastproj>"
                                        "</Conf_Settings>"),
                 "\\A", "192.168.2.205", "English", false, false);
  ExpectSettings(core::ParseSettingsXml("<Conf_Settings><Settings><LANGUAGE>Italiano</LANGUAGE><INTERNET>"
                                        "<ENABLE_UPDATE>1</ENABLE_UPDATE></INTERNET></Settings></Conf_Settings>"),
                 "", "192.168.2.205", "Italiano", false, true);
  // Empty elements are present values, not missing ones.
  ExpectSettings(core::ParseSettingsXml("<C><Settings><IP_ADDRESS/><LANGUAGE></LANGUAGE></Settings></C>"), "", "", "",
                 false, false);
}

TEST(Settings, FlagIsSetOnlyByExactOne) {
  // Only the exact text "1" sets a flag: there is no trimming, no numeric reading and no boolean
  // words, so " 1", "01" and "true" all give false.
  const std::pair<const char*, bool> cases[] = {{"1", true}, {"true", false}, {" 1", false}, {"1 ", false},
                                                {"", false},  {"01", false},  {"Y", false}};
  for (const auto& [text, expected] : cases) {
    const Settings s = core::ParseSettingsXml(std::string("<C><Settings><INTERNET><ENABLE_INTERNET>") + text +
                                              "</ENABLE_INTERNET></INTERNET></Settings></C>");
    EXPECT_EQ(s.enable_internet, expected) << '"' << text << '"';
  }
}

// The root element's name is not checked; only the paths below it count. A leading comment or
// declaration is passed over before the root.
TEST(Settings, RootIsTheFirstElementWhateverItsName) {
  // Comment or declaration before the root: skipped, the values still count.
  for (const char* prefix : {"<!-- x -->", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?>\r\n<!-- a -->"}) {
    const Settings s = core::ParseSettingsXml(std::string(prefix) +
                                              "<Conf_Settings><Settings><IP_ADDRESS>10.0.0.1</IP_ADDRESS></Settings>"
                                              "</Conf_Settings>");
    EXPECT_EQ(s.device_ip, "10.0.0.1") << prefix;
  }
  EXPECT_EQ(core::ParseSettingsXml("<Other><Settings><LANGUAGE>X</LANGUAGE></Settings></Other>").language_name, "X");
  EXPECT_EQ(core::ParseSettingsXml("<Conf_Settings><lastproj><projectname> \\A </projectname></lastproj>"
                                   "</Conf_Settings>")
                .project_name,
            " \\A ");  // raw text
}

TEST(Settings, RoundTripWritesTheLayoutInOrder) {
  TempDir dir;
  // The project name holds "&", "<" and ">" so the test checks escaping. The expected file has no
  // declaration, no line breaks, a fixed element order and flags written as 1 or 0.
  const Settings written{"\\Plant & <Line>", "10.0.0.7", "Italiano", true, false};
  core::WriteSettings(dir.path(), kVariant, written);
  const std::string bytes = test_support::ReadAll(dir.path() / kXml);
  EXPECT_EQ(bytes,
            "<Conf_Settings><lastproj><projectname>\\Plant &amp; &lt;Line&gt;</projectname></lastproj>"
            "<Settings><IP_ADDRESS>10.0.0.7</IP_ADDRESS><LANGUAGE>Italiano</LANGUAGE><INTERNET>"
            "<ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>0</ENABLE_UPDATE></INTERNET></Settings>"
            "</Conf_Settings>");
  const auto read = core::ReadSettings(dir.path(), kVariant);
  EXPECT_FALSE(read.error);
  ExpectSettings(read.values, written.project_name, "10.0.0.7", "Italiano", true, false);

  // An empty name survives the round trip as empty.
  core::WriteSettings(dir.path(), kVariant, Settings{});
  ExpectSettings(core::ReadSettings(dir.path(), kVariant).values, "", "192.168.2.205", "English", false, false);
  // Variants 0 and 1 keep their own file.
  core::WriteSettings(dir.path(), 1, written);
  EXPECT_TRUE(platform::IsFile(dir.path() / "Tesslar_VORARu2Vuzuda-s.xml"));
}

TEST(Settings, IniIsReadOnlyWhenTheXmlFileIsMissing) {
  TempDir dir;
  dir.Write(kIni, "[lastproj]\r\nprojectname=\\B\r\n[Settings]\r\nIP_ADDRESS=10.0.0.9\r\nLANGUAGE=Deutsch\r\n");
  // The project and address come from the INI file, but its language is not taken, so English
  // stays.
  ExpectSettings(core::ReadSettings(dir.path(), kVariant).values, "\\B", "10.0.0.9", "English", false, false);
  dir.Write(kXml, "<Conf_Settings><Settings><IP_ADDRESS>1.2.3.4</IP_ADDRESS></Settings></Conf_Settings>");
  // Once the XML file exists the INI file is ignored completely, so the project name from the INI
  // is lost.
  ExpectSettings(core::ReadSettings(dir.path(), kVariant).values, "", "1.2.3.4", "English", false, false);
  // Neither file: defaults, no error.
  TempDir empty;
  const auto none = core::ReadSettings(empty.path(), kVariant);
  EXPECT_FALSE(none.error);
  ExpectSettings(none.values, "", "192.168.2.205", "English", false, false);
}

TEST(Settings, UnreadableFileGivesTheReadersErrorAndDefaults) {
  TempDir dir;
  // A truncated file, non-XML text and an empty file are all errors naming the file. The values
  // stay all defaults even when part of the file, such as the project name in the first case,
  // could be read.
  for (const char* bytes : {"<Conf_Settings><lastproj><projectname>\\A</projectname>", "garbage", ""}) {
    dir.Write(kXml, bytes);
    const auto read = core::ReadSettings(dir.path(), kVariant);
    ASSERT_TRUE(read.error) << bytes;
    EXPECT_NE(read.error->find(kXml), std::string::npos) << *read.error;
    ExpectSettings(read.values, "", "192.168.2.205", "English", false, false);
  }
  // A folder in place of the file is an error too, not a crash.
  std::filesystem::remove(dir.path() / kXml);
  // A folder at the file's path must come back as an error from ReadSettings rather than as an
  // exception.
  std::filesystem::create_directory(dir.path() / kXml);
  EXPECT_TRUE(core::ReadSettings(dir.path(), kVariant).error);
}

TEST(Settings, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  core::WriteSettings(dir.path(), kVariant, Settings{"\\Old", "1.1.1.1", "English", false, false});
  // A failure at either the write step or the replace step is hit exactly once and throws. The old
  // contents still read back, and the folder holds only the settings file, so no temporary file is
  // left behind.
  for (const char* step : {"write", "replace"}) {
    test_support::ScopedFileFault fault(step, dir.path() / kXml, ENOSPC);
    EXPECT_THROW(core::WriteSettings(dir.path(), kVariant, Settings{}), platform::FileError) << step;
    EXPECT_EQ(fault.hits(), 1) << step;
    ExpectSettings(core::ReadSettings(dir.path(), kVariant).values, "\\Old", "1.1.1.1", "English", false, false);
    EXPECT_EQ(platform::ListFiles(dir.path()), std::vector<std::string>{kXml}) << step;
  }
}

}  // namespace
