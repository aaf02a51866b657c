/*
 * Tests the BACnet set-access dialog (TFBACnetSetAccess), its engineering-unit picker
 * (TFBACnet_Eng_Unit) and the objects-list export flow (gateway::BACnet_Objects_Map), each against
 * a temporary project. The dialog is driven through its edit path (BeginEdit, show, bitbtn1Click,
 * EndEdit, or the modal EditRules) and its view path (Only_View, which loads BACnet_SetAccess.xml
 * on show). Modal loops are driven by zero-delay QTimer callbacks queued before the loop starts,
 * so they run inside it. Message boxes and file dialogs go to recorders that take queued answers
 * and keep what was shown. Saved files, device images and the exported list are compared byte for
 * byte with golden fixtures.
 */
#include "gateway/bacnet_set_access_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/bacnet_objects_list_flow.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "gateway/eng_unit_picker_dialog.h"
#include "image/device_image.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/network_files.h"
#include "support/program_state_test.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace col = gateway::set_access_col;
using platform::ui::Answer;
using platform::ui::BoxKind;
using platform::ui::StringGrid;
using profibus::TBACnet_Rule;
using test_support::SameBytes;

// The fixtures root comes from a build-time macro; the road project holds the inputs and golden
// outputs of the whole round trip in the second test.
const fs::path kFixtures = fs::path(TESSLAR_FIXTURES);
const fs::path kRoadProject = kFixtures / "store" / "v7_bacnet_objects";

// Each test opens project 7 and gets a fresh dialog that holds a raw pointer to a fresh picker.
class SetAccessDialog : public test_support::ProjectTest {
 protected:
  void SetUp() override {
    OpenProject(7);
    // The picker is created first and handed to the dialog, and TearDown resets the dialog before
    // the picker, so the dialog never outlives the picker it points at.
    picker = std::make_unique<TFBACnet_Eng_Unit>();
    dialog = std::make_unique<TFBACnetSetAccess>();
    dialog->SetEngUnitPicker(picker.get());
  }
  void TearDown() override {
    dialog.reset();
    picker.reset();
    ProjectTest::TearDown();
  }

  // Shown as its callers show it: the show handler has run.
  void Open() {
    // Hiding first makes show() deliver a new show event even when the dialog is already visible,
    // so a second Open (for example view after edit) reruns the show handler; processEvents lets
    // that handling finish before the test reads the grids.
    dialog->hide();
    dialog->show();
    QApplication::processEvents();
  }
  void OpenToEdit(int32_t n_in, int32_t n_out, const std::vector<TBACnet_Rule>& read = {},
                  const std::vector<TBACnet_Rule>& write = {}) {
    // n_in and n_out are the input and output byte counts; the position drop-downs follow them, as
    // the mode test shows with 3 giving positions 0 to 2 and 0 giving an empty list.
    dialog->BeginEdit(n_in, n_out, read, write);
    Open();
  }
  void OpenToView() {
    // The flag is set before showing because the show handler picks the mode; in view mode the
    // rules come from the project's set-access file, not from BeginEdit.
    dialog->Only_View = true;
    Open();
  }
  StringGrid* Read() const { return dialog->ACG_BACnet_in_Read; }
  StringGrid* Write() const { return dialog->ACG_BACnet_in_Write; }

  // The user's choice in a drop-down cell.
  static void Pick(StringGrid* grid, int c, int row, const char* text) {
    // Cells and SetCells take the column first and a 1-based row, with row 0 as the header, so the
    // model index is row - 1. A failed ASSERT here returns from Pick only, and the test carries
    // on.
    grid->View()->edit(grid->View()->model()->index(row - 1, c));
    auto* combo = qobject_cast<QComboBox*>(grid->View()->indexWidget(grid->View()->model()->index(row - 1, c)));
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the
    // automatic length reacts only to the user's choice; closeEditor then commits the text and
    // removes the combo.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit grid->View()->itemDelegate()->closeEditor(combo, QAbstractItemDelegate::NoHint);
    QApplication::processEvents();
  }
  // What the user types into the picker's edit field once it is up, then OK or Cancel.
  void WhenPickerShows(std::function<void()> act) {
    // With the picker as context, the callback runs at the first event-loop pass, normally inside
    // the picker's modal loop opened by a double-click, so it records whether the picker was up
    // and then closes it. If nothing opens, it waits for the next processEvents.
    QTimer::singleShot(0, picker.get(), [this, act = std::move(act)] {
      picker_shown = picker->isVisible();
      act();
    });
  }
  // Keeps the order in which the boxes were shown, so tests can compare the whole sequence of one
  // kind.
  std::vector<std::string> Boxes(BoxKind kind) const {
    std::vector<std::string> texts;
    for (const auto& box : messages.boxes()) {
      if (box.kind == kind) texts.push_back(box.text);
    }
    return texts;
  }

  // Member recorders capture every box and file dialog during the test; a confirmation with no
  // queued answer leaves things as they were, as the delete test shows.
  platform::ui::MessageRecorder messages;
  std::unique_ptr<TFBACnet_Eng_Unit> picker;
  std::unique_ptr<TFBACnetSetAccess> dialog;
  bool picker_shown = false;
};

// Each grid has 2001 rows, the header plus 2000 data rows, and eight columns.
TEST_F(SetAccessDialog, CreatedWithItsTextsAndEmptyGrids) {
  EXPECT_EQ(dialog->windowTitle(), "BACnet Set Access");
  EXPECT_EQ(dialog->title_panel->L_SW_Code->text().toStdString(), core::Variant(7).product_code);
  EXPECT_EQ(dialog->PageControl1->tabText(1), "BACnet in Write");
  EXPECT_FALSE(dialog->Only_View);
  EXPECT_TRUE(dialog->PROFI_Slave_List.empty());
  for (StringGrid* grid : {Read(), Write()}) {
    EXPECT_EQ(grid->RowCount(), 2001);
    EXPECT_EQ(grid->ColCount(), 8);
    EXPECT_EQ(grid->Cells(3, 0), "PROFIBUS Device");
    EXPECT_EQ(grid->Cells(7, 0), "Mnemonic");
  }
  EXPECT_EQ(dialog->Btn_DelRow->text(), "Delete Row");
}

// The project of the fixtures from the dialog to the device and the list:
// set, checked, handed back, stored, viewed, composed and exported.
TEST_F(SetAccessDialog, RoadOfAProjectsObjects) {
  // Copies the parameter, network and options files and the GSD into the temporary project; bin
  // must exist for the image step, and the network file must hold exactly one slave.
  for (const char* name : {"pargen.xml", "Net_Profi.xml", "Profi_Opt.xml"}) {
    fs::copy_file(kRoadProject / name, project.path() / name);
  }
  fs::create_directories(project.path() / "GSD_File");
  fs::copy_file(kRoadProject / "GSD_File" / "fx.gsd", project.path() / "GSD_File" / "fx.gsd");
  fs::create_directories(project.path() / "bin");
  std::vector<profibus::Device> devices = profibus::LoadNetProfi(core::g_net_profi_file, 7);
  ASSERT_EQ(devices.size(), 1u);
  profibus::Device& slave = devices[0];

  // Opens the dialog with the slave's byte counts and its current lists, as the network editor
  // would.
  OpenToEdit(slave.Num_Inp, slave.Num_Out, slave.BACnet_Object_Read_List, slave.BACnet_Object_Write_List);
  EXPECT_EQ(Read()->ColumnEditorOf(col::kPosition), platform::ui::ColumnEditor::kList);
  struct Typed {
    const char* kind;
    const char* unit;
    const char* position;
    const char* bit;
    const char* length;
    const char* mnemonic;
  };
  // Bits are given only for the binary kinds, and an empty bit skips the start-bit pick. The unit
  // may be written in hex, as "0x5F" is. In the write rows a null length leaves the length to the
  // automatic fill.
  const Typed reads[] = {{"Binary Input", "95", "0", "3", "", "Alarm;Door"},
                         {"Analog Input", "62", "1", "", "4", "Temp \"Hall\" North"},
                         {"Large Analog Value", "300", "5", "", "8",
                          "Z\xC3\xA4hler-S\xC3\xBC"
                          "d-Energie-kWh"},
                         {"Positive Integer Value", "0x5F", "13", "", "2", "Counter"},
                         {"Integer Value", "98", "15", "", "1", "Percent"},
                         {"Analog Input", "5", "9", "", "4", "Voltage"}};
  const Typed writes[] = {{"Analog Out", "62", "0", "", nullptr, "Setpoint"},
                          {"Binary Out", "95", "1", "7", nullptr, "Pump;On"},
                          {"Positive Integer Value", "0", "0", "", nullptr, "PIV_W"}};
  // The data type is picked first because that pick sets the automatic length on the write page; a
  // length typed after it replaces that value.
  const auto fill = [](StringGrid* grid, int row, const Typed& t) {
    Pick(grid, col::kDataType, row, t.kind);
    grid->SetCells(col::kEngUnit, row, t.unit);
    Pick(grid, col::kPosition, row, t.position);
    if (*t.bit != '\0') Pick(grid, col::kStartBit, row, t.bit);
    if (t.length != nullptr) grid->SetCells(col::kLength, row, t.length);
    grid->SetCells(col::kMnemonic, row, t.mnemonic);
  };
  for (int r = 0; r < 6; ++r) fill(Read(), r + 1, reads[r]);
  for (int r = 0; r < 3; ++r) fill(Write(), r + 1, writes[r]);
  // Analog Out got 4 and Binary Out got 0 from the data type alone, since no length was typed.
  EXPECT_EQ(Write()->Cells(col::kLength, 1), "4");  // the automatic length
  EXPECT_EQ(Write()->Cells(col::kLength, 2), "0");

  // Too long for the two output bytes: the check refuses it and the dialog stays open.
  dialog->bitbtn1Click();
  EXPECT_EQ(Boxes(BoxKind::kError),
            std::vector<std::string>{
                "Error row 1!! [BACnet in Write] Too many bytes to save starting from the Position indicate"});
  EXPECT_TRUE(dialog->isVisible());
  // Length 2 fits the two bytes at position 0, and the third row gets length 1 at position 0, so
  // the second OK accepts.
  Write()->SetCells(col::kLength, 1, "2");
  Write()->SetCells(col::kLength, 3, "1");
  dialog->bitbtn1Click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // EndEdit copies the grid rows back into the slave's lists: six read rules and three write
  // rules.
  dialog->EndEdit(slave.BACnet_Object_Read_List, slave.BACnet_Object_Write_List);
  ASSERT_EQ(slave.BACnet_Object_Read_List.size(), 6u);
  ASSERT_EQ(slave.BACnet_Object_Write_List.size(), 3u);

  // Stored by the network editor's writer.
  profibus::BacnetSetAccessDocument(devices).SaveFile(core::g_bacnet_set_access_file);
  EXPECT_TRUE(SameBytes(test_support::ReadAll(kRoadProject / "BACnet_SetAccess.xml"),
                        test_support::ReadAll(core::g_bacnet_set_access_file)));

  // Viewed network-wide, read-only, the slave's address beside each row.
  OpenToView();
  // Viewing added no error box, so the file just written loads without complaint; the device
  // column shows the slave's address, 3, on every row.
  EXPECT_EQ(Boxes(BoxKind::kError).size(), 1u);  // only the check's
  EXPECT_EQ(Read()->Cells(col::kProfibusDevice, 6), "3");
  EXPECT_EQ(Read()->Cells(col::kMnemonic, 2), "Temp \"Hall\" North");
  EXPECT_EQ(Write()->Cells(col::kDataType, 2), "Binary Out");
  EXPECT_TRUE(Read()->IsReadOnly());
  // OK in view mode just accepts, with no check.
  dialog->bitbtn1Click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);

  // Composed into the golden images.
  core::ConfigStore store(core::ProgramStoreContext(7));
  // UpdateDeviceImages returns nullopt on success; both bank images must equal the golden ones.
  ASSERT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  EXPECT_TRUE(SameBytes(test_support::ReadAll(kRoadProject / "expected" / "bank.bin"),
                        test_support::ReadAll(project.path() / "bin" / "bank.bin")));
  EXPECT_TRUE(SameBytes(test_support::ReadAll(kRoadProject / "expected" / "bank2.bin"),
                        test_support::ReadAll(project.path() / "bin" / "bank2.bin")));

  // Exported as the golden list.
  platform::ui::FileDialogRecorder files;
  // The save dialog is answered with "objects", and the flow appends .csv to that name.
  files.QueueAnswer(project.path() / "objects");
  gateway::BACnet_Objects_Map(nullptr);
  EXPECT_TRUE(SameBytes(test_support::ReadAll(kFixtures / "bacnet" / "v7_bacnet_objects.csv"),
                        test_support::ReadAll(project.path() / "objects.csv")));
}

TEST_F(SetAccessDialog, EditAndViewModesShowDifferently) {
  // Three input bytes and no output bytes. Edit mode hides the device column, widens the mnemonic
  // column to 300 and shows Cancel and Delete Row.
  OpenToEdit(3, 0);
  EXPECT_TRUE(Read()->View()->isColumnHidden(col::kProfibusDevice));
  EXPECT_FALSE(Read()->IsReadOnly());
  EXPECT_EQ(Read()->View()->columnWidth(col::kMnemonic), 300);
  EXPECT_FALSE(dialog->Btn_Cancel->isHidden());
  EXPECT_FALSE(dialog->Btn_DelRow->isHidden());
  // The position lists follow the byte counts; an empty one for no bytes.
  Read()->View()->edit(Read()->View()->model()->index(0, col::kPosition));
  auto* positions = qobject_cast<QComboBox*>(Read()->View()->indexWidget(Read()->View()->model()->index(0, col::kPosition)));
  ASSERT_NE(positions, nullptr);
  EXPECT_EQ(positions->count(), 3);
  EXPECT_EQ(positions->itemText(2), "2");
  emit Read()->View()->itemDelegate()->closeEditor(positions, QAbstractItemDelegate::NoHint);
  Write()->View()->edit(Write()->View()->model()->index(0, col::kPosition));
  auto* none = qobject_cast<QComboBox*>(Write()->View()->indexWidget(Write()->View()->model()->index(0, col::kPosition)));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->count(), 0);
  emit Write()->View()->itemDelegate()->closeEditor(none, QAbstractItemDelegate::NoHint);

  // The write page is made current before viewing to show that view mode goes back to the read
  // page.
  dialog->PageControl1->setCurrentWidget(dialog->TS_BACnet_in_Write);
  OpenToView();
  EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TS_BACnet_in_Read);
  EXPECT_FALSE(Write()->View()->isColumnHidden(col::kProfibusDevice));
  EXPECT_EQ(Write()->View()->columnWidth(col::kProfibusDevice), 144);
  EXPECT_EQ(Write()->View()->columnWidth(col::kMnemonic), 170);
  EXPECT_TRUE(Write()->IsReadOnly());
  EXPECT_TRUE(dialog->Btn_Cancel->isHidden());
  EXPECT_TRUE(dialog->Btn_DelRow->isHidden());
  // A fresh project has no set-access file, which gives empty tables and no error; TableEnd is 1,
  // the row after the last filled one, so no rows are filled.
  EXPECT_TRUE(Boxes(BoxKind::kError).empty());  // no file: empty tables
  EXPECT_EQ(Read()->TableEnd(col::kDataType), 1);
}

TEST_F(SetAccessDialog, HandOverKeepsRowsUpToTheEndAndCancelKeepsTheRules) {
  const std::vector<TBACnet_Rule> read = {{"Analog Input", "62", "0", "", "4", "a"},
                                          {"Integer Value", "1", "4", "", "", "b"}};
  std::vector<TBACnet_Rule> edited_read = read;
  std::vector<TBACnet_Rule> edited_write;
  // The callback runs inside EditRules' modal loop. Row 2's data type becomes a blank, so the
  // table ends after row 1 and row 3 lies past a gap; OK asks whether to drop those rows, and Yes
  // keeps only row 1.
  QTimer::singleShot(0, dialog.get(), [this] {
    EXPECT_EQ(Read()->Cells(col::kMnemonic, 2), "b");
    Read()->SetCells(col::kDataType, 3, "Binary Input");  // typed after the end: dropped on the user's Yes
    Read()->SetCells(col::kDataType, 2, " ");
    messages.QueueAnswer(Answer::kYes);
    dialog->bitbtn1Click();
  });
  ASSERT_TRUE(dialog->EditRules(8, 2, edited_read, edited_write));
  EXPECT_EQ(Boxes(BoxKind::kConfirmYesNo), std::vector<std::string>{platform::ui::kDropRowsQuestion});
  ASSERT_EQ(edited_read.size(), 1u);
  EXPECT_EQ(edited_read[0].Mnemonic, "a");
  EXPECT_TRUE(edited_write.empty());

  std::vector<TBACnet_Rule> kept_read = read;
  std::vector<TBACnet_Rule> kept_write;
  // Cancel returns false and leaves the passed lists as they were, cell edits included.
  QTimer::singleShot(0, dialog.get(), [this] {
    Read()->SetCells(col::kMnemonic, 1, "typed");
    dialog->Btn_Cancel->click();
  });
  EXPECT_FALSE(dialog->EditRules(8, 2, kept_read, kept_write));
  EXPECT_EQ(kept_read.size(), 2u);
  EXPECT_EQ(kept_read[0].Mnemonic, "a");
}

TEST_F(SetAccessDialog, MoreRulesThanRowsWarnAtOpening) {
  // 2001 rules for 2000 data rows: BeginEdit warns before any show, fills all 2000 rows without
  // growing the grid and drops the last rule, so TableEnd is 2001.
  std::vector<TBACnet_Rule> write(2001, TBACnet_Rule{"Binary Out", "0", "0", "1", "", "w"});
  dialog->BeginEdit(1, 1, {}, write);
  EXPECT_EQ(Boxes(BoxKind::kWarning), std::vector<std::string>{gateway::kTooManyRulesWarning});
  EXPECT_EQ(Write()->RowCount(), 2001);
  EXPECT_EQ(Write()->TableEnd(col::kDataType), 2001);
}

TEST_F(SetAccessDialog, EngUnitPickerOnADoubleClickInEditMode) {
  OpenToEdit(4, 4);
  // A double-click on the unit column opens the picker with the cell's text, and the label names
  // the unit; OK writes the edited value back into the cell.
  Read()->SetCells(col::kEngUnit, 1, "62");
  WhenPickerShows([this] {
    EXPECT_EQ(picker->E_Selected_EU->text(), "62");
    EXPECT_EQ(picker->Label5->text(), "-> degrees-Celsius");
    picker->E_Selected_EU->setText("300");
    picker->buttons->Btn_OK->click();
  });
  dialog->ACG_BACnet_in_ReadDblClickCell(col::kEngUnit, 1);
  EXPECT_TRUE(picker_shown);
  EXPECT_EQ(Read()->Cells(col::kEngUnit, 1), "300");

  // A non-numeric unit shows "unknown"; Cancel leaves the cell unchanged even after the select
  // button filled the edit field.
  Write()->SetCells(col::kEngUnit, 2, "abc");
  WhenPickerShows([this] {
    EXPECT_EQ(picker->Label5->text(), "-> unknown");
    picker->Btn_Select_Eng_UnitClick();
    picker->buttons->Btn_Cancel->click();
  });
  dialog->ACG_BACnet_in_WriteDblClickCell(col::kEngUnit, 2);
  EXPECT_EQ(Write()->Cells(col::kEngUnit, 2), "abc");

  // Nothing opens on another column, nor in view mode.
  picker_shown = false;
  // reject() closes any picker that does open, so a wrong open cannot block the test;
  // processEvents runs the callback so picker_shown is settled before the check.
  WhenPickerShows([this] { picker->reject(); });
  dialog->ACG_BACnet_in_ReadDblClickCell(col::kMnemonic, 1);
  OpenToView();
  dialog->ACG_BACnet_in_ReadDblClickCell(col::kEngUnit, 1);
  QApplication::processEvents();
  EXPECT_FALSE(picker_shown);
}

TEST_F(SetAccessDialog, AutomaticLengthOnlyForTheUsersChoice) {
  OpenToEdit(16, 16);
  // Lengths the write page fills in for each kind picked in its editor; the length is set to 7
  // first so each pick must replace it.
  const std::pair<const char*, const char*> kinds[] = {{"Analog Out", "4"},
                                                       {"Binary Out", "0"},
                                                       {"Positive Integer Value", "4"},
                                                       {"Large Analog Value", "8"},
                                                       {"Integer Value", "4"}};
  for (const auto& [kind, length] : kinds) {
    Write()->SetCells(col::kLength, 1, "7");
    Pick(Write(), col::kDataType, 1, kind);
    EXPECT_EQ(Write()->Cells(col::kLength, 1), length) << kind;
  }
  // A typed length stays, SetCells on the data type fills nothing, and the read page never fills a
  // length.
  Write()->SetCells(col::kLength, 1, "2");  // typed afterwards, kept
  Write()->SetCells(col::kDataType, 2, "Large Analog Value");
  EXPECT_EQ(Write()->Cells(col::kLength, 2), "");
  Pick(Read(), col::kDataType, 1, "Large Analog Value");
  EXPECT_EQ(Read()->Cells(col::kLength, 1), "");
  EXPECT_EQ(Write()->Cells(col::kLength, 1), "2");
}

TEST_F(SetAccessDialog, DeleteRowAsksAndMovesTheRowsUp) {
  OpenToEdit(4, 4,
             {{"Analog Input", "1", "0", "", "1", "r1"},
              {"Analog Input", "2", "0", "", "1", "r2"},
              {"Analog Input", "3", "0", "", "1", "r3"}});
  // Delete acts on the selected cell's row. The first click has no queued answer, and row 1 stays.
  Read()->SelectCell(col::kMnemonic, 1);
  dialog->Btn_DelRowClick();  // No
  EXPECT_EQ(Read()->Cells(col::kMnemonic, 1), "r1");
  messages.QueueAnswer(Answer::kYes);
  dialog->Btn_DelRowClick();
  EXPECT_EQ(Boxes(BoxKind::kConfirmYesNo).back(), "Are you sure to delete the Row number 1");
  // Yes moves rows 2 and 3 up and clears row 3's data, while column 0 keeps its row number.
  EXPECT_EQ(Read()->Cells(col::kMnemonic, 1), "r2");
  EXPECT_EQ(Read()->Cells(col::kMnemonic, 2), "r3");
  EXPECT_EQ(Read()->Cells(col::kDataType, 3), "");
  EXPECT_EQ(Read()->Cells(0, 3), "3");

  // The active page's grid; its last row is only cleared.
  dialog->PageControl1->setCurrentWidget(dialog->TS_BACnet_in_Write);
  // With the write page current, Delete works on the write grid; its last row has nothing below it
  // and is only cleared, keeping its number.
  Write()->SetCells(col::kMnemonic, 2000, "last");
  Write()->SelectCell(col::kMnemonic, 2000);
  messages.QueueAnswer(Answer::kYes);
  dialog->Btn_DelRowClick();
  EXPECT_EQ(Write()->Cells(col::kMnemonic, 2000), "");
  EXPECT_EQ(Write()->Cells(0, 2000), "2000");
  EXPECT_EQ(Read()->Cells(col::kMnemonic, 1), "r2");
}

TEST_F(SetAccessDialog, ViewShowsWhatLoadedBeforeAnError) {
  // The second read row lacks Bit. The error names file, section, row and attribute; loading stops
  // there, so row 1 shows, row 2 does not, and the valid write section is never loaded.
  const std::string row =
      "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"5\" Position=\"1\" Bit=\"\" "
      "Length=\"4\" Mnemonic=\"T\"/>";
  project.Write("BACnet_SetAccess.xml",
                "<BACnet_to_Modbus><BACnet_in_Read>" + row +
                    "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"5\" Position=\"1\" Length=\"4\" "
                    "Mnemonic=\"T\"/></BACnet_in_Read><BACnet_in_Write>" +
                    row + "</BACnet_in_Write></BACnet_to_Modbus>");
  OpenToView();
  EXPECT_EQ(Boxes(BoxKind::kError),
            std::vector<std::string>{"\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 2, \"Bit\": is missing"});
  EXPECT_EQ(Read()->Cells(col::kProfibusDevice, 1), "5");
  EXPECT_EQ(Read()->Cells(col::kDataType, 2), "");
  EXPECT_EQ(Write()->Cells(col::kDataType, 1), "");
}

TEST_F(SetAccessDialog, ViewGrowsAndEditReturnsTo2000Rows) {
  std::string rows;
  for (int i = 0; i < 2100; ++i) {
    // 2100 rows, more than the 2000 data rows, with device numbers cycling through 0 to 125.
    rows += "<row Data_Type=\"Binary Input\" Eng_Unit=\"0\" ID_PROFIBUS=\"" + std::to_string(i % 126) +
            "\" Position=\"0\" Bit=\"1\" Length=\"\" Mnemonic=\"m" + std::to_string(i + 1) + "\"/>";
  }
  project.Write("BACnet_SetAccess.xml",
                "<BACnet_to_Modbus><BACnet_in_Read>" + rows + "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
  OpenToView();
  // View mode grows the read grid to 2101 rows and keeps numbering; the write grid stays at 2001.
  EXPECT_EQ(Read()->RowCount(), 2101);
  EXPECT_EQ(Read()->Cells(col::kMnemonic, 2100), "m2100");
  EXPECT_EQ(Read()->Cells(0, 2100), "2100");
  EXPECT_EQ(Write()->RowCount(), 2001);
  // Editing again brings the grid back to 2001 rows and clears it, because no rules are passed.
  OpenToEdit(1, 1);
  EXPECT_EQ(Read()->RowCount(), 2001);
  EXPECT_EQ(Read()->Cells(col::kMnemonic, 1), "");
}

class EngUnitPicker : public test_support::ProgramStateTest {
 protected:
  void SetUp() override {
    ProgramStateTest::SetUp();
    picker = std::make_unique<TFBACnet_Eng_Unit>();
  }
  void TearDown() override {
    picker.reset();
    ProgramStateTest::TearDown();
  }
  // The act is queued on the picker and then run inside PickEngUnit's modal loop; the result is
  // the edit field's text on OK and nullopt on Cancel.
  std::optional<std::string> PickWith(const std::string& current, std::function<void()> act) {
    QTimer::singleShot(0, picker.get(), std::move(act));
    return picker->PickEngUnit(current);
  }
  std::string Label() const { return picker->Label5->text().toStdString(); }
  std::string Edit() const { return picker->E_Selected_EU->text().toStdString(); }

  std::unique_ptr<TFBACnet_Eng_Unit> picker;
};

TEST_F(EngUnitPicker, ChoosesByCategoryAndUnit) {
  EXPECT_EQ(picker->windowTitle(), "Select the BACnet Engineering Unit");
  EXPECT_EQ(picker->size(), QSize(450, 306));
  EXPECT_EQ(Label(), "-> unknown");
  // 23 categories and none selected at construction, so the unit list starts empty.
  EXPECT_EQ(picker->CB_Select_Type->count(), 23);
  EXPECT_EQ(picker->CB_Select_Type->currentIndex(), -1);

  // First showing: no category, an empty unit list; the button enters 0.
  const auto first = PickWith("", [this] {
    EXPECT_EQ(picker->CB_Select_Unit->count(), 0);
    picker->Btn_Select_Eng_UnitClick();
    EXPECT_EQ(Edit(), "0");
    EXPECT_EQ(Label(), "-> square-meters");
    picker->CB_Select_Type->setCurrentIndex(22);
    emit picker->CB_Select_Type->activated(22);
    EXPECT_EQ(picker->CB_Select_Unit->count(), 59);
    EXPECT_EQ(picker->CB_Select_Unit->currentText(), "degrees-angular");
    picker->Btn_Select_Eng_UnitClick();
    picker->buttons->Btn_OK->click();
  });
  EXPECT_EQ(first, "90");
  EXPECT_EQ(Label(), "-> degrees-angular");

  // The category stays; typing changes neither the label nor the lists.
  const auto typed = PickWith("95", [this] {
    EXPECT_EQ(Label(), "-> no-units");
    EXPECT_EQ(picker->CB_Select_Unit->count(), 59);
    picker->E_Selected_EU->setText("300");
    picker->buttons->Btn_OK->click();
  });
  EXPECT_EQ(typed, "300");
  EXPECT_EQ(Label(), "-> no-units");

  // Hex input is read too: 0x3E is 62, the same degrees-Celsius label the dialog test showed.
  const auto area = PickWith("0x3E", [this] {
    EXPECT_EQ(Label(), "-> degrees-Celsius");
    picker->CB_Select_Type->setCurrentIndex(1);
    emit picker->CB_Select_Type->activated(1);
    picker->CB_Select_Unit->setCurrentIndex(1);
    EXPECT_EQ(picker->CB_Select_Unit->currentText(), "square-centimeters");
    picker->Btn_Select_Eng_UnitClick();
    picker->buttons->Btn_Cancel->click();
  });
  // Cancel returns nullopt, yet the edit field keeps the 116 that the select button entered.
  EXPECT_EQ(area, std::nullopt);
  EXPECT_EQ(Edit(), "116");
}

class ObjectsMapFlow : public test_support::ProjectTest {
 protected:
  void SetUp() override {
    OpenProject(7);
    // Every test in this fixture starts from the road project's saved set-access file, so the
    // export matches the golden list.
    fs::copy_file(kRoadProject / "BACnet_SetAccess.xml", core::g_bacnet_set_access_file);
  }
  std::string List() const { return test_support::ReadAll(kFixtures / "bacnet" / "v7_bacnet_objects.csv"); }

  platform::ui::MessageRecorder messages;
  platform::ui::FileDialogRecorder files;
};

TEST_F(ObjectsMapFlow, AsksForTheFileAndAppendsCsv) {
  // .csv is added unless the name already ends in it, in any letter case, so "d.txt" becomes
  // "d.txt.csv".
  const std::pair<const char*, const char*> names[] = {
      {"a", "a.csv"}, {"b.csv", "b.csv"}, {"c.CsV", "c.CsV"}, {"d.txt", "d.txt.csv"}};
  for (const auto& [chosen, written] : names) {
    files.QueueAnswer(project.path() / chosen);
    gateway::BACnet_Objects_Map(nullptr);
    EXPECT_TRUE(SameBytes(List(), test_support::ReadAll(project.path() / written))) << chosen;
  }
  ASSERT_FALSE(files.requests().empty());
  // The save dialog opens in the project folder with the CSV filter, and a good export shows no
  // box.
  EXPECT_EQ(files.requests().front().folder, project.path());
  EXPECT_EQ(files.requests().front().filter, "CSV (MS-DOS) (*.csv)");
  EXPECT_TRUE(messages.boxes().empty());

  // With no answer queued, the file dialog counts as cancelled; the file count stays at five, so
  // nothing was written.
  gateway::BACnet_Objects_Map(nullptr);  // cancelled: nothing
  EXPECT_EQ(platform::ListFiles(project.path()).size(), 5u);
}

TEST_F(ObjectsMapFlow, AnExistingFileIsReplacedOnlyOnYes) {
  const fs::path target = project.Write("list.csv", "kept");
  // No and Cancel on the overwrite question both keep the old file; one box is recorded per try.
  for (const Answer answer : {Answer::kNo, Answer::kCancel}) {
    files.QueueAnswer(target);
    messages.QueueAnswer(answer);
    gateway::BACnet_Objects_Map(nullptr);
    EXPECT_EQ(test_support::ReadAll(target), "kept");
  }
  ASSERT_EQ(messages.boxes().size(), 2u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kConfirmYesNoCancel);
  EXPECT_EQ(messages.boxes()[0].text, "The File already exists! Do you want to overwrite the file?");
  files.QueueAnswer(target);
  messages.QueueAnswer(Answer::kYes);
  gateway::BACnet_Objects_Map(nullptr);
  EXPECT_TRUE(SameBytes(List(), test_support::ReadAll(target)));
}

TEST_F(ObjectsMapFlow, ErrorsAreShownAndNothingIsWritten) {
  // An Eng_Unit of "x" gives one error box naming the file, section, row and attribute, and no
  // list is written.
  project.Write("BACnet_SetAccess.xml",
                "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                "Eng_Unit=\"x\" Mnemonic=\"m\"/></BACnet_in_Read></BACnet_to_Modbus>");
  files.QueueAnswer(project.path() / "list");
  gateway::BACnet_Objects_Map(nullptr);
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_EQ(messages.boxes()[0].text,
            "\"BACnet_SetAccess.xml\", \"BACnet_in_Read\", row 1, \"Eng_Unit\": \"x\" is not a number");
  EXPECT_FALSE(fs::exists(project.path() / "list.csv"));

  // A target folder that does not exist and a set-access file that was removed still give just one
  // box, and its text names the list file.
  files.QueueAnswer(project.path() / "missing" / "list");
  messages.Clear();
  fs::remove(core::g_bacnet_set_access_file);
  gateway::BACnet_Objects_Map(nullptr);
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_NE(messages.boxes()[0].text.find("list.csv"), std::string::npos) << messages.boxes()[0].text;
}

}  // namespace
