/*
 * Checks the EDS save flow. A save dialog opens in the project folder with the EDS filter, and the
 * writer's text is built from the project's PDO data and the build's identity. Cancel writes
 * nothing, and a malformed pdo.xml gives an error box and keeps the old file.
 */
#include "app/eds_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "core/program_state.h"
#include "export/eds_writer.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class CreaEds : public testing::Test {
 protected:
  void SetUp() override { core::g_project_dir = project.path(); }
  // Resetting the globals keeps the project folder set in SetUp from reaching later tests.
  void TearDown() override { core::ResetProgramState(); }

  test_support::TempDir project;
  platform::ui::FileDialogRecorder dialogs;
  platform::ui::MessageRecorder messages;
};

TEST_F(CreaEds, SaveDialogThenTheWriterWithTheBuildsIdentity) {
  const fs::path target = project.path() / "gateway.eds";
  dialogs.QueueAnswer(target);
  gateway::Crea_EDS(nullptr);
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].folder, project.path());
  EXPECT_EQ(dialogs.requests()[0].filter, "Electronic Data Sheet (*.eds)");
  EXPECT_EQ(dialogs.requests()[0].default_suffix, "");
  EXPECT_TRUE(messages.boxes().empty());
  // With no pdo.xml in the project, the expected text comes from an empty first argument.
  EXPECT_EQ(test_support::ReadAll(target), gateway::EdsText({}, gateway::BuildEdsIdentity()));

  // Cancel writes nothing.
  fs::remove(target);
  // No answer is queued, so the recorder answers Cancel.
  gateway::Crea_EDS(nullptr);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(CreaEds, BadPdoXmlShowsTheErrorAndWritesNothing) {
  // Only the OUT section is present, so reading stops at the missing IN section.
  project.Write("pdo.xml", "<P><Profi_OUT_to_TPDO/></P>");
  const fs::path target = project.Write("gateway.eds", "old");
  dialogs.QueueAnswer(target);
  gateway::Crea_EDS(nullptr);
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, platform::ui::BoxKind::kError);
  EXPECT_EQ(messages.boxes()[0].text, "\"pdo.xml\", \"Profi_IN_to_TPDO\": is missing");
  EXPECT_EQ(test_support::ReadAll(target), "old");
}

}  // namespace
