/*
 * Drives the TFBACnetAccess dialog in a variant 9 project. Each opening reads pargen.xml for the
 * BACnet type and the access file into the read grid ACG1 and the write grid ACG2. OK checks the
 * rows and then saves them, while Cancel leaves the file alone. The fixture collects the message
 * boxes the dialog raises, with queued answers for its questions. It writes the two files before
 * each Open, since every opening reloads them. Tests cover type-dependent columns, unreadable
 * files, row checks, byte-exact round trips, NumByte hints, row insert and delete, row limits and
 * a failed save.
 */
#include "gateway/bacnet_master_access_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../gateway/bacnet_master_test_tables.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "gateway/bacnet_master_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "support/program_state_test.h"
#include "support/show_count.h"
#include "support/temp_dir.h"

namespace {

namespace rc = gateway::read_col;
namespace wc = gateway::write_col;
using platform::ui::Answer;
using platform::ui::BoxKind;
using platform::ui::StringGrid;

// Folder holding the access-file fixtures used below.
const std::filesystem::path kFixtures = std::filesystem::path(TESSLAR_FIXTURES) / "bacnet_master";

// What the dialog saves with both tables empty, trailing version comment included.
constexpr const char* kEmptyFile =
    "<BACnet_Master_Access><BACnet_Read/><BACnet_Write/></BACnet_Master_Access><!--SW_VERSION = 1.000-->";
// What saving FillPassingRow(1) gives: one read row and one write row.
constexpr const char* kOneRowEach =
    "<BACnet_Master_Access><BACnet_Read><row IP_Address_Slave_ID=\"192.168.0.10\" Object_Type=\"Analog Input\" "
    "Instance=\"1\" Property=\"Present Value (85)\" NumByte=\"4\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" "
    "StartBit=\"0\" Mnemonic=\"T_room\"/></BACnet_Read><BACnet_Write><row IP_Address_Slave_ID=\"192.168.0.11\" "
    "Object_Type=\"Analog Output\" Data_Type=\"Real\" Instance=\"2\" Property=\"Present Value (85)\" Priority=\"1\" "
    "NumByte=\"4\" OnChange=\"N\" OnTimer=\"Y\" PollTime=\"500\" MaxError=\"0\" Position=\"4\" StartBit=\"0\" "
    "Mnemonic=\"SP\"/></BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.000-->";

class BacnetAccessDialog : public test_support::ProjectTest {
 protected:
  void SetUp() override {
    OpenProject(9);
    // Created after the project is open. TearDown destroys it before closing the project, the
    // reverse order.
    dialog = std::make_unique<TFBACnetAccess>();
  }
  void TearDown() override {
    dialog.reset();
    ProjectTest::TearDown();
  }

  void WritePargen(const std::string& type) {
    // The type text goes straight into BACnet_Master_Type. A non-number such as "x" falls back to
    // BACnet/IP in the first test.
    project.Write("pargen.xml", "<Par_Gen><Profi_ID>20</Profi_ID><Profi_Baud>10</Profi_Baud><BACnet_Master_Type>" +
                                    type + "</BACnet_Master_Type></Par_Gen><!--SW_VERSION = 1.000-->");
  }
  void WriteAccess(const std::string& xml) { project.Write(core::kBacnetMasterAccessFileName, xml); }
  std::string Access() const { return test_support::ReadAll(core::g_bacnet_master_access_file); }
  bool HasAccess() const { return std::filesystem::exists(core::g_bacnet_master_access_file); }

  // Shown as the main window shows it: its show handler has run.
  void Open() {
    // The show handler runs through the event loop, so processEvents lets it finish before the
    // test looks.
    dialog->show();
    QCoreApplication::processEvents();
  }
  // Hiding then showing runs the show handler again, which reloads both files.
  void Reopen() {
    dialog->hide();
    Open();
  }
  void FillPassingRow(int row) {
    // Column 0 holds the row number, so filling starts at column 1.
    for (int col = 1; col < gateway::kBacnetReadCols; ++col) {
      dialog->ACG1->SetCells(col, row, bacnet_master_test::kReadRow[col]);
    }
    for (int col = 1; col < gateway::kBacnetWriteCols; ++col) {
      dialog->ACG2->SetCells(col, row, bacnet_master_test::kWriteRow[col]);
    }
  }
  // Recorded texts of one box kind, in the order they were raised.
  std::vector<std::string> Boxes(BoxKind kind) const {
    std::vector<std::string> texts;
    for (const auto& box : messages.boxes()) {
      if (box.kind == kind) texts.push_back(box.text);
    }
    return texts;
  }

  platform::ui::MessageRecorder messages;
  std::unique_ptr<TFBACnetAccess> dialog;
};

TEST_F(BacnetAccessDialog, OpeningResetsTheGridsAndFollowsTheBacnetType) {
  EXPECT_EQ(dialog->windowTitle(), "Set BACnet Access");
  EXPECT_EQ(dialog->title_panel->L_SW_Code->text().toStdString(), core::Variant(9).product_code);
  EXPECT_EQ(dialog->ACG1->RowCount(), 513);
  EXPECT_EQ(dialog->ACG2->ColCount(), 15);
  EXPECT_EQ(dialog->ACG2->Cells(wc::kOnTimer, 0), "Timer");

  struct TypeCase {
    std::string pargen_type;
    int type;
    const char* header;  // nullptr: the address column is hidden
  };
  // Each case pairs a pargen type text with the resulting type and the header of column 1. Type 2
  // hides the column, and "x" reads as type 0.
  const TypeCase cases[] = {{"0", 0, "IP Address"}, {"1", 1, "Slave ID"}, {"2", 2, nullptr}, {"x", 0, "IP Address"}};
  for (const TypeCase& c : cases) {
    WritePargen(c.pargen_type);
    // Leftovers from the previous opening check that reopening clears the grids and returns to the
    // read page.
    dialog->ACG1->SetCells(rc::kMnemonic, 3, "left from last time");
    dialog->PageControl1->setCurrentWidget(dialog->TS_BACnet_Write);
    Reopen();
    EXPECT_EQ(dialog->App_BACnet_Type, c.type);
    EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TS_BACnet_Read);
    EXPECT_EQ(dialog->ACG1->Cells(rc::kMnemonic, 3), "");
    // 513 rows means header row 0 plus rows 1..512, and column 0 holds each row's number.
    EXPECT_EQ(dialog->ACG2->Cells(0, 512), "512");
    for (StringGrid* grid : {dialog->ACG1, dialog->ACG2}) {
      EXPECT_EQ(grid->View()->isColumnHidden(1), c.header == nullptr) << c.pargen_type;
      if (c.header != nullptr) {
        EXPECT_EQ(grid->Cells(1, 0), c.header);
      }
    }
  }
  EXPECT_TRUE(messages.boxes().empty());

  // No "pargen.xml", or no key in it: text 935, then BACnet/IP.
  for (const bool has_file : {false, true}) {
    // Type 2 comes first so that falling back to type 0 visibly shows column 1 again.
    WritePargen("2");
    Reopen();
    messages.Clear();
    if (has_file) {
      project.Write("pargen.xml", "<Par_Gen><Profi_ID>20</Profi_ID></Par_Gen>");
    } else {
      std::filesystem::remove(core::g_pargen_file);
    }
    Reopen();
    // Exactly one error, text 935; the dialog then opens as BACnet/IP instead of staying closed.
    EXPECT_EQ(Boxes(BoxKind::kError), (std::vector<std::string>{core::LangText(935)}));
    EXPECT_EQ(dialog->App_BACnet_Type, 0);
    EXPECT_FALSE(dialog->ACG1->View()->isColumnHidden(1));
    EXPECT_TRUE(dialog->isVisible());
  }
}

TEST_F(BacnetAccessDialog, UnreadableFileKeepsTheDialogClosed) {
  const std::string broken = test_support::ReadAll(kFixtures / "broken.xml");
  struct BadCase {
    const char* name;
    bool bad_pargen;
  };
  for (const BadCase c : {BadCase{"pargen.xml", true}, BadCase{"BACnet_Master_Access.xml", false}}) {
    messages.Clear();
    WritePargen("0");
    WriteAccess(broken);
    // The root is never closed, so this pargen.xml cannot be parsed.
    if (c.bad_pargen) project.Write("pargen.xml", "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type>");
    Reopen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible()) << c.name;
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    const auto errors = Boxes(BoxKind::kError);
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
    // OK on a dialog that never opened must not overwrite the unreadable access file.
    dialog->Btn_OKClick();
    EXPECT_EQ(Access(), broken) << c.name;

    // Opened as the main window opens it: the error comes instead of the dialog.
    messages.Clear();
    const test_support::ShowCount shown(dialog.get());
    // If exec shows the dialog after all, this rejects it after 2 s so the test cannot hang.
    QTimer::singleShot(2000, dialog.get(), [this] { dialog->reject(); });  // a stuck dialog
    EXPECT_EQ(dialog->exec(), QDialog::Rejected) << c.name;
    // No show at all means exec returned before the dialog appeared.
    EXPECT_EQ(shown.shows(), 0) << c.name;
    EXPECT_EQ(Boxes(BoxKind::kError).size(), 1u) << c.name;
  }
}

TEST_F(BacnetAccessDialog, OkChecksThenSavesRowsUpToTheTableEnd) {
  WritePargen("0");
  Open();
  FillPassingRow(1);
  // "Double" is not the data type the row's object and property call for, so the check fails
  // naming row 1.
  dialog->ACG2->SetCells(wc::kDataType, 1, "Double");
  dialog->Btn_OKClick();
  EXPECT_EQ(Boxes(BoxKind::kError),
            (std::vector<std::string>{"Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Real"}));
  EXPECT_TRUE(dialog->isVisible());
  // A failed check leaves the dialog open, the cell as typed and no file written.
  EXPECT_EQ(dialog->ACG2->Cells(wc::kDataType, 1), "Double");
  EXPECT_FALSE(HasAccess());

  messages.Clear();
  dialog->ACG2->SetCells(wc::kDataType, 1, "Real");
  // The real button takes the same path as Btn_OKClick and closes the dialog Accepted.
  dialog->buttons->Btn_OK->click();
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Access(), kOneRowEach);

  // Cancel keeps the file; the next opening shows what it holds.
  Open();
  EXPECT_EQ(dialog->ACG2->Cells(wc::kMnemonic, 1), "SP");
  dialog->ACG2->SetCells(wc::kMnemonic, 1, "changed");
  dialog->buttons->Btn_Cancel->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Access(), kOneRowEach);
}

TEST_F(BacnetAccessDialog, FileRoundTripsThroughTheDialog) {
  WritePargen("0");
  const std::string bytes = test_support::ReadAll(kFixtures / "access.xml");
  WriteAccess(bytes);
  Open();
  // Cell text is kept as read, leading blank and hex prefix included.
  EXPECT_EQ(dialog->ACG1->Cells(rc::kInstance, 2), " 0x10");
  EXPECT_EQ(dialog->ACG2->Cells(wc::kOnTimer, 2), "x");  // not a choice of the check box, kept
  // HintAt gives the NumByte expected for the row's object and property.
  EXPECT_EQ(dialog->ACG1->HintAt(rc::kNumByte, 1), "4");
  // Zero delay queues the click inside exec's event loop, so it runs after the dialog is shown.
  QTimer::singleShot(0, dialog.get(), [this] { dialog->buttons->Btn_OK->click(); });
  EXPECT_EQ(dialog->exec(), QDialog::Accepted);
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(Access(), bytes);
}

// A text that is not UTF-8 is written back as it was read, whichever pages
// were looked at; the same file and the same OK give the same bytes.
TEST_F(BacnetAccessDialog, BytesThatAreNotUtf8AreSavedAsReadWhateverPagesWereShown) {
  WritePargen("0");
  std::string bytes = kOneRowEach;
  // Both mnemonics become a three-byte text whose middle byte is not valid UTF-8 on its own.
  for (const char* name : {"T_room", "SP"}) bytes.replace(bytes.find(name), std::string(name).size(), "T\xB0" "C");
  for (const bool look_at_write_page : {false, true}) {
    WriteAccess(bytes);
    Open();
    if (look_at_write_page) {
      dialog->PageControl1->setCurrentIndex(1);
      QCoreApplication::processEvents();
      dialog->PageControl1->setCurrentIndex(0);
    }
    // The write grid builds its view only when its page is shown, yet the saved bytes must not
    // depend on that.
    EXPECT_EQ(dialog->ACG2->HasView(), look_at_write_page);
    EXPECT_EQ(dialog->ACG1->Cells(rc::kMnemonic, 1), "T\xB0" "C");
    dialog->buttons->Btn_OK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Access(), bytes) << look_at_write_page;
  }
}

TEST_F(BacnetAccessDialog, ReadGridHintsTheExpectedNByte) {
  WritePargen("0");
  Open();
  dialog->ACG1->SetCells(rc::kObjectType, 1, "Binary Input");
  dialog->ACG1->SetCells(rc::kProperty, 1, "Present Value (85)");
  dialog->ACG1->SetCells(rc::kObjectType, 2, "Accumulator");
  dialog->ACG1->SetCells(rc::kProperty, 2, "Scale (187)");
  // Both rows hint one byte for their object and property pair.
  EXPECT_EQ(dialog->ACG1->HintAt(rc::kNumByte, 1), "1");
  EXPECT_EQ(dialog->ACG1->HintAt(rc::kNumByte, 2), "1");
  // PollTime gets no hint, and neither does row 3, which has no object.
  EXPECT_EQ(dialog->ACG1->HintAt(rc::kPollTime, 2), "");
  EXPECT_EQ(dialog->ACG1->HintAt(rc::kNumByte, 3), "");
  dialog->ACG2->SetCells(wc::kObjectType, 1, "Analog Output");
  dialog->ACG2->SetCells(wc::kProperty, 1, "Present Value (85)");
  EXPECT_EQ(dialog->ACG2->HintAt(wc::kNumByte, 1), "");
}

TEST_F(BacnetAccessDialog, RowButtonsActOnTheActivePage) {
  WritePargen("0");
  Open();
  StringGrid* write = dialog->ACG2;
  write->SetCells(wc::kMnemonic, 1, "first");
  write->SetCells(wc::kMnemonic, 2, "second");
  write->SetCells(wc::kMnemonic, 512, "last");
  dialog->PageControl1->setCurrentWidget(dialog->TS_BACnet_Write);
  // The write page is active with row 1 selected, so the row buttons act on ACG2.
  write->SelectCell(wc::kMnemonic, 1);

  // A full table refuses the insert, so row 512 is not lost.
  dialog->Btn_InsRow->click();
  // Row 512 still holds text, so the insert is refused with kTableFullText.
  EXPECT_EQ(Boxes(BoxKind::kError), (std::vector<std::string>{TFBACnetAccess::kTableFullText}));
  EXPECT_EQ(write->Cells(wc::kMnemonic, 1), "first");
  EXPECT_EQ(write->Cells(wc::kMnemonic, 512), "last");

  // Delete asks with the row number, and the rows below move up.
  messages.Clear();
  // The confirmation box returns this queued Yes.
  messages.QueueAnswer(Answer::kYes);
  dialog->Btn_DelRow->click();
  EXPECT_EQ(Boxes(BoxKind::kConfirmYesNo), (std::vector<std::string>{"Are you sure to delete the Row number 1"}));
  EXPECT_EQ(write->Cells(wc::kMnemonic, 1), "second");
  EXPECT_EQ(write->Cells(wc::kMnemonic, 511), "last");
  EXPECT_EQ(write->Cells(wc::kMnemonic, 512), "");
  // Column 0 is renumbered after the shift, so row 512 still reads 512.
  EXPECT_EQ(write->Cells(0, 512), "512");

  // Row 512 empty now: insert moves the rows down.
  messages.Clear();
  dialog->Btn_InsRow->click();
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(write->Cells(wc::kMnemonic, 1), "");
  EXPECT_EQ(write->Cells(wc::kMnemonic, 2), "second");
  EXPECT_EQ(write->Cells(wc::kMnemonic, 512), "last");
  // The read grid's row 1 stays empty; only the active page's grid moved.
  EXPECT_EQ(dialog->ACG1->Cells(wc::kMnemonic, 1), "");  // the read grid untouched
}

TEST_F(BacnetAccessDialog, TooManyRowsWarnAndTheFirst512AreKept) {
  WritePargen("1");
  std::string rows;
  // 513 rows, one more than the grid holds.
  for (int i = 1; i <= 513; ++i) {
    rows += "<row IP_Address_Slave_ID=\"5\" Object_Type=\"Analog Input\" Instance=\"1\" Property=\"Units (117)\" "
            "NumByte=\"4\" PollTime=\"100\" MaxError=\"0\" Position=\"0\" StartBit=\"0\" Mnemonic=\"m" +
            std::to_string(i) + "\"/>";
  }
  WriteAccess("<BACnet_Master_Access><BACnet_Read>" + rows + "</BACnet_Read></BACnet_Master_Access>");
  Open();
  // One warning, and row 512 is the last one kept.
  EXPECT_EQ(Boxes(BoxKind::kWarning), (std::vector<std::string>{gateway::kTooManyRowsWarning}));
  EXPECT_EQ(dialog->ACG1->Cells(rc::kMnemonic, 512), "m512");
  dialog->Btn_OKClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const gateway::BacnetMasterLoad saved = gateway::LoadBacnetMasterAccess(core::g_bacnet_master_access_file);
  // The saved file fits the table, so loading it drops no rows.
  EXPECT_FALSE(saved.rows_dropped);
  EXPECT_EQ(saved.tables.read.TableEnd(1), 513);
  EXPECT_EQ(saved.tables.read.Cells(rc::kMnemonic, 512), "m512");
}

TEST_F(BacnetAccessDialog, RowsPastTheTableEndAreDroppedOnlyOnYes) {
  // Saved without addresses under BACnet PTP...
  WritePargen("2");
  Open();
  FillPassingRow(1);
  // An empty address is allowed under PTP, where the address column is hidden.
  dialog->ACG1->SetCells(rc::kAddress, 1, "");
  dialog->ACG2->SetCells(wc::kAddress, 1, "");
  dialog->Btn_OKClick();
  ASSERT_EQ(dialog->result(), QDialog::Accepted);
  const std::string saved = Access();
  EXPECT_NE(saved.find("IP_Address_Slave_ID=\"\" Object_Type=\"Analog Input\""), std::string::npos);

  // ...then opened under BACnet/IP: both tables end at row 1.
  WritePargen("0");
  Open();
  // Under BACnet/IP the empty address ends both tables at row 1, so saving asks before dropping
  // the rows after it. No keeps the dialog open and the file unchanged.
  messages.QueueAnswer(Answer::kNo);
  dialog->Btn_OKClick();
  EXPECT_EQ(Boxes(BoxKind::kConfirmYesNo), (std::vector<std::string>{platform::ui::kDropRowsQuestion}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Access(), saved);

  messages.Clear();
  messages.QueueAnswer(Answer::kYes);
  // Yes drops them, and both tables are saved empty.
  dialog->Btn_OKClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Access(), kEmptyFile);
}

TEST_F(BacnetAccessDialog, FailedSaveKeepsTheDialogOpen) {
  WritePargen("0");
  Open();
  // Pointing the file into a folder that does not exist makes the save fail, which leaves one
  // error and the dialog still open.
  core::g_bacnet_master_access_file = project.path() / "missing" / core::kBacnetMasterAccessFileName;
  dialog->Btn_OKClick();
  EXPECT_EQ(Boxes(BoxKind::kError).size(), 1u);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(HasAccess());
}

}  // namespace
