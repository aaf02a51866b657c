/*
 * Tests StartUp and SaveSettingsFile. StartUp creates the program folders, reads the variant's
 * settings, loads the language and reopens the stored configuration by setting the global project
 * name, project folder and file paths. SaveSettingsFile writes those globals back and returns
 * error text only on failure. Both work through the shared program state, so the fixture resets it
 * before and after every test.
 */
#include "core/start_up.h"

#include <gtest/gtest.h>

#include "core/language.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

using test_support::TempDir;

class StartUpTest : public testing::Test {
 protected:
  void SetUp() override { core::ResetProgramState(); }
  void TearDown() override { core::ResetProgramState(); }
  TempDir app;
};

TEST_F(StartUpTest, FirstStartCreatesTheFoldersAndActivatesNothing) {
  // On a first start there is no settings file and so no error; the four folders are created and
  // no configuration is active. The project folder is the projects root, and the file paths point
  // into it.
  const auto result = core::StartUp(app.path(), 10);
  EXPECT_FALSE(result.settings_error);
  for (const char* folder : {"MASTER", "PROJECTS", "SETTING", "LANGUAGE"}) {
    EXPECT_TRUE(platform::IsFolder(app.path() / folder)) << folder;
  }
  EXPECT_EQ(core::g_project_name, "");
  EXPECT_EQ(core::g_project_dir, app.path() / "PROJECTS");
  EXPECT_EQ(core::g_pargen_file, app.path() / "PROJECTS" / "pargen.xml");
  EXPECT_EQ(core::g_product_code, "KS48102");
  EXPECT_EQ(core::g_lang_count, 970);
  const auto labels = core::CurrentConfigurationLabels();
  EXPECT_EQ(labels.line1, "None Configuration Opened ");
  EXPECT_EQ(labels.line2, "Use Step1 to open or create new configuration");
}

TEST_F(StartUpTest, StoredConfigurationIsReopenedWithItsBackslash) {
  std::filesystem::create_directories(app.path() / "PROJECTS" / "Demo");
  // A stored name without a separator, with a backslash, or with a slash is each normalised to
  // "\Demo" with its folder under PROJECTS, and the labels then name it.
  for (const char* stored : {"Demo", "\\Demo", "/Demo"}) {
    core::WriteSettings(app.path(), 10, core::Settings{stored, "10.0.0.1", "English", true, true});
    core::StartUp(app.path(), 10);
    EXPECT_EQ(core::g_project_name, "\\Demo") << stored;
    EXPECT_EQ(core::g_project_dir, app.path() / "PROJECTS" / "Demo") << stored;
    EXPECT_EQ(core::g_net_profi_file, app.path() / "PROJECTS" / "Demo" / "Net_Profi.xml") << stored;
    EXPECT_EQ(core::g_device_ip, "10.0.0.1");
    EXPECT_TRUE(core::g_enable_internet && core::g_enable_update);
    EXPECT_EQ(core::CurrentConfigurationLabels().line1, "Opened Configuration of the Converter : ");
    EXPECT_EQ(core::CurrentConfigurationLabels().line2, "\\Demo");
  }
}

TEST_F(StartUpTest, MissingOrUnsafeStoredConfigurationLeavesNoneActive) {
  std::filesystem::create_directories(app.path() / "elsewhere");
  // A reopen is refused when the folder is missing or the name leaves the projects root through
  // ".." or holds a slash. The "elsewhere" folder exists, so only the path rule refuses that case.
  for (const char* stored : {"\\Deleted", "\\..\\elsewhere", "\\..", "\\a/b"}) {
    core::WriteSettings(app.path(), 10, core::Settings{stored, "10.0.0.1", "English", false, false});
    core::StartUp(app.path(), 10);
    EXPECT_EQ(core::g_project_name, "") << stored;
    EXPECT_EQ(core::g_project_dir, app.path() / "PROJECTS") << stored;
  }
}

TEST_F(StartUpTest, BrokenSettingsAreReportedAndStartUpGoesOn) {
  // A truncated settings file is reported, and start-up goes on with defaults.
  app.Write("Tesslar_VEZODa2Roz.xml", "<Conf_Settings><lastproj>");
  const auto result = core::StartUp(app.path(), 10);
  ASSERT_TRUE(result.settings_error);
  EXPECT_EQ(core::g_language_name, "English");
  EXPECT_EQ(core::g_project_dir, app.path() / "PROJECTS");
  // Closing writes a good file over it.
  EXPECT_FALSE(core::SaveSettingsFile(10));
  EXPECT_FALSE(core::ReadSettings(app.path(), 10).error);
}

TEST_F(StartUpTest, SettingsRoundTripThroughTwoStarts) {
  std::filesystem::create_directories(app.path() / "PROJECTS" / "Line 2");
  app.Write("LANGUAGE/Italiano.lng", "STR8 = Nessuna configurazione\r\n");
  core::StartUp(app.path(), 10);
  // The name is set without a backslash; after saving and a second start it comes back with the
  // backslash, and the saved language's file is loaded from LANGUAGE.
  core::g_project_name = "Line 2";  // as New leaves it
  core::g_language_name = "Italiano";
  core::g_device_ip = "172.16.0.5";
  ASSERT_FALSE(core::SaveSettingsFile(10));

  core::ResetProgramState();
  core::StartUp(app.path(), 10);
  EXPECT_EQ(core::g_project_name, "\\Line 2");
  EXPECT_EQ(core::g_project_dir, app.path() / "PROJECTS" / "Line 2");
  EXPECT_EQ(core::g_device_ip, "172.16.0.5");
  EXPECT_EQ(core::LangText(8), "Nessuna configurazione");
}

TEST_F(StartUpTest, UnwritableSettingsFileIsReported) {
  core::StartUp(app.path(), 10);
  // A folder at the settings file's path blocks the write, and the error text names the file.
  std::filesystem::create_directories(app.path() / "Tesslar_VEZODa2Roz.xml" / "x");  // a folder is in the way
  const auto error = core::SaveSettingsFile(10);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("Tesslar_VEZODa2Roz.xml"), std::string::npos);
}

}  // namespace
