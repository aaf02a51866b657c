/*
 * Tests TFpargen, the communication-parameters dialog that loads the project's pargen file into
 * controls for one product variant and writes them back on OK. The fixture sets the global variant
 * and product code before creating a dialog, as at program start. Opening is show() followed by
 * one pass of events, so the show handler loads the file. Written files are compared with Golden
 * and Edited texts from the pargen test forms. Failures are seen through the recorded message
 * boxes and the file left on disk.
 */
#include "gateway/comm_params_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "../gateway/pargen_test_forms.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/ui/message_box.h"
#include "platform/ui/title_panel.h"
#include "support/program_state_test.h"
#include "support/show_count.h"
#include "support/temp_dir.h"

namespace {

using pargen_test::Golden;
using platform::ui::BoxKind;

class PargenDialog : public test_support::ProjectTest {
 protected:
  // The project opens for the current variant; each test picks its own through Make.
  void SetUp() override { OpenProject(core::g_product_variant); }
  void TearDown() override {
    dialog.reset();
    ProjectTest::TearDown();
  }

  // The dialog of a build of that variant, created as at program start.
  TFpargen& Make(int variant) {
    // The old dialog goes before the globals change, so the new one is built with the new variant
    // and code.
    dialog.reset();
    core::g_product_variant = variant;
    core::g_product_code = core::Variant(variant).product_code;
    dialog = std::make_unique<TFpargen>();
    return *dialog;
  }
  // Made and shown: its show handler has run.
  TFpargen& Open(int variant) {
    Make(variant);
    Reopen();
    return *dialog;
  }
  // show() on a dialog already made runs its show handler again and reloads the file. That is how
  // the tests see what a second opening reads.
  void Reopen() {
    dialog->show();
    QCoreApplication::processEvents();
  }
  std::string File() const { return test_support::ReadAll(core::g_pargen_file); }
  bool HasFile() const { return std::filesystem::exists(core::g_pargen_file); }
  template <typename T>
  T* Control(const char* name) const {
    T* control = dialog->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  platform::ui::MessageRecorder messages;
  std::unique_ptr<TFpargen> dialog;
};

TEST_F(PargenDialog, OkWritesWhatTheControlsShow) {
  // For variants 0 to 10, the file is removed first, so OK writes the defaults and the result must
  // equal that variant's Golden text.
  for (int v = 0; v <= 10; ++v) {
    std::filesystem::remove(core::g_pargen_file);
    Open(v);
    EXPECT_EQ(dialog->windowTitle(), "SET COMMUNICATION");
    EXPECT_EQ(dialog->title_panel->L_SW_Code->text().toStdString(), core::Variant(v).product_code);
    dialog->bitbtn1_Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << v;
    EXPECT_EQ(File(), Golden(v)) << v;

    // A file of edited values comes back through the controls unchanged.
    const std::string edited = gateway::PargenXml(pargen_test::Edited(v), v);
    project.Write("pargen.xml", edited);
    Reopen();
    // The Edited values carry a pro_id of 020 in every variant.
    EXPECT_EQ(dialog->ReadForm().pro_id, "020") << v;
    dialog->buttons->Btn_OK->click();
    // Once the checks pass, the click hides the dialog.
    EXPECT_FALSE(dialog->isVisible()) << v;
    EXPECT_EQ(File(), edited) << v;
  }
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(PargenDialog, ExecReturnsOkAfterTheChecksPass) {
  Make(10);
  // The click runs only after exec() has shown and loaded the dialog.
  QTimer::singleShot(0, dialog.get(), [this] { dialog->buttons->Btn_OK->click(); });
  EXPECT_EQ(dialog->exec(), QDialog::Accepted);
  EXPECT_EQ(File(), Golden(10));
}

TEST_F(PargenDialog, FailingCheckShowsItsTextAndStaysOpen) {
  Open(1);
  // Port 10000 fails a check for variant 1. The error is language text 83, the field keeps the
  // value, and no file is written.
  dialog->ModTCPSlave.Port->setText("10000");
  dialog->bitbtn1_Click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_EQ(messages.boxes()[0].text, core::LangText(83));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->ModTCPSlave.Port->text(), "10000");
  EXPECT_FALSE(HasFile());
}

TEST_F(PargenDialog, CancelWritesNothingAndTheNextOpeningReloads) {
  const std::string stored = gateway::PargenXml(pargen_test::Edited(10), 10);
  project.Write("pargen.xml", stored);
  Open(10);
  // An unsaved edit: Cancel must drop it, and the next show reloads 020 from the file.
  dialog->E_Pro_ID->setText("99");
  dialog->buttons->Btn_Cancel->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(File(), stored);
  Reopen();
  EXPECT_EQ(dialog->E_Pro_ID->text(), "020");
}

TEST_F(PargenDialog, FileThatDoesNotLoadIsReportedAndNeverWrittenOver) {
  for (const char* fixture : {"truncated.xml", "mismatched_tag.xml"}) {
    messages.Clear();
    const std::string bytes = test_support::ReadAll(pargen_test::kFixtures / fixture);
    project.Write("pargen.xml", bytes);
    Make(10);
    // Counts show events, so 0 proves the dialog never appeared.
    const test_support::ShowCount shown(dialog.get());
    QTimer::singleShot(2000, dialog.get(), [this] { dialog->buttons->Btn_OK->click(); });  // a stuck dialog
    EXPECT_EQ(dialog->exec(), QDialog::Rejected) << fixture;
    EXPECT_EQ(shown.shows(), 0) << fixture;  // the error comes instead of the dialog
    ASSERT_EQ(messages.boxes().size(), 1u) << fixture;
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
    // The error names the file and gives a byte position within it.
    EXPECT_TRUE(messages.boxes()[0].text.starts_with("\"pargen.xml\", byte ")) << messages.boxes()[0].text;
    EXPECT_EQ(File(), bytes) << fixture;

    // OK reached anyway writes nothing either.
    dialog->bitbtn1_Click();
    EXPECT_EQ(File(), bytes) << fixture;
  }
}

TEST_F(PargenDialog, FailedSaveIsReportedAndTheDialogStaysOpen) {
  // The folder does not exist, so the save fails and its error mentions the path.
  core::g_pargen_file = project.path() / "gone" / "pargen.xml";
  Open(10);
  dialog->bitbtn1_Click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("gone"), std::string::npos);
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PargenDialog, FixedPortsAndLowerCaseNames) {
  project.Write("pargen.xml",
                "<Par_Gen><Eth_PORT>1234</Eth_PORT><Profinet_Name_Of_Station>PLC-One</Profinet_Name_Of_Station>"
                "</Par_Gen>");
  Open(6);
  // Variant 6 shows its own port instead of the file's 1234, disabled. The station name is
  // lowered, and the save writes both values that way.
  EXPECT_EQ(dialog->PROFINET.Port->text(), "34964");
  EXPECT_FALSE(dialog->PROFINET.Port->isEnabled());
  EXPECT_EQ(dialog->E_PROFINET_Name_Station->text(), "plc-one");
  dialog->bitbtn1_Click();
  EXPECT_NE(File().find("<Eth_PORT>34964</Eth_PORT><Profinet_Name_Of_Station>plc-one<"), std::string::npos);

  // Variant 4 fixes its port the same way.
  Open(4);
  EXPECT_EQ(dialog->EthNetIP.Port->text(), "44818");
  EXPECT_FALSE(dialog->EthNetIP.Port->isEnabled());
}

void TypeKey(QWidget* widget, const QString& text) {
  // Only "." is sent as Key_Period. Any other text goes as Key_1 carrying that text.
  QKeyEvent press(QEvent::KeyPress, text == "." ? Qt::Key_Period : Qt::Key_1, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &press);
}

TEST_F(PargenDialog, DotMovesAlongTheOctetChain) {
  struct Step {
    int variant;
    const char* from;
    const char* to;  // the focus after '.'
  };
  // A '.' leaves the box's text as it was and moves the focus to the next box of its chain. The
  // last box of a chain keeps the focus.
  for (const Step& step :
       {Step{2, "E_Eth_IP1", "E_Eth_IP2"}, Step{2, "E_Eth_SM4", "E_Eth_GAT1"}, Step{2, "E_Eth_GAT4", "E_Eth_Comp_IP1"},
        Step{2, "E_Eth_Comp_IP4", "E_Eth_Comp_IP4"}, Step{1, "E_ModTCPSlave_GAT4", "E_ModTCPSlave_GAT4"},
        Step{5, "E_Prog_IP4", "E_Prog_SM1"}, Step{5, "E_Prog_SM4", "E_Prog_SM4"}, Step{9, "E_GAT3", "E_GAT4"}}) {
    Open(step.variant);
    auto* from = Control<QLineEdit>(step.from);
    from->setFocus();
    const QString before = from->text();
    TypeKey(from, ".");
    EXPECT_EQ(from->text(), before) << step.from;
    EXPECT_EQ(dialog->focusWidget(), Control<QLineEdit>(step.to)) << step.from;
  }
  // Other keys reach the box.
  Open(1);
  dialog->ModTCPSlave.IP[0]->clear();
  dialog->ModTCPSlave.IP[0]->setFocus();
  TypeKey(dialog->ModTCPSlave.IP[0], "1");
  EXPECT_EQ(dialog->ModTCPSlave.IP[0]->text(), "1");
}

TEST_F(PargenDialog, Variant9TypeRelaysTheBoxes) {
  project.Write("pargen.xml", "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>");
  Open(9);
  const auto layout_holds = [this] {
    // OK 13 below the last box, the client 54 below it.
    const int bottom = dialog->GB_BACnet_M->y() + dialog->GB_BACnet_M->height();
    EXPECT_EQ(dialog->buttons->y() + dialog->buttons->Btn_OK->y(), bottom + 13);
    EXPECT_EQ(dialog->height(), bottom + 54);
  };
  // isVisibleTo tells whether the widget would show along with the dialog, whatever the dialog's
  // own state on screen.
  const auto shown = [this](QWidget* widget) { return widget->isVisibleTo(dialog.get()); };

  // MS/TP from the file: the serial box with its MS/TP rows above the update address.
  EXPECT_EQ(dialog->CB_BACnet_Type->currentIndex(), 1);
  EXPECT_TRUE(shown(dialog->GB_BACnet_Serial));
  EXPECT_TRUE(shown(dialog->E_BACnet_Ser_MaxInfoFrames));
  EXPECT_FALSE(shown(dialog->BACnet_M.Port));
  EXPECT_EQ(dialog->GB_BACnet_M->title(), " Ethernet Update ");
  EXPECT_EQ(dialog->GB_BACnet_M->height(), 190);
  EXPECT_GT(dialog->GB_BACnet_M->y(), dialog->GB_BACnet_Serial->y());
  layout_holds();
  const int mstp_height = dialog->height();

  // Index 2 keeps the serial box but hides its ID row, so the dialog becomes shorter than with
  // MS/TP.
  dialog->CB_BACnet_Type->setCurrentIndex(2);
  EXPECT_TRUE(shown(dialog->GB_BACnet_Serial));
  EXPECT_FALSE(shown(dialog->E_BACnet_Ser_ID));
  EXPECT_EQ(dialog->GB_BACnet_M->height(), 190);
  EXPECT_LT(dialog->height(), mstp_height);
  layout_holds();

  // Index 0 hides the serial box and makes the BACnet box 312 high, to hold the port and device
  // rows.
  dialog->CB_BACnet_Type->setCurrentIndex(0);
  EXPECT_FALSE(shown(dialog->GB_BACnet_Serial));
  EXPECT_TRUE(shown(dialog->BACnet_M.Port));
  EXPECT_TRUE(shown(dialog->E_BACnet_Dev_Ide));
  EXPECT_EQ(dialog->GB_BACnet_M->title(), " BACnet ");
  EXPECT_EQ(dialog->GB_BACnet_M->height(), 312);
  layout_holds();

  // The device name comes from the box of the chosen type.
  dialog->Edit1->setText("IP-Name");
  dialog->bitbtn1_Click();
  EXPECT_NE(File().find("<BACnet_Device_Name>ip-name</BACnet_Device_Name>"), std::string::npos);
}

TEST_F(PargenDialog, SetLangRelabelsAndKeepsTheParityChoice) {
  project.Write("pargen.xml", "<Par_Gen><Modbus_Parity>2</Modbus_Parity></Par_Gen>");
  Open(0);
  // Entries 35, 40 and 45 of the language table replace the title, the Modbus group title and the
  // third parity item. Set_Lang applies them and keeps parity index 2 loaded from the file.
  core::g_lang_texts[35] = "PARAMETRI";
  core::g_lang_texts[40] = " Modbus IT ";
  core::g_lang_texts[45] = "Dispari";
  dialog->Set_Lang();
  EXPECT_EQ(dialog->windowTitle(), "PARAMETRI");
  EXPECT_EQ(dialog->GB_Modbus_Slave->title(), " Modbus IT ");
  EXPECT_EQ(dialog->CB_Mod_Par->currentIndex(), 2);
  EXPECT_EQ(dialog->CB_Mod_Par->currentText(), "Dispari");
  // The OK button's label does not change with the language table.
  EXPECT_EQ(dialog->buttons->Btn_OK->text(), "OK");
}

}  // namespace
