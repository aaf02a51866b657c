/*
 * Tests the three CANopen access dialogs (PDO, SDO client and SDO server) through their common
 * TFCanopenAccess base, in a temporary project opened for variant 8. A test writes a file into the
 * project and opens a dialog with Edit, which is given the fixture's two slaves. Actions queued on
 * a zero-delay timer then run inside the dialog's modal loop. The test checks the grids, the boxes
 * caught by the MessageRecorder, and the bytes left on disk. The slaves' input and output byte
 * counts are what OK checks each row against.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "gateway/canopen_file.h"
#include "gateway/pdo_access_dialog.h"
#include "gateway/sdo_client_access_dialog.h"
#include "gateway/sdo_server_access_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/network_editor.h"
#include "support/program_state_test.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace p = gateway::pdo_col;
namespace c = gateway::sdo_client_col;
namespace s = gateway::sdo_server_col;
using platform::ui::Answer;
using platform::ui::BoxKind;
using platform::ui::ColumnEditor;
using platform::ui::StringGrid;

// Fixtures sit in a canopen subfolder of the directory that the build passes in as
// TESSLAR_FIXTURES.
const fs::path kFixtures = fs::path(TESSLAR_FIXTURES) / "canopen";

// Sets only the ID and the byte counts, the fields the OK checks read. Slave(7, 0, 2) has no input
// byte that a row could address.
profibus::Device Slave(int32_t id, int32_t inputs, int32_t outputs) {
  profibus::Device device;
  device.ID = id;
  device.Num_Inp = inputs;
  device.Num_Out = outputs;
  return device;
}

// The project opens for variant 8 before the dialogs are made, so every title panel shows that
// variant's product code. TearDown destroys the dialogs before the base class tears the project
// down.
class CanopenDialogs : public test_support::ProjectTest {
 protected:
  void SetUp() override {
    OpenProject(8);
    pdo = std::make_unique<TFSet_PDO_Access>();
    client = std::make_unique<TFSet_SDO_Client_Access>();
    server = std::make_unique<TFSet_SDO_Server_Access>();
  }
  void TearDown() override {
    pdo.reset();
    client.reset();
    server.reset();
    ProjectTest::TearDown();
  }

  // Shown as the network editor shows them, over its slaves; `act` runs
  // inside the modal loop and must close the dialog.
  int Edit(TFCanopenAccess* dialog, const std::function<void()>& act) {
    // With the dialog as the timer's context, act runs only after the event loop started by Edit
    // has begun. It is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, act);
    // Returns the dialog's result code. Once Edit returns, the dialog's Devices is back to
    // nullptr, as the round-trip test checks.
    return dialog->Edit(slaves);
  }
  // Keeps the recorded order, so a test can compare the exact sequence of, for example, only the
  // warnings.
  std::vector<std::string> Boxes(BoxKind kind) const {
    std::vector<std::string> texts;
    for (const auto& box : messages.boxes()) {
      if (box.kind == kind) texts.push_back(box.text);
    }
    return texts;
  }

  // Records each box instead of showing it. Confirmation boxes take their answers from
  // QueueAnswer, in the order queued.
  platform::ui::MessageRecorder messages;
  // Slave 3 has 4 input and 10 output bytes; slave 7 has 0 and 2. The OK test leans on that
  // difference.
  std::vector<profibus::Device> slaves = {Slave(3, 4, 10), Slave(7, 0, 2)};
  std::unique_ptr<TFSet_PDO_Access> pdo;
  std::unique_ptr<TFSet_SDO_Client_Access> client;
  std::unique_ptr<TFSet_SDO_Server_Access> server;
};

// The row counts include header row 0. So the PDO grids hold data rows 1 to 30, the client grids 1
// to 256 and the server grids 1 to 500.
TEST_F(CanopenDialogs, CreationSetsTextsAndGrids) {
  struct Expected {
    TFCanopenAccess* dialog;
    const char* caption;
    const char* page_b;
    int rows;
    int cols_a;
    int cols_b;
    const char* header_a1;
    const char* last_header_b;
    const char* delete_button;
  };
  for (const Expected& e : {
           Expected{pdo.get(), "Set PDO Access", "Transmit PDO", 31, 14, 15, "COB-ID", "Mnemonic", "Delete Row"},
           Expected{client.get(), "Set SDO Client Access", "SDO Write", 257, 12, 13, "ID Device", "Mnemonic",
                    "Delete Row"},
           Expected{server.get(), "Set SDO Server Access", "SDO in Write", 501, 10, 10, "Index", "Mnemonic",
                    "Delete Row"},
       }) {
    EXPECT_EQ(e.dialog->windowTitle().toStdString(), e.caption);
    EXPECT_EQ(e.dialog->P_Title->L_SW_Desc->text().toStdString(), e.caption);
    // This is the code of variant 8, opened in SetUp, not of whatever variant the build defaults
    // to.
    EXPECT_EQ(e.dialog->P_Title->L_SW_Code->text().toStdString(), core::Variant(8).product_code);
    EXPECT_EQ(e.dialog->PageControl1->tabText(1).toStdString(), e.page_b);
    EXPECT_EQ(e.dialog->sga->RowCount(), e.rows);
    EXPECT_EQ(e.dialog->sgb->RowCount(), e.rows);
    EXPECT_EQ(e.dialog->sga->ColCount(), e.cols_a);
    EXPECT_EQ(e.dialog->sgb->ColCount(), e.cols_b);
    EXPECT_EQ(e.dialog->sga->Cells(0, 0), "N\xc2\xb0");
    EXPECT_EQ(e.dialog->sga->Cells(1, 0), e.header_a1);
    EXPECT_EQ(e.dialog->sgb->Cells(e.cols_b - 1, 0), e.last_header_b);
    EXPECT_EQ(e.dialog->Btn_DelRow->text().toStdString(), e.delete_button);
    // On every grid, column 0 holds the row numbers and takes no edits.
    EXPECT_EQ(e.dialog->sga->ColumnEditorOf(0), ColumnEditor::kReadOnly);
  }
  EXPECT_EQ(pdo->sgb->Cells(p::kTime, 0), "Send Time");
  EXPECT_EQ(pdo->sgb->ColumnEditorOf(p::kOnChange), ColumnEditor::kCheckBox);
  EXPECT_EQ(pdo->sga->ColumnEditorOf(p::kReceiveMnemonic), ColumnEditor::kText);
  EXPECT_EQ(client->sgb->Cells(c::kOnChange, 0), "On Change");
  EXPECT_EQ(client->sgb->ColumnEditorOf(c::kOnChange), ColumnEditor::kCheckBox);
  EXPECT_EQ(client->sga->ColumnEditorOf(c::kReadProfibusId), ColumnEditor::kText);
  EXPECT_EQ(server->PageControl1->tabText(0).toStdString(), "SDO in Read");
  EXPECT_EQ(server->width(), 749);
  // The tab pages are also reachable through named members. The PDO dialog's page 1 is its
  // transmit page, and the client's page 0 is its read page.
  EXPECT_EQ(pdo->TS_Transmit_PDO, pdo->PageControl1->widget(1));
  EXPECT_EQ(client->TS_SDO_Read, client->PageControl1->widget(0));
}

// Each file opens into its grids and goes back unchanged, byte for byte.
TEST_F(CanopenDialogs, FilesRoundTripThroughTheDialogs) {
  struct Trip {
    TFCanopenAccess* dialog;
    const char* fixture;
  };
  for (const Trip& t : {Trip{pdo.get(), "pdo_access.xml"}, Trip{client.get(), "sdo_client_access.xml"},
                        Trip{server.get(), "sdo_server_access.xml"}}) {
    const std::string bytes = test_support::ReadAll(kFixtures / t.fixture);
    // The file is written under the name taken from the dialog's own FilePath, so each fixture
    // lands where that dialog loads and saves.
    project.Write(t.dialog->FilePath().filename().string(), bytes);
    const int result = Edit(t.dialog, [&t] {
      EXPECT_TRUE(t.dialog->isVisible());
      // OK with nothing edited must save exactly the bytes that were loaded.
      t.dialog->P_Button->Btn_OK->click();
    });
    EXPECT_EQ(result, QDialog::Accepted) << t.fixture;
    // After closing, the dialog keeps no pointer to the slave list it was given.
    EXPECT_EQ(t.dialog->Devices, nullptr);
    EXPECT_EQ(test_support::ReadAll(t.dialog->FilePath()), bytes) << t.fixture;
  }
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(CanopenDialogs, OpeningResetsAndLoadsTheFile) {
  project.Write("PDO_Access.xml", test_support::ReadAll(kFixtures / "pdo_access.xml"));
  // A stale cell and the transmit page left current: the next opening must clear the grids and go
  // back to the receive page.
  pdo->sga->SetCells(p::kReceiveMnemonic, 5, "left from last time");
  pdo->PageControl1->setCurrentWidget(pdo->TS_Transmit_PDO);
  Edit(pdo.get(), [this] {
    EXPECT_EQ(pdo->PageControl1->currentWidget(), pdo->TS_Receive_PDO);
    // Cell texts are compared exactly, including the leading space.
    EXPECT_EQ(pdo->sga->Cells(p::kCobId, 1), " 0x181");
    EXPECT_EQ(pdo->sga->Cells(p::kAddress1 + 2, 2), "x");
    EXPECT_EQ(pdo->sgb->Cells(p::kOnChange, 1), "Y");
    EXPECT_EQ(pdo->sga->Cells(p::kReceiveMnemonic, 5), "");
    // Column 0 numbers the rows, so the last of the 30 data rows reads 30.
    EXPECT_EQ(pdo->sga->Cells(0, 30), "30");
    pdo->P_Button->Btn_Cancel->click();
  });
  // Cancel writes nothing; without a file both tables open empty.
  EXPECT_EQ(test_support::ReadAll(core::g_pdo_access_file), test_support::ReadAll(kFixtures / "pdo_access.xml"));
  // With the file gone, the next opening has nothing to load.
  fs::remove(core::g_pdo_access_file);
  Edit(pdo.get(), [this] {
    EXPECT_EQ(pdo->sga->TableEnd(1), 1);
    EXPECT_EQ(pdo->sgb->TableEnd(1), 1);
    pdo->P_Button->Btn_Cancel->click();
  });
  // Cancel on a project without the file does not create one.
  EXPECT_FALSE(fs::exists(core::g_pdo_access_file));
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(CanopenDialogs, UnreadableFileKeepsTheDialogClosed) {
  const std::string broken = test_support::ReadAll(kFixtures / "broken.xml");
  project.Write("PDO_Access.xml", broken);
  bool shown = false;
  // When loading fails, the dialog reports it and Edit returns Rejected without the dialog ever
  // becoming visible. The queued action therefore finds it hidden.
  EXPECT_EQ(Edit(pdo.get(),
                 [this, &shown] {
                   shown = pdo->isVisible();
                   pdo->reject();
                 }),
            QDialog::Rejected);
  // Lets pending events run before checking what the action saw.
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
  const auto errors = Boxes(BoxKind::kError);
  ASSERT_EQ(errors.size(), 1u);
  // The single error box names the file that failed to load.
  EXPECT_NE(errors[0].find("PDO_Access.xml"), std::string::npos) << errors[0];
  EXPECT_EQ(test_support::ReadAll(core::g_pdo_access_file), broken);

  // Shown without exec() as well: it closes itself, and OK writes nothing.
  messages.Clear();
  // The same load runs on a plain show(). After two rounds of pending events, the dialog has
  // closed itself again.
  pdo->show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(pdo->isVisible());
  // Calling the OK handler directly after a failed load must leave the broken file as it was.
  pdo->Btn_OKClick();
  EXPECT_EQ(test_support::ReadAll(core::g_pdo_access_file), broken);
}

TEST_F(CanopenDialogs, HandMadeFileWarnsThenOkSavesWhatIsShown) {
  project.Write("SDO_Server_Access.xml",
                "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"0\" NByte=\"1\" "
                "PROFIBUS_ID=\"3\" Address_B1=\"0\"/></SDO_Read></PROFIBUS_Master_to_SDO_Server_CANopen>");
  // OK is accepted even though loading raised warnings.
  const int result = Edit(server.get(), [this] { server->P_Button->Btn_OK->click(); });
  EXPECT_EQ(result, QDialog::Accepted);
  // A single warning box lists both gaps. The row is reported by its first missing attribute,
  // Address_B2, although B3, B4 and Mnemonic are absent too. The missing SDO_Write table gets its
  // own line.
  EXPECT_EQ(Boxes(BoxKind::kWarning),
            (std::vector<std::string>{"\"SDO_Server_Access.xml\", \"SDO_Read\", row 1, \"Address_B2\": is "
                                      "missing: such cells open empty.\n\"SDO_Server_Access.xml\", \"SDO_Write\": "
                                      "is missing: its table opens empty."}));
  // The save writes every column of the row, empty where the file had none, plus an empty
  // SDO_Write element.
  EXPECT_EQ(test_support::ReadAll(core::g_sdo_server_access_file),
            "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"0\" NByte=\"1\" "
            "PROFIBUS_ID=\"3\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>"
            "</SDO_Read><SDO_Write/></PROFIBUS_Master_to_SDO_Server_CANopen>");
}

TEST_F(CanopenDialogs, OkChecksAgainstTheEditorsSlaves) {
  // Clears transmit row 1 and fills it for slave 7. Because that slave has 0 input bytes,
  // Address_B1 = 0 falls outside the allowed range.
  const auto fill = [this] {
    for (int col = 1; col < p::kTransmitCols; ++col) pdo->sgb->SetCells(col, 1, "");
    pdo->sgb->SetCells(p::kCobId, 1, "0x201");
    pdo->sgb->SetCells(p::kDimension, 1, "1");
    pdo->sgb->SetCells(p::kProfibusId, 1, "7");  // no input bytes
    pdo->sgb->SetCells(p::kAddress1, 1, "0");
    pdo->sgb->SetCells(p::kTime, 1, "10");
  };
  Edit(pdo.get(), [this, &fill] {
    fill();
    pdo->Btn_OKClick();
    // The upper bound is the slave's input count minus one: 0 - 1 gives -1.
    EXPECT_EQ(Boxes(BoxKind::kError),
              (std::vector<std::string>{"Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and -1"}));
    // The error is in the transmit grid; the receive page stays shown.
    EXPECT_EQ(pdo->PageControl1->currentWidget(), pdo->TS_Receive_PDO);
    EXPECT_TRUE(pdo->isVisible());
    EXPECT_EQ(pdo->sgb->Cells(p::kProfibusId, 1), "7");
    messages.Clear();
    // Slave 3 has 4 input bytes, so byte 0 passes. The fill left On_Change empty, so the toggle
    // makes it Y.
    pdo->sgb->SetCells(p::kProfibusId, 1, "3");
    pdo->sgb->ToggleCheck(p::kOnChange, 1);
    pdo->P_Button->Btn_OK->click();
  });
  // The result is still readable after Edit has returned.
  EXPECT_EQ(pdo->result(), QDialog::Accepted);
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(test_support::ReadAll(core::g_pdo_access_file),
            "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO/><Transmit_PDO><row COB-ID=\"0x201\" Dimension=\"1\" "
            "PROFIBUS_ID=\"3\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" "
            "Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" Send_Time=\"10\" On_Change=\"Y\" Mnemonic=\"\"/>"
            "</Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>");
}

TEST_F(CanopenDialogs, DeleteRowActsOnThePageShown) {
  Edit(client.get(), [this] {
    StringGrid* write = client->sgb;
    // Row 256 is the last data row of the 257-row client grids.
    write->SetCells(c::kWriteMnemonic, 1, "first");
    write->SetCells(c::kWriteMnemonic, 2, "second");
    write->SetCells(c::kWriteMnemonic, 256, "last");
    client->sga->SetCells(c::kReadMnemonic, 1, "read");
    client->PageControl1->setCurrentWidget(client->TS_SDO_Write);
    // Delete acts on the selected row of the page shown, here row 1 of the write grid.
    write->SelectCell(c::kWriteMnemonic, 1);
    // The No answer keeps the row. The question is still asked, so the two clicks record two
    // identical boxes.
    messages.QueueAnswer(Answer::kNo);
    client->Btn_DelRow->click();
    EXPECT_EQ(write->Cells(c::kWriteMnemonic, 1), "first");
    messages.QueueAnswer(Answer::kYes);
    client->Btn_DelRow->click();
    EXPECT_EQ(Boxes(BoxKind::kConfirmYesNo), (std::vector<std::string>(2, "Are you sure to delete the Row number 1")));
    // Yes moves every later row up by one. Column 0 keeps its numbering, and row 256 comes up
    // empty.
    EXPECT_EQ(write->Cells(c::kWriteMnemonic, 1), "second");
    EXPECT_EQ(write->Cells(c::kWriteMnemonic, 255), "last");
    EXPECT_EQ(write->Cells(c::kWriteMnemonic, 256), "");
    EXPECT_EQ(write->Cells(0, 256), "256");
    // The read grid on the other page is not touched.
    EXPECT_EQ(client->sga->Cells(c::kReadMnemonic, 1), "read");
    // The last row only empties.
    write->SelectCell(c::kWriteMnemonic, 256);
    write->SetCells(c::kDeviceId, 256, "5");
    messages.QueueAnswer(Answer::kYes);
    client->Btn_DelRow->click();
    EXPECT_EQ(write->Cells(c::kDeviceId, 256), "");
    client->P_Button->Btn_Cancel->click();
  });
  // Cancel after edits writes no file.
  EXPECT_FALSE(fs::exists(core::g_sdo_client_access_file));
}

TEST_F(CanopenDialogs, RowsPastTheTableEndAreDroppedOnlyOnYes) {
  Edit(server.get(), [this] {
    // Row 1 stays empty, so text in row 2 lies past the table end and OK asks whether to drop it.
    server->sga->SetCells(s::kMnemonic, 2, "below the end");
    messages.QueueAnswer(Answer::kNo);
    // No keeps the dialog open. Yes then drops the row and saves both tables empty.
    server->Btn_OKClick();
    EXPECT_TRUE(server->isVisible());
    EXPECT_EQ(Boxes(BoxKind::kConfirmYesNo), (std::vector<std::string>{platform::ui::kDropRowsQuestion}));
    messages.QueueAnswer(Answer::kYes);
    server->Btn_OKClick();
  });
  EXPECT_EQ(server->result(), QDialog::Accepted);
  EXPECT_EQ(test_support::ReadAll(core::g_sdo_server_access_file),
            "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read/><SDO_Write/></PROFIBUS_Master_to_SDO_Server_CANopen>");
}

TEST_F(CanopenDialogs, FailedSaveKeepsTheDialogOpen) {
  // The folder does not exist, so saving to this path fails.
  core::g_pdo_access_file = project.path() / "missing" / "PDO_Access.xml";
  Edit(pdo.get(), [this] {
    pdo->Btn_OKClick();
    // The single error box comes from the failed save, and the dialog stays open. Cancel then
    // leaves no file behind.
    EXPECT_EQ(Boxes(BoxKind::kError).size(), 1u);
    EXPECT_TRUE(pdo->isVisible());
    pdo->P_Button->Btn_Cancel->click();
  });
  EXPECT_FALSE(fs::exists(core::g_pdo_access_file));
}

// The network editor's three buttons open the dialogs over its own slave list.
TEST_F(CanopenDialogs, NetworkEditorOpensThemOverItsSlaves) {
  TFPROFI_Network network;
  // The opener ties the editor's three buttons to these three dialogs.
  network.SetCanopenTableOpener(MakeCanopenTableOpener(&network, server.get(), client.get(), pdo.get()));
  network.show();  // reads the project's (empty) network
  // Set after show(), so the dialogs must see this list rather than one read from the project.
  network.Devices = {Slave(3, 4, 10)};
  struct Button {
    QPushButton* button;
    TFCanopenAccess* dialog;
  };
  for (const Button& b : {Button{network.Btn_PDO, pdo.get()}, Button{network.Btn_SDO_Client, client.get()},
                          Button{network.Btn_SDO_Server, server.get()}}) {
    bool seen = false;
    // Runs inside the modal loop. The dialog must be the active modal widget and hold the address
    // of the editor's own Devices.
    QTimer::singleShot(0, b.dialog, [&] {
      seen = QApplication::activeModalWidget() == b.dialog;
      EXPECT_EQ(b.dialog->Devices, &network.Devices);
      b.dialog->P_Button->Btn_OK->click();
    });
    ASSERT_TRUE(b.button->isVisible());
    b.button->click();
    EXPECT_TRUE(seen) << b.dialog->windowTitle().toStdString();
    EXPECT_EQ(b.dialog->Devices, nullptr);
    // Each dialog's OK leaves its file on disk.
    EXPECT_TRUE(fs::exists(b.dialog->FilePath()));
  }
  EXPECT_TRUE(messages.boxes().empty());
}

}  // namespace
