/*
 * Tests the PROFINET file-name dialog, the GSDML export flow that uses it, and the GSD save flow.
 * The fixture opens a variant 6 project, builds the name dialog, and records message boxes and
 * save-dialog requests instead of showing them. ExportGsdml checks the network, shows the name
 * dialog, asks where to save and writes the file. The tests answer each step: WhenNameDialogShows
 * queues the name dialog's answer on a timer before Export runs, and the file recorder returns the
 * queued path, or Cancel when none is queued.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../export/export_test_support.h"
#include "app/gateway_gsd_flow.h"
#include "app/gsdml_export_flow.h"
#include "app/profinet_file_name_dialog.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "export/gateway_gsd_writer.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/title_panel.h"
#include "support/program_state_test.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::BoxKind;
using platform::ui::RecordedBox;

// This is the name with an empty user part; kLine2Name has _Line2 between the fixed prefix and
// suffix, so a non-empty user part is joined with an underscore.
constexpr const char* kName = "GSDML-V2.25-Korvex-KD48114-20130109.xml";
constexpr const char* kLine2Name = "GSDML-V2.25-Korvex-KD48114_Line2-20130109.xml";

class ExportFixture : public test_support::ProjectTest {
 protected:
  void SetUp() override {
    OpenProject(6);
    dialog = std::make_unique<TFProfinetFileName>();
  }
  void TearDown() override {
    dialog.reset();
    ProjectTest::TearDown();
  }

  // Runs once the name dialog is up; a dialog that never shows leaves it unrun.
  void WhenNameDialogShows(std::function<void()> act) {
    // The timer fires at the first turn of an event loop, which is inside the dialog's modal loop
    // when Export shows it. shown records whether the dialog was really up, since a flow that
    // never shows it lets the timer fire later with the dialog hidden. Tying the timer to the
    // dialog drops it if the dialog is destroyed first.
    QTimer::singleShot(0, dialog.get(), [this, act = std::move(act)] {
      shown = dialog->isVisible();
      act();
    });
  }
  void TypeAndConfirm(const char* user_part) {
    WhenNameDialogShows([this, user_part] {
      dialog->E_XML_User->setText(QString::fromUtf8(user_part));
      dialog->P_Button->Btn_OK->click();
    });
  }
  void Export() { gateway::ExportGsdml(nullptr, dialog.get(), {2013, 1, 9}); }
  void UseThreeSlaves() const {
    // Replaces the project's network file with a three-slave fixture, the input behind the
    // three-slave golden file.
    platform::CopyFileSafe(export_test::kFixtures / "net_three_slaves.xml", core::g_net_profi_file);
  }

  platform::ui::MessageRecorder messages;
  platform::ui::FileDialogRecorder files;
  std::unique_ptr<TFProfinetFileName> dialog;
  bool shown = false;
};

using ProfinetFileNameDialog = ExportFixture;
using GsdmlExportFlow = ExportFixture;

TEST_F(ProfinetFileNameDialog, TextsAndRefusals) {
  EXPECT_EQ(dialog->windowTitle(), "PROFINET XML File Name");
  EXPECT_EQ(dialog->P_Title->L_SW_Code->text(), "KS48114");
  EXPECT_EQ(dialog->P_Title->L_SW_Desc->text(), "PROFINET XML FILE");
  EXPECT_EQ(dialog->Label1->text(), "Select the PROFINET XML File Name");
  EXPECT_EQ(dialog->Label4->text(), "User Part");
  EXPECT_EQ(dialog->width(), 532);
  EXPECT_EQ(dialog->height(), 193);

  // Prepare sets the fixed parts shown to the left and right of the user part.
  dialog->Prepare("GSDML-V2.25-Korvex-KD48114", "-20130109.xml");
  EXPECT_EQ(dialog->L_XML_Fix1->text(), "GSDML-V2.25-Korvex-KD48114");
  EXPECT_EQ(dialog->L_XML_Fix2->text(), "-20130109.xml");

  // Each refusal has its own text: one for a blank user part, one for a '-', and one for a
  // character not admitted in file names.
  const std::pair<const char*, std::string> refused[] = {
      {"  ", core::LangText(116)},
      {"a-b", core::LangText(117)},
      {"a/b", "Error! The characters / \\ : * ? \" < > | and control characters are not admitted"},
  };
  dialog->show();
  for (const auto& [user_part, text] : refused) {
    messages.Clear();
    dialog->E_XML_User->setText(QString::fromUtf8(user_part));
    dialog->P_Button->Btn_OK->click();
    ASSERT_EQ(messages.boxes().size(), 1u) << user_part;
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
    EXPECT_EQ(messages.boxes()[0].text, text);
    EXPECT_TRUE(dialog->isVisible()) << user_part;  // stays open
    // The refused text is kept so the user can correct it.
    EXPECT_EQ(dialog->E_XML_User->text(), QString::fromUtf8(user_part));
  }

  // Shown again, the user part starts empty.
  dialog->Prepare("a", "b");
  EXPECT_TRUE(dialog->E_XML_User->text().isEmpty());
}

TEST_F(GsdmlExportFlow, WritesTheBuiltNameInTheChosenFolder) {
  UseThreeSlaves();
  const fs::path other = project.path() / "other";
  fs::create_directory(other);
  // An existing file of the built name is overwritten, and the only box shown is the closing
  // information.
  platform::WriteFileAtomic(other / kLine2Name, "old");  // replaced without a question
  // The save dialog's answer supplies only its folder; the file is written under the built name,
  // not the typed one.
  files.QueueAnswer(other / "typed.xml");
  TypeAndConfirm("Line2");

  Export();

  EXPECT_TRUE(shown);
  ASSERT_EQ(files.requests().size(), 1u);
  // The save dialog is proposed at the built name in the project folder, with a filter naming
  // exactly that file.
  EXPECT_EQ(files.requests()[0].folder, project.path() / kLine2Name);
  EXPECT_EQ(files.requests()[0].filter, std::string("PROFINET XML (") + kLine2Name + ")");
  EXPECT_FALSE(fs::exists(other / "typed.xml"));
  const std::string text = test_support::ReadAll(other / kLine2Name);
  EXPECT_TRUE(export_test::SameBytes(export_test::Golden("gsdml_three_slaves.xml"), text));
  EXPECT_TRUE(export_test::XmllintAccepts(other / kLine2Name));
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kInformation);
  // The information text separates the file name and the folder with \n\r, in that order.
  EXPECT_EQ(messages.boxes()[0].text,
            std::string("The file \"") + kLine2Name + "\" is created in folder\n\r" + other.string());
}

TEST_F(GsdmlExportFlow, EmptyNetworkWithEmptyUserPart) {
  files.QueueAnswer(project.path() / kName);
  TypeAndConfirm("");
  Export();
  const fs::path written = project.path() / kName;
  // An empty network still gives a GSDML that matches its golden file byte for byte and passes
  // xmllint.
  EXPECT_TRUE(export_test::SameBytes(export_test::Golden("gsdml_empty_network.xml"), test_support::ReadAll(written)));
  EXPECT_TRUE(export_test::XmllintAccepts(written));
}

TEST_F(GsdmlExportFlow, CancelAtEitherDialogWritesNothing) {
  UseThreeSlaves();
  // Cancel in the name dialog stops the flow before the save dialog is asked.
  WhenNameDialogShows([this] { dialog->P_Button->Btn_Cancel->click(); });
  Export();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(files.requests().empty());

  TypeAndConfirm("");
  Export();  // the save dialog answers cancel
  EXPECT_EQ(files.requests().size(), 1u);
  EXPECT_TRUE(messages.boxes().empty());
  // Only the network file remains in the project folder, so neither cancel wrote anything.
  EXPECT_EQ(platform::ListFiles(project.path()), std::vector<std::string>{"Net_Profi.xml"});
}

TEST_F(GsdmlExportFlow, RefusedNetworkStopsBeforeTheNameDialog) {
  // Two devices at address 4: the network check refuses this before any dialog is shown.
  project.Write("Net_Profi.xml",
                "<N><Device><ID>4</ID><Name_GSD>a.gsd</Name_GSD><Model_N/><Vendor_N/><Index_N>1</Index_N>"
                "<Num_Inp>1</Num_Inp><Num_Out>1</Num_Out><Mod_Sel/></Device>"
                "<Device><ID>4</ID><Name_GSD>a.gsd</Name_GSD><Model_N/><Vendor_N/><Index_N>1</Index_N>"
                "<Num_Inp>2</Num_Inp><Num_Out>2</Num_Out><Mod_Sel/></Device></N>");
  WhenNameDialogShows([this] { dialog->reject(); });
  Export();
  QCoreApplication::processEvents();  // the timer runs now, with the dialog hidden
  // The name dialog was never displayed.
  EXPECT_FALSE(shown);
  EXPECT_TRUE(files.requests().empty());
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_EQ(messages.boxes()[0].text, "Error! PROFIBUS address 4 is used by more than one slave");
}

TEST_F(GsdmlExportFlow, FailedSaveIsReportedWithoutInformation) {
  UseThreeSlaves();
  // A folder that does not exist makes the write fail; the error names the path, no information
  // box follows, and the folder is not created.
  files.QueueAnswer(project.path() / "missing" / "x.xml");
  TypeAndConfirm("");
  Export();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("missing"), std::string::npos) << messages.boxes()[0].text;
  EXPECT_FALSE(fs::exists(project.path() / "missing"));
}

using CreaGds = ExportFixture;

TEST_F(CreaGds, WritesTheChosenFile) {
  // 100 input bytes and 10 output bytes, the sizes the golden file was made from.
  project.Write("pargen.xml", "<PARAM_GEN><Profi_NB_IN>100</Profi_NB_IN><Profi_NB_OUT>10</Profi_NB_OUT></PARAM_GEN>");
  const fs::path target = project.path() / "gateway.gsd";
  // An existing target is overwritten without a question.
  platform::WriteFileAtomic(target, "old");
  files.QueueAnswer(target);
  gateway::Crea_Gds(nullptr);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].folder, project.path());
  EXPECT_EQ(files.requests()[0].filter, "Generic Station Description (*.gsd)");
  EXPECT_EQ(files.requests()[0].default_suffix, "");  // the chosen name is taken as it stands
  EXPECT_TRUE(export_test::SameBytes(export_test::Golden("gateway_gsd_100_10.gsd"), test_support::ReadAll(target)));
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(CreaGds, TellsWhyNothingIsWritten) {
  const fs::path target = project.path() / "gateway.gsd";
  // A pargen.xml without either size gives the information box and no file; a size of 300, above
  // 244, gives an error naming the file, the tag and the range.
  const std::pair<std::string, RecordedBox> cases[] = {
      {"<PARAM_GEN><Pro_ID>5</Pro_ID></PARAM_GEN>", {BoxKind::kInformation, gateway::NothingToWriteMessage()}},
      {"<PARAM_GEN><Profi_NB_IN>300</Profi_NB_IN></PARAM_GEN>",
       {BoxKind::kError, "\"pargen.xml\", \"Profi_NB_IN\": 300 is outside 0..244"}},
  };
  for (const auto& [pargen, box] : cases) {
    messages.Clear();
    project.Write("pargen.xml", pargen);
    files.QueueAnswer(target);
    gateway::Crea_Gds(nullptr);
    ASSERT_EQ(messages.boxes().size(), 1u) << pargen;
    EXPECT_EQ(messages.boxes()[0].kind, box.kind);
    EXPECT_EQ(messages.boxes()[0].text, box.text);
    EXPECT_FALSE(fs::exists(target));
  }
  // No answer is queued, so the save dialog cancels and the target stays absent.
  gateway::Crea_Gds(nullptr);  // cancelled
  EXPECT_FALSE(fs::exists(target));
}

// The save dialog itself: a name typed without an extension is the file written.
TEST(CreaGdsChooser, TypedNameIsTakenAsItStands) {
  // This test has no fixture, so it resets the globals itself at the start and at the end.
  core::ResetProgramState();
  test_support::TempDir project;
  core::g_project_name = "\\Demo";
  core::g_project_dir = project.path();
  core::set_files(core::g_product_variant);
  project.Write("pargen.xml", "<PARAM_GEN><Profi_NB_IN>100</Profi_NB_IN><Profi_NB_OUT>10</Profi_NB_OUT></PARAM_GEN>");
  platform::ui::MessageRecorder messages;
  const fs::path typed = project.path() / "gateway_v2";
  // No file-dialog recorder exists here, so Crea_Gds shows the real chooser; the timer finds it as
  // the active modal widget and selects the typed path.
  QTimer::singleShot(0, [&typed] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    chooser->selectFile(QString::fromStdString(typed.string()));
    static_cast<QDialog*>(chooser)->accept();  // as its Save button does
  });
  gateway::Crea_Gds(nullptr);
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_TRUE(export_test::SameBytes(export_test::Golden("gateway_gsd_100_10.gsd"), test_support::ReadAll(typed)));
  EXPECT_FALSE(fs::exists(project.path() / "gateway_v2.gsd"));
  core::ResetProgramState();
}

}  // namespace
