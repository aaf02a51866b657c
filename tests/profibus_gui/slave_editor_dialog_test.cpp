// The slave editor and its three small dialogs, driven as the user drives
// them: from the network editor, through every page, and on their own.
#include "profibus/slave_editor_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/add_module_dialog.h"
#include "profibus/master_options_dialog.h"
#include "profibus/move_module_dialog.h"
#include "profibus/network_editor.h"
#include "profibus/network_files.h"
#include "profibus/slave_editing.h"
#include "profibus/user_prm_dialog.h"
#include "support/program_state_test.h"
#include "support/temp_dir.h"
#include "support/text_fit.h"
#include "slave_editor_fixture.h"

namespace {

using namespace slave_editor_fixture;
using platform::ui::BoxKind;
using Bytes = std::vector<int32_t>;
using testing::ElementsAre;
using testing::HasSubstr;

// Returns the fill colour of a capability shape, read from the Window role of its palette.
QColor Colour(const QFrame* shape) { return shape->palette().color(QPalette::Window); }

// A slave added from each fixture file through the network editor: every
// module the file allows (Insert all), then each file's own edits on the
// other pages; the record holds the bytes worked out by hand.
struct FixtureSlave {
  // Names the GSD file. It is loaded from the fixture folder through Gsd, and it must come back as
  // Nome_GDS.
  const char* file;
  // Runs inside the editor after Insert all and before OK; it is empty for files that need no
  // further edits.
  std::function<void(TFProfi_Dev&)> edit;
  // Holds the expected Riferimanto of each selected module, in slot order.
  std::vector<int32_t> refs;
  // Num_Inp and Num_Out are the expected totals over the selected modules.
  int32_t in;
  int32_t out;
  Bytes device;                // Prm_Data_Modify
  std::vector<Bytes> modules;  // Prm_Data_Module, in slot order
  // Holds the expected texts of the error boxes, in order; every record here expects none.
  std::vector<std::string> boxes;
  // Runs extra checks on the saved device; nullptr skips them.
  std::function<void(const profibus::Device&)> more;
};

// Lists the module references in Mod_Sel order, so the slot order after a move is checked as well.
std::vector<int32_t> Refs(const profibus::Device& d) {
  std::vector<int32_t> refs;
  for (const auto& module : d.Mod_Sel) refs.push_back(module.Riferimanto);
  return refs;
}

std::vector<Bytes> ModuleBytes(const profibus::Device& d) {
  std::vector<Bytes> modules;
  // Only the first Len_User_Prm_Data bytes of each module count, so a module without parameters
  // gives an empty vector.
  for (const auto& prm : d.Prm_Data_Module) {
    modules.emplace_back(prm.User_Prm_Data.begin(), prm.User_Prm_Data.begin() + prm.Len_User_Prm_Data);
  }
  return modules;
}

void AccentedEdits(TFProfi_Dev& d) {
  // The three accented files must show the same UTF-8 text whatever their encoding. The literal is
  // split so that an escape does not take the next letters as more hex digits.
  EXPECT_EQ(U(d.L_Model_Name1->text()),
            "Model Name = \"Drehzahlw\xC3\xA4"
            "chter 3\xC2\xB0\"");
  d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
  EXPECT_THAT(Rows(d.ACG_User_Prm_Values), ElementsAre("0|\xC3\x9C"
                                                       "berwachung aus",
                                                       "1|Temperatur \xC2\xB0"
                                                       "C",
                                                       "2|Preis \xE2\x82\xAC"));
  // Setting user parameter 1 to 2 makes the only device byte 0x02, the value in the three records.
  ApplyUser(d, 1, "2");
}

std::vector<FixtureSlave> FixtureSlaves() {
  std::vector<FixtureSlave> rows;
  // For compact.gsd, three user bytes are typed by hand, then the capability shapes are checked.
  rows.push_back({"compact.gsd",
                  [](TFProfi_Dev& d) {
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
                    EXPECT_TRUE(WhileOpen(
                        FAddUsrPrm,
                        [] {
                          // The count goes in first, so the grid has room for three bytes.
                          FAddUsrPrm->E_Num_Usr_Prm->setText("3");
                          SetCell(FAddUsrPrm->ASG_Add_Usr_Prm, 1, 1, "01");
                          SetCell(FAddUsrPrm->ASG_Add_Usr_Prm, 2, 1, "02");
                          SetCell(FAddUsrPrm->ASG_Add_Usr_Prm, 3, 1, "a3");
                          FAddUsrPrm->P_Button->Btn_OK->click();
                        },
                        [&] { d.LbButton6->click(); }));
                    EXPECT_EQ(U(d.L_Len_PRM_Man1->text()), "Length Parameters : 3");
                    EXPECT_EQ(U(d.L_PRM_Man1->text()), "PRM inserted : 0x01, 0x02, 0xA3");
                    EXPECT_EQ(Dump(d.ACG_User_RAW), "00: 00 0A 20") << "not in use yet";
                    // Ticking the box puts the typed bytes in the dump. Prm_Data_Modify still
                    // keeps the file's 00 0A 20, and the typed bytes are saved separately in
                    // Data_Usr_PRM_Manually.
                    d.CB_Use_PRM_Man->click();
                    EXPECT_EQ(Dump(d.ACG_User_RAW), "00: 01 02 A3");
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet3);
                    // Green marks a capability the file supports, and red one it does not.
                    for (const QFrame* yes : {d.S_Freeze, d.S_Sync, d.S_Auto_Baud, d.S_Baud_9K6, d.S_Baud_1M5}) {
                      EXPECT_EQ(Colour(yes), QColor(0, 255, 0));
                    }
                    for (const QFrame* no : {d.S_Slave_Add, d.S_Fail, d.S_Baud_31K25, d.S_Baud_3M, d.S_Baud_12M}) {
                      EXPECT_EQ(Colour(no), QColor(255, 0, 0));
                    }
                  },
                  {1},
                  8,
                  8,
                  {0x00, 0x0A, 0x20},
                  {{}},
                  {},
                  [](const profibus::Device& d) {
                    EXPECT_TRUE(d.Use_Usr_PRM_Manually);
                    EXPECT_EQ(d.Len_Usr_PRM_Manually, 3);
                    EXPECT_EQ(d.Data_Usr_PRM_Manually[2], 0xA3);
                    EXPECT_EQ(d.Model_N, "\"FX-C8; compact\"");
                    EXPECT_EQ(d.Index_N, 0x0A11);
                  }});

  // After the move, module 26 leads with its edited bytes 00 64 7F. The other 29 modules follow in
  // order, with no parameter bytes.
  std::vector<int32_t> modular_refs = {26};
  std::vector<Bytes> modular_prm = {{0x00, 0x64, 0x7F}};
  for (int32_t ref = 1; ref <= 30; ++ref) {
    if (ref == 26) continue;
    modular_refs.push_back(ref);
    modular_prm.push_back({});
  }
  rows.push_back({"modular.gsd",
                  [](TFProfi_Dev& d) {
                    // Holds the header plus the 30 modules that Insert all placed.
                    EXPECT_EQ(d.ASG_Sel->RowCount(), 31);
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
                    SelectModule(d, 26);
                    EXPECT_THAT(Rows(d.ACG_Prm_Module), ElementsAre("0|Bit(7)|Fail-safe reaction|1|clear outputs",
                                                                    "1|Unsigned8|Cycle time|20|"));
                    // Fail-safe reaction goes from 1 to 0, and below, the cycle time goes from 20
                    // to 100 (0x64). Together they give the dump 00 64 7F.
                    ApplyModule(d, "0");
                    SelectModulePrm(d, 2);
                    EXPECT_EQ(U(d.E_New_Prm_Value->text()), "20");
                    ApplyModule(d, "101");  // past the range: ignored
                    ApplyModule(d, "100");
                    EXPECT_EQ(Dump(d.ACG_RAW), "00: 00 64 7F");
                    EXPECT_EQ(d.ACG_Prm_Module->SelectedRow(), 2) << "the parameter stays picked";
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet1);
                    // Row 26 is picked. The move dialog offers 30 slots and starts on index 25,
                    // the module's own slot.
                    d.ASG_Sel->SelectCell(0, 26);
                    EXPECT_TRUE(WhileOpen(
                        FMoveModule,
                        [] {
                          EXPECT_EQ(FMoveModule->CB_Pos->count(), 30);
                          EXPECT_EQ(FMoveModule->CB_Pos->currentIndex(), 25);
                          // Index 0 moves the module to the first slot, and the selection follows
                          // it to row 1.
                          FMoveModule->CB_Pos->setCurrentIndex(0);
                          FMoveModule->P_Button->Btn_OK->click();
                        },
                        [&] { d.SB_Move_Position->click(); }));
                    EXPECT_EQ(d.ASG_Sel->Cells(1, 1), "DO 16 with parameters");
                    EXPECT_EQ(d.ASG_Sel->SelectedRow(), 1);
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
                    // User parameter 1 set to 0 gives the device bytes 00 00 00 10 in the record.
                    ApplyUser(d, 1, "0");
                  },
                  modular_refs,
                  185,
                  135,
                  {0x00, 0x00, 0x00, 0x10},
                  modular_prm,
                  {},
                  nullptr});

  rows.push_back({"parameters.gsd",
                  [](TFProfi_Dev& d) {
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
                    SelectModule(d, 1);
                    SelectModulePrm(d, 2);
                    // Module 1's second parameter is a Signed8 at byte 3, with default -1 and
                    // range -10..10.
                    EXPECT_EQ(Row(d.ACG_Prm_Module, 2), "3|Signed8|Offset|-1|");
                    EXPECT_EQ(U(d.L_PRM_Min_Value->text()), "-10");
                    EXPECT_EQ(U(d.L_PRM_Max_Value->text()), "10");
                    EXPECT_EQ(U(d.L_PRM_Def_Value->text()), "-1");
                    EXPECT_EQ(U(d.E_New_Prm_Value->text()), "-1");
                    // Column 0 of ACG_RAW holds the row address, so byte 3 sits in column 4.
                    EXPECT_EQ(d.ACG_RAW->SelectedRow(), 1);
                    EXPECT_EQ(d.ACG_RAW->SelectedCol(), 4) << "the cell of byte 3";
                    // -5 as a Signed8 is 0xFB, which replaces byte 3.
                    ApplyModule(d, "-5");
                    EXPECT_EQ(Row(d.ACG_Prm_Module, 2), "3|Signed8|Offset|-5|");
                    EXPECT_EQ(Dump(d.ACG_RAW), "00: 01 03 E8 FB");
                    SelectModule(d, 2);
                    SelectModulePrm(d, 2);
                    EXPECT_THAT(Rows(d.ACG_Prm_Values), ElementsAre("0|mm", "1|cm", "2|metre"));
                    // Row 2 of the value list, "1|cm", puts 1 in the edit, and LbButton2 applies
                    // it.
                    d.ACG_Prm_Values->SelectCell(0, 2);
                    d.ACG_Prm_ValuesClick();
                    EXPECT_EQ(U(d.E_New_Prm_Value->text()), "1");
                    d.LbButton2->click();
                    EXPECT_EQ(Dump(d.ACG_RAW), "00: 11 55");
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
                    // -100 as a Signed16 starting at byte 3 is FF 9C, the fourth and fifth of the
                    // record's device bytes.
                    ApplyUser(d, 4, "-100");
                    EXPECT_EQ(Row(d.ACG_User_Prm, 4), "3|Signed16|Trim|-100|");
                    EXPECT_EQ(Row(d.ACG_User_Prm, 6), "9||||") << "no definition: Byte only";
                  },
                  {1, 2, 3, 4},
                  80,
                  16,
                  {0x80, 0x21, 0x03, 0xFF, 0x9C, 0x12, 0x34, 0x56, 0x78},
                  {{0x01, 0x03, 0xE8, 0xFB}, {0x11, 0x55}, {}, {0x20}},
                  {},
                  nullptr});

  rows.push_back({"tabs_cr.gsd",
                  [](TFProfi_Dev& d) {
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
                    SelectModule(d, 1);
                    ApplyModule(d, "9");
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
                    // Two values are applied in turn; the record's first device byte, 0x03, is the
                    // one set last.
                    ApplyUser(d, 1, "10");
                    ApplyUser(d, 1, "3");
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet5);
                    EXPECT_TRUE(d.CB_En_Sync->isEnabled());
                    EXPECT_FALSE(d.CB_En_Freeze->isEnabled()) << "the file has no freeze mode";
                    // Ticking sync is saved as Ena_Sync 1, while freeze stays 0.
                    d.CB_En_Sync->setChecked(true);
                  },
                  {1, 2},
                  5,
                  4,
                  {0x03, 0x06},
                  {{0x09}, {}},
                  {},
                  [](const profibus::Device& d) {
                    EXPECT_EQ(d.Ena_Sync, 1);
                    EXPECT_EQ(d.Ena_Freeze, 0);
                  }});

  // The three files share the edits and the record, so each encoding is checked against the same
  // bytes.
  for (const char* file : {"accented_cp1252.gsd", "accented_utf8_bom.gsd", "accented_utf16le_bom.gsd"}) {
    rows.push_back({file, AccentedEdits, {1, 2}, 1, 1, {0x02}, {{}, {}}, {}, nullptr});
  }

  rows.push_back({"odd_case.gsd",
                  [](TFProfi_Dev& d) {
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
                    SelectModule(d, 1);
                    // The value typed as hex text is taken, so module byte 1 becomes 0x10.
                    ApplyModule(d, "0x10");
                    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
                    // 65535 fills two device bytes, FF FF.
                    ApplyUser(d, 1, "65535");
                  },
                  {1, 2},
                  1,
                  1,
                  {0xFF, 0xFF},
                  {{0x00, 0x10}, {}},
                  {},
                  nullptr});
  return rows;
}

TEST_F(SlaveEditorTest, AddASlaveFromEveryFixtureThroughEveryPage) {
  Make(10);
  OpenNetwork();
  // Each record adds one slave, in order, through the network editor's add button.
  const std::vector<FixtureSlave> rows = FixtureSlaves();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FixtureSlave& row = rows[i];
    SCOPED_TRACE(row.file);
    messages.Clear();
    // The next file-dialog answer is the fixture GSD, so the editor opens on that file.
    files.QueueAnswer(Gsd(row.file));
    bool accepted = false;
    EXPECT_TRUE(WhileOpen(
        editor.get(),
        [&] {
          // IDs run 1, 2, 3 and so on, so no two slaves share one.
          editor->E_ID->setText(QString::number(i + 1));
          // Presses Insert all.
          editor->SpeedButton1->click();
          if (row.edit) row.edit(*editor);
          editor->P_Button->Btn_OK->click();
          // An OK that passes hides the editor; a refused OK leaves it shown.
          accepted = !editor->isVisible();
        },
        [&] { network->LbButton1Click(); }));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(Boxes(), row.boxes);
    ASSERT_EQ(network->Devices.size(), i + 1);
    const profibus::Device& d = network->Devices.back();
    EXPECT_EQ(d.ID, static_cast<int32_t>(i + 1));
    EXPECT_EQ(d.Nome_GDS, row.file);
    EXPECT_EQ(Refs(d), row.refs);
    EXPECT_EQ(d.Num_Inp, row.in);
    EXPECT_EQ(d.Num_Out, row.out);
    EXPECT_EQ(d.Prm_Data_Modify, row.device);
    EXPECT_EQ(ModuleBytes(d), row.modules);
    if (row.more) row.more(d);
  }

  // Saved, read back, and opened again: the editor shows what was saved.
  messages.Clear();
  network->bitbtn1Click();
  ASSERT_EQ(network->result(), QDialog::Accepted);
  OpenNetwork();
  ASSERT_EQ(network->Devices.size(), rows.size());
  // Index 2 is the parameters.gsd slave; a copy is kept to compare with after OK.
  const profibus::Device saved = network->Devices[2];
  EXPECT_TRUE(ModifySlave(2, [](TFProfi_Dev& d) {
    EXPECT_EQ(U(d.E_ID->text()), "3");
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|Analog In 2 words|4|0|Yes(4)||", "2|Digital Out 8|0|8|Yes(2)||",
                                             "3|Mixed|68|0|No||", "4|Unit selector|8|8|Yes(1)||"));
    // The module bytes are joined in slot order: 01 03 E8 FB, then 11 55, nothing for module 3,
    // then 20.
    EXPECT_EQ(U(d.L_Prm_Data1->text()), "Prm Data = 0x01, 0x03, 0xE8, 0xFB, 0x11, 0x55, 0x20");
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
    EXPECT_EQ(Dump(d.ACG_User_RAW), "00: 80 21 03 FF 9C 12 34 56 78");
    d.P_Button->Btn_OK->click();
  }));
  const profibus::Device& again = network->Devices[2];
  // OK on the reopened slave must give back the same modules and bytes.
  EXPECT_EQ(Refs(again), Refs(saved));
  EXPECT_EQ(again.Prm_Data_Modify, saved.Prm_Data_Modify);
  EXPECT_EQ(ModuleBytes(again), ModuleBytes(saved));
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(SlaveEditorTest, RefusedOrMissingGsdFileClosesAsCancel) {
  Make(10);
  CopyThreeSlaves();
  OpenNetwork();
  // A file that holds no GSD description at all is refused like one the model cannot hold.
  const std::pair<const char*, const char*> refused[] = {
      {"refused_identifiers.gsd", "\", line 4: "},
      {"refused_offset.gsd", "\", line 8: "},
      {"empty.gsd", "\": holds no GSD description: no Ident_Number"}};
  // Each refused file raises one error box naming the file and the cause. It is not copied into
  // GSD_File and adds no slave.
  for (const auto& [file, cause] : refused) {
    messages.Clear();
    files.QueueAnswer(Gsd(file));
    bool opened = false;
    WhileOpen(
        editor.get(), [&] { opened = true; }, [&] { network->LbButton1Click(); });
    EXPECT_FALSE(opened) << file;
    ASSERT_EQ(messages.boxes().size(), 1u) << file;
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
    EXPECT_THAT(messages.boxes()[0].text,
                HasSubstr(std::string("Error!! The GSD file of the slave cannot be used: \"") + Gsd(file).string() +
                          cause));
    EXPECT_FALSE(fs::exists(project.path() / "GSD_File" / file)) << file;
    EXPECT_EQ(network->Devices.size(), 3u);
  }

  messages.Clear();
  const profibus::Device before = network->Devices[0];
  // Removing the copy a saved slave uses makes Modify refuse before the editor opens. The slave
  // keeps its modules, counts and model.
  fs::remove(project.path() / "GSD_File" / "compact.gsd");
  EXPECT_FALSE(ModifySlave(0, [](TFProfi_Dev&) {}));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error!! The GSD file \"" +
                                              (project.path() / "GSD_File" / "compact.gsd").string() +
                                              "\" of the slave does not exist"});
  EXPECT_EQ(network->Devices[0].Mod_Sel.size(), before.Mod_Sel.size());
  EXPECT_EQ(network->Devices[0].Num_Inp, before.Num_Inp);
  EXPECT_EQ(network->Devices[0].Model_N, before.Model_N);

  // Shown directly, as the main window never does: closes as Cancel too.
  editor->File_GSD = project.path() / "GSD_File" / "compact.gsd";
  editor->show();
  // Events run twice before the check, so the close need not happen within show() itself.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(editor->result(), QDialog::Rejected);
}

// A saved slave opened again: modules by saved index, the hand-typed bytes,
// a module entered by hand changed through the add-module dialog.
TEST_F(SlaveEditorTest, ModifyASavedSlave) {
  Make(10);
  CopyThreeSlaves();
  OpenNetwork();
  // Slave 1 is the second saved slave; its third module was entered by hand.
  ASSERT_TRUE(ModifySlave(1, [](TFProfi_Dev& d) {
    EXPECT_THAT(Rows(d.ASG_Sel),
                ElementsAre("1|DI 8|1|0|No||", "2|Word in/out consistent|16|16|No||", "3|Hand & made|2|1|No||"));
    EXPECT_EQ(U(d.E_TO_Modbus->text()), "2500");
    EXPECT_TRUE(d.CB_En_Modbus_TO->isChecked());
    EXPECT_TRUE(d.CB_Use_PRM_Man->isChecked());
    EXPECT_EQ(U(d.L_PRM_Man1->text()), "PRM inserted : 0x01, 0x02, 0x03");
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
    EXPECT_EQ(Dump(d.ACG_User_RAW), "00: 01 02 03") << "the hand-typed bytes are in use";
    EXPECT_EQ(Row(d.ACG_User_Prm, 1), "0|Bit(7)|Fail-safe reaction|1|clear outputs") << "the file's bytes, as saved";
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet1);
    // Double-clicking the hand module opens the add-module dialog in its modify form, filled with
    // the saved description and bytes.
    EXPECT_TRUE(WhileOpen(
        FAddModule,
        [] {
          EXPECT_EQ(U(FAddModule->windowTitle()), "Modify Module Manually");
          EXPECT_EQ(U(FAddModule->E_Desc_Mod->text()), "Hand & made");
          EXPECT_EQ(Row(FAddModule->ASG_Add_Mod, 1), "00|11|20||||||||||||||");
          // Column 0 is the row address, and the saved identifier is 11 20 (2 in, 1 out). Byte 0
          // becomes 13 and byte 1 is emptied, which leaves 0x13 alone: 4 inputs, as row 3 then
          // shows.
          SetCell(FAddModule->ASG_Add_Mod, 1, 1, "13");
          SetCell(FAddModule->ASG_Add_Mod, 2, 1, "");
          FAddModule->E_Desc_Mod->setText("In 4");
          FAddModule->P_Button->Btn_OK->click();
        },
        [&] { d.ASG_SelDblClickCell(1, 3); }));
    EXPECT_EQ(Row(d.ASG_Sel, 3), "3|In 4|4|0|No||");
    d.P_Button->Btn_OK->click();
  }));
  const profibus::Device& d = network->Devices[1];
  ASSERT_EQ(d.Mod_Sel.size(), 3u);
  EXPECT_EQ(d.Mod_Sel[2].Riferimanto, profibus::kHandModuleReference);
  EXPECT_EQ(d.Mod_Sel[2].Desc_Mod, "In 4");
  EXPECT_EQ(d.Mod_Sel[2].Len_Conf_Mod, 1);
  EXPECT_EQ(d.Mod_Sel[2].Data_Conf_Mod[0], 0x13);
  EXPECT_EQ(d.Mod_Sel[2].Data_Conf_Mod[1], 0);
  // Inputs are 1 + 16 + 4 and outputs 0 + 16 + 0 over the three modules.
  EXPECT_EQ(d.Num_Inp, 21);
  EXPECT_EQ(d.Num_Out, 16);
  EXPECT_EQ(d.Prm_Data_Module.at(1).Len_User_Prm_Data, 0) << "3 saved bytes for a module without parameters";
  EXPECT_EQ(d.Prm_Data_Modify, (Bytes{0x80, 0x00, 0x00, 0x10}));
  EXPECT_EQ(d.Len_Usr_PRM_Manually, 3);
  EXPECT_TRUE(messages.boxes().empty());

  // Read from the device: insert and remove are locked, and the box says so.
  EXPECT_TRUE(ModifySlave(2, [](TFProfi_Dev& d) {
    // Slave 2 was saved with read-from-device and broadcast ticked.
    EXPECT_TRUE(d.CB_Read_Mod_Conf->isChecked());
    EXPECT_FALSE(d.SpeedButton3->isEnabled());
    EXPECT_FALSE(d.SpeedButton4->isEnabled());
    EXPECT_TRUE(d.SpeedButton5->isEnabled());
    EXPECT_TRUE(d.CB_SendBroadcast->isChecked());
    // Unticking read-from-device enables insert again.
    d.CB_Read_Mod_Conf->click();
    EXPECT_TRUE(d.SpeedButton3->isEnabled());
    // Saved bytes of the module's own length replace its defaults.
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
    EXPECT_EQ(Dump(d.ACG_RAW), "00: 00 55");
  }));
}

TEST_F(SlaveEditorTest, ModuleSelectionPage) {
  Make(10);
  // The file allows 2 modules and 40 input bytes, sets no output limit, and lists five modules.
  std::string five = "#Profibus_DP\nIdent_Number = 0x0F05\nMax_Module = 2\nMax_Input_Len = 40\n";
  for (const char* module : {"\"A\" 0x13", "\"B\" 0x23", "\"C\" 0x10", "\"D\" 0x20", "\"E\" 0x30"}) {
    five += std::string("Module = ") + module + "\nEndModule\n";
  }
  const fs::path file = project.Write("five.gsd", five);
  const auto result = Edit(NewSlave(file), [this](TFProfi_Dev& d) {
    EXPECT_EQ(d.AdvPageControl1->currentWidget(), d.AdvTabSheet1);
    EXPECT_EQ(U(d.L_Max_Module->text()), "2");
    EXPECT_EQ(U(d.L_Max_Input->text()), "40");
    // With no output limit in the file, -1 is shown.
    EXPECT_EQ(U(d.L_Max_Output->text()), "-1");
    // An empty selection shows one blank row.
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("||||||"));
    d.SpeedButton1->click();
    // Insert all places A and B, then raises one box for each of C, D and E.
    EXPECT_EQ(Boxes(), std::vector<std::string>(3, "maximum number of modules has already reached"));
    // 0x13 gives 4 input bytes and 0x23 gives 4 output bytes.
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|A|4|0|No||", "2|B|0|4|No||"));
    EXPECT_EQ(U(d.L_Input->text()), "4");
    EXPECT_EQ(U(d.L_Output->text()), "4");

    messages.Clear();
    // Double-clicking C in the available list tries an insert and is refused the same way.
    d.ASG_Ava->SelectCell(0, 3);
    d.ASG_AvaDblClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"maximum number of modules has already reached"});
    d.ASG_Sel->SelectCell(0, 1);
    d.MovesModuleOver1Click();  // the first row stays
    d.ASG_Sel->SelectCell(0, 2);
    d.MovesModuleBelow1Click();  // the last row stays
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|A|4|0|No||", "2|B|0|4|No||"));
    // With B selected on row 2, moving up swaps it with A, and the selection follows it.
    d.MovesModuleOver1Click();
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|B|0|4|No||", "2|A|4|0|No||"));
    EXPECT_EQ(d.ASG_Sel->SelectedRow(), 1);
    d.MovesModuleBelow1Click();
    EXPECT_EQ(d.ASG_Sel->Cells(1, 2), "B");
    EXPECT_EQ(d.ASG_Sel->SelectedRow(), 2);
    d.SpeedButton4->click();  // B goes
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|A|4|0|No||"));
    d.ASG_Ava->SelectCell(0, 3);
    // A single click shows C's identifier byte, 0x10, after the address column.
    d.ASG_AvaClick();
    EXPECT_EQ(Row(d.ASG_Conf, 1), "10|||||||||||||||");
    // There is room again since B was removed; 0x10 gives 1 input byte.
    d.SpeedButton3->click();
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|A|4|0|No||", "2|C|1|0|No||"));
    bool opened = false;
    WhileOpen(
        FAddModule, [&] { opened = true; }, [&] { d.ASG_SelDblClickCell(1, 2); });
    EXPECT_FALSE(opened) << "only a module entered by hand opens the add-module dialog";
    // Removes every selected module, back to the blank row.
    d.SpeedButton2->click();
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("||||||"));
    d.SpeedButton4->click();  // nothing to remove
    // Ticking read-from-device locks insert and remove, while Insert all stays enabled.
    d.CB_Read_Mod_Conf->click();
    EXPECT_FALSE(d.SpeedButton3->isEnabled());
    EXPECT_FALSE(d.SpeedButton4->isEnabled());
    EXPECT_TRUE(d.SpeedButton1->isEnabled());
    d.P_Button->Btn_OK->click();
  });
  ASSERT_TRUE(result.has_value());
  // The tick and the empty selection are what the editor hands back.
  EXPECT_TRUE(result->CB_Read_Mod_Conf);
  EXPECT_TRUE(result->GSDFile.Selected_Modules.empty());

  // The identifier bytes of a long module: the first 16 only.
  messages.Clear();
  Edit(NewSlave(Gsd("modular.gsd")), [](TFProfi_Dev& d) {
    d.ASG_Ava->SelectCell(1, 24);  // Long 35
    d.ASG_AvaClick();
    EXPECT_EQ(Row(d.ASG_Conf, 1), "CF|47|47|01|02|03|04|05|06|07|08|09|0A|0B|0C|0D");
    d.ASG_Ava->SelectCell(1, 1);
    d.ASG_AvaClick();
    EXPECT_EQ(Row(d.ASG_Conf, 1), "10|||||||||||||||");
  });
  // The file's limits refuse with their texts.
  Edit(NewSlave(Gsd("compact.gsd")), [this](TFProfi_Dev& d) {
    d.ASG_Ava->SelectCell(0, 1);
    // The second insert passes the file's module limit and gets the one box.
    d.SpeedButton3->click();
    d.SpeedButton3->click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"maximum number of modules has already reached"});
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  });
}

TEST_F(SlaveEditorTest, ModulesEnteredByHand) {
  Make(10);
  const auto result = Edit(NewSlave(Gsd("compact.gsd")), [this](TFProfi_Dev& d) {
    // SpeedButton5 opens the add-module dialog for a new hand module.
    EXPECT_TRUE(WhileOpen(
        FAddModule,
        [this] {
          EXPECT_EQ(U(FAddModule->windowTitle()), "Add Module Manually");
          EXPECT_EQ(U(FAddModule->E_Desc_Mod->text()), "Module") << "the design text is replaced";
          // Row 2 starts at address 10, which is byte 16.
          EXPECT_EQ(Row(FAddModule->ASG_Add_Mod, 2), "10||||||||||||||||");
          // C1 07 03 alone is refused, and the dialog stays open.
          SetCell(FAddModule->ASG_Add_Mod, 1, 1, "C1");
          SetCell(FAddModule->ASG_Add_Mod, 2, 1, "07");
          SetCell(FAddModule->ASG_Add_Mod, 3, 1, "03");
          FAddModule->P_Button->Btn_OK->click();
          EXPECT_EQ(Boxes(), std::vector<std::string>{"Error decode Module Configuration!"});
          EXPECT_TRUE(FAddModule->isVisible());
          // The last byte is still being typed when OK is pressed.
          StringGrid* grid = FAddModule->ASG_Add_Mod;
          // The fourth byte, in column 4, is put in an editor and typed without committing, so OK
          // must still take AA.
          grid->View()->setCurrentIndex(grid->View()->model()->index(0, 4));
          grid->View()->edit(grid->View()->model()->index(0, 4));
          auto* typing = qobject_cast<QLineEdit*>(grid->View()->indexWidget(grid->View()->model()->index(0, 4)));
          ASSERT_NE(typing, nullptr);
          typing->setText("AA");
          FAddModule->E_Desc_Mod->setText("Special");
          FAddModule->P_Button->Btn_OK->click();
        },
        [&] { d.SpeedButton5->click(); }));
    // The module is added with 4 input and 8 output bytes.
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|Special|4|8|No||"));

    // A second module, no limits applied; the description typed last stays.
    EXPECT_TRUE(WhileOpen(
        FAddModule,
        [] {
          EXPECT_EQ(U(FAddModule->E_Desc_Mod->text()), "Special");
          EXPECT_EQ(Row(FAddModule->ASG_Add_Mod, 1), "00||||||||||||||||") << "emptied before each use";
          SetCell(FAddModule->ASG_Add_Mod, 1, 1, "13");
          FAddModule->P_Button->Btn_OK->click();
        },
        [&] { d.SpeedButton5->click(); }));
    ASSERT_EQ(d.ASG_Sel->RowCount(), 3);
    d.P_Button->Btn_OK->click();
  });
  ASSERT_TRUE(result.has_value());
  const auto& modules = result->GSDFile.Selected_Modules;
  ASSERT_EQ(modules.size(), 2u);
  // Both modules carry the hand reference and have no parameter bytes.
  EXPECT_EQ(modules[0].Module_Reference, profibus::kHandModuleReference);
  EXPECT_EQ(modules[0].Config, (std::vector<uint8_t>{0xC1, 0x07, 0x03, 0xAA}));
  EXPECT_EQ(modules[0].Ext_Module_Prm_Data_Len, 0);
  EXPECT_EQ(modules[1].Config, std::vector<uint8_t>{0x13});

  // A saved module of 20 bytes fills row 2 up to column 4, and is refused
  // as it stands (one identifier takes at most 18 bytes).
  messages.Clear();
  SlaveEditorPreset saved = NewSlave(Gsd("compact.gsd"));
  // New_Dev 0 opens the preset as a saved slave.
  saved.New_Dev = 0;
  saved.List_Mod_Sel.resize(1);
  saved.Lista_Prm_Data_Mod.resize(1);
  saved.List_Mod_Sel[0].Riferimanto = profibus::kHandModuleReference;
  saved.List_Mod_Sel[0].Desc_Mod = "Twenty";
  saved.List_Mod_Sel[0].Len_Conf_Mod = 20;
  // Fills bytes 0x10 to 0x23. Row 2 of the grid holds bytes 16..19, which are 0x20 to 0x23.
  for (int k = 0; k < 20; ++k) saved.List_Mod_Sel[0].Data_Conf_Mod[k] = static_cast<uint8_t>(0x10 + k);
  Edit(saved, [this](TFProfi_Dev& d) {
    // The hand module is double-clicked, and after the refused OK the dialog ends as Cancel.
    EXPECT_TRUE(WhileOpen(
        FAddModule,
        [this] {
          EXPECT_EQ(Row(FAddModule->ASG_Add_Mod, 2), "10|20|21|22|23||||||||||||");
          FAddModule->P_Button->Btn_OK->click();
          EXPECT_EQ(Boxes(), std::vector<std::string>{"Error decode Module Configuration!"});
        },
        [&] { d.ASG_SelDblClickCell(0, 1); }));
    EXPECT_EQ(d.ASG_Sel->Cells(1, 1), "Twenty") << "Cancel changes nothing";
  });
}

TEST_F(SlaveEditorTest, ParameterPagesEdges) {
  Make(10);
  std::string bytes;
  // Builds "1,2,...,17": the module's 17 constant parameter bytes.
  for (int i = 1; i <= 17; ++i) bytes += (i > 1 ? "," : "") + std::to_string(i);
  const fs::path file =
      project.Write("seventeen.gsd",
                    "#Profibus_DP\nIdent_Number = 0x0F17\nMax_Module = 2\nModule = \"Seventeen\" 0x10\n"
                    "Ext_Module_Prm_Data_Len = 17\nExt_User_Prm_Data_Const(0) = " +
                        bytes + "\nEndModule\n");
  Edit(NewSlave(file), [](TFProfi_Dev& d) {
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
    // Before any insert, the page shows a blank row and an empty dump.
    EXPECT_THAT(Rows(d.ACG_Sel_Prm), ElementsAre("||||"));
    EXPECT_EQ(Dump(d.ACG_RAW), "00:");
    d.LbButton3->click();  // Default with no module: nothing
    EXPECT_THAT(Rows(d.ACG_Prm_Values), ElementsAre("|"));
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet1);
    // Insert all adds the one module, which is then picked on the parameter page.
    d.SpeedButton1->click();
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
    EXPECT_EQ(d.ACG_Sel_Prm->SelectedRow(), 1);
    EXPECT_EQ(Row(d.ACG_Sel_Prm, 1), "1|Seventeen|1|0|Yes(17)");
    // Each dump row holds 16 bytes, so the second row, at address 10, holds the 17th byte alone.
    EXPECT_EQ(Dump(d.ACG_RAW), "00: 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 | 10: 11");
    // That leaves column 2 of the second row empty.
    EXPECT_EQ(d.ACG_RAW->Cells(2, 2), "");
  });

  // The device page's byte of the picked parameter is selected in its dump.
  Edit(NewSlave(Gsd("parameters.gsd")), [](TFProfi_Dev& d) {
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
    EXPECT_EQ(d.ACG_User_Prm->SelectedRow(), 1);
    EXPECT_EQ(U(d.L_User_Prm_Def_Val->text()), "1");
    // Row 5 reads four bytes from byte 5, with a maximum of 4294967295. Column 0 of ACG_User_RAW
    // is the address, so byte 5 is column 6. Its bytes 12 34 56 78 read as 305419896.
    d.ACG_User_Prm->SelectCell(0, 5);
    d.ACG_User_PrmClick();
    EXPECT_EQ(d.ACG_User_RAW->SelectedCol(), 6);
    EXPECT_EQ(U(d.L_User_Prm_Max_Val->text()), "4294967295");
    EXPECT_EQ(U(d.E_New_User_Prm_Val->text()), "305419896");
    EXPECT_THAT(Rows(d.ACG_User_Prm_Values), ElementsAre("|")) << "no text list";
    d.ACG_User_Prm->SelectCell(0, 3);
    d.ACG_User_PrmClick();
    EXPECT_EQ(U(d.L_User_Prm_Min_Val->text()), "-1") << "an allowed-value list";
    EXPECT_THAT(Rows(d.ACG_User_Prm_Values), ElementsAre("1|", "2|", "3|"));
    // 4 is outside the list 1, 2, 3, so LbButton4 leaves 3.
    d.E_New_User_Prm_Val->setText("4");
    d.LbButton4->click();
    EXPECT_EQ(Row(d.ACG_User_Prm, 3), "2|Unsigned8|Filter|3|") << "not in the list";
    d.E_New_User_Prm_Val->setText("2");
    d.LbButton4->click();
    EXPECT_EQ(Row(d.ACG_User_Prm, 3), "2|Unsigned8|Filter|2|");
    EXPECT_EQ(d.ACG_User_Prm->SelectedRow(), 3) << "the parameter stays picked";
    // LbButton5 brings back 3.
    d.LbButton5->click();
    EXPECT_EQ(Row(d.ACG_User_Prm, 3), "2|Unsigned8|Filter|3|");
  });
}

TEST_F(SlaveEditorTest, OkChecksAndTheirBoxes) {
  Make(10);
  const auto result = Edit(NewSlave(Gsd("compact.gsd")), [this](TFProfi_Dev& d) {
    EXPECT_EQ(U(d.E_TO_Modbus->text()), "1000");
    d.SpeedButton1->click();
    // 127 is above the allowed 0..126.
    d.E_ID->setText("127");
    d.P_Button->Btn_OK->click();
    d.E_ID->setText("126");
    // The next OK has a non-integer Modbus ID.
    d.E_ID_Modbus->setText("seven");
    d.P_Button->Btn_OK->click();
    d.E_ID_Modbus->setText("7");
    // The next has a timeout below 100, with its box ticked.
    d.CB_En_Modbus_TO->setChecked(true);
    d.E_TO_Modbus->setText("99");
    d.P_Button->Btn_OK->click();
    // 8000000 is in range, but broadcast is refused because compact's slave has 8 input bytes.
    d.E_TO_Modbus->setText("8000000");
    d.CB_SendBroadcast->setChecked(true);
    d.P_Button->Btn_OK->click();
    ASSERT_TRUE(d.isVisible());
    // The last OK passes, and the dialog closes.
    d.CB_SendBroadcast->setChecked(false);
    d.P_Button->Btn_OK->click();
  });
  // The four boxes come in the order of the OKs: two errors, then two warnings.
  std::vector<std::pair<BoxKind, std::string>> boxes;
  for (const auto& box : messages.boxes()) boxes.emplace_back(box.kind, box.text);
  EXPECT_THAT(
      boxes,
      ElementsAre(
          std::pair{BoxKind::kError,
                    std::string("Slave ID is not correct or it already used. ID must to be between 0 and 126")},
          std::pair{BoxKind::kError, std::string("Error!! The Modbus ID of the slave must be an integer number")},
          std::pair{BoxKind::kWarning,
                    std::string("Error!! Timeout in Modbus must be between 100 and 8000000 milliseconds")},
          std::pair{BoxKind::kWarning, std::string("Error!! If the Send in Broadcast is selected the device "
                                                   "cannot have data in Input")}));
  ASSERT_TRUE(result.has_value());
  // The editor hands back the last typed texts.
  EXPECT_EQ(result->E_ID, "126");
  EXPECT_EQ(result->E_ID_Modbus, "7");
  EXPECT_EQ(result->E_TO_Modbus, "8000000");
  EXPECT_TRUE(result->CB_En_Modbus_TO);

  // Cancel hands nothing back.
  EXPECT_EQ(Edit(NewSlave(Gsd("compact.gsd")), [](TFProfi_Dev& d) { d.P_Button->Btn_Cancel->click(); }), std::nullopt);
}

TEST_F(SlaveEditorTest, VariantsHideAndUntick) {
  // Each row gives, per variant, which controls show, the timeout caption, the left edge of the
  // timeout edit, and the boxes of the first OK.
  struct Row {
    int variant;
    bool modbus_id;
    bool broadcast;
    bool timeout;
    const char* caption;
    int edit_left;
    std::vector<std::string> boxes;  // of the first OK
  };
  const std::string modbus_id = "Error!! The Modbus ID of the slave must be an integer number";
  const std::string timeout = "Error!! Timeout in Modbus must be between 100 and 8000000 milliseconds";
  // Variant 10 stops at the bad Modbus ID. Variants 5 and 7 have no Modbus ID and stop at the
  // timeout of 5. Variant 8 shows no timeout, so its first OK passes.
  const Row rows[] = {
      {10, true, true, true, "Reset data if Modbus master doesn't poll the slave in", 344, {modbus_id}},
      {5, false, true, true, "Reset data if DeviceNet master doesn't write data with slave in", 405, {timeout}},
      {7, false, false, true, "Reset data if BACnet master doesn't write data with slave in", 385, {timeout}},
      {8, false, true, false, "Reset data if Profinet master doesn't poll the slave in", 385, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.variant);
    Make(row.variant);
    SlaveEditorPreset preset = NewSlave(Gsd("parameters.gsd"));  // neither sync nor freeze
    preset.CB_SendBroadcast = true;
    preset.CB_Read_Mod_Conf = true;
    preset.CB_En_Modbus_TO = true;
    preset.CB_En_Sync = true;
    preset.CB_En_Freeze = true;
    preset.E_TO_Modbus = "5";  // fails where the box is ticked
    preset.E_ID_Modbus = "x";  // not an integer
    messages.Clear();
    const auto result = Edit(preset, [&](TFProfi_Dev& d) {
      EXPECT_EQ(d.E_ID_Modbus->isVisibleTo(&d), row.modbus_id);
      EXPECT_EQ(d.CB_SendBroadcast->isVisibleTo(d.AdvTabSheet5), row.broadcast);
      EXPECT_EQ(d.E_TO_Modbus->isVisibleTo(d.AdvTabSheet5), row.timeout);
      EXPECT_EQ(U(d.CB_En_Modbus_TO->text()), row.caption);
      EXPECT_EQ(d.E_TO_Modbus->x(), row.edit_left);
      // The file has neither sync nor freeze, so both come unticked and sync is disabled.
      EXPECT_FALSE(d.CB_En_Sync->isEnabled());
      EXPECT_FALSE(d.CB_En_Sync->isChecked());
      EXPECT_FALSE(d.CB_En_Freeze->isChecked());
      EXPECT_EQ(d.SpeedButton3->isEnabled(), !row.broadcast) << "read-from-device is ticked where it shows";
      d.P_Button->Btn_OK->click();
      EXPECT_EQ(Boxes(), row.boxes);
      // A second OK with valid values follows wherever the first was refused.
      if (d.isVisible()) {
        d.E_ID_Modbus->setText("3");
        d.E_TO_Modbus->setText("500");
        d.P_Button->Btn_OK->click();
      }
    });
    ASSERT_TRUE(result.has_value());
    // Hidden controls come back unticked. Broadcast and read-from-device stay ticked only where
    // broadcast shows, and the timeout only where it shows.
    EXPECT_EQ(result->CB_SendBroadcast, row.broadcast);
    EXPECT_EQ(result->CB_Read_Mod_Conf, row.broadcast);
    EXPECT_EQ(result->CB_En_Modbus_TO, row.timeout);
    EXPECT_FALSE(result->CB_En_Sync);
  }
}

TEST_F(SlaveEditorTest, UserParameterDialog) {
  Make(10);
  SlaveEditorPreset saved = NewSlave(Gsd("compact.gsd"));
  saved.New_Dev = 0;
  // 17 saved hand bytes, E0 to F0, with their use left off.
  saved.App_Len_Usr_PRM_Manually = 17;
  for (int i = 0; i < 17; ++i) saved.App_Data_Usr_PRM_Manually[i] = static_cast<uint8_t>(0xE0 + i);
  const auto result = Edit(saved, [this](TFProfi_Dev& d) {
    EXPECT_FALSE(d.CB_Use_PRM_Man->isChecked());
    EXPECT_TRUE(WhileOpen(
        FAddUsrPrm,
        [this] {
          TFAddUsrPrm& u = *FAddUsrPrm;
          EXPECT_EQ(U(u.E_Num_Usr_Prm->text()), "17");
          EXPECT_EQ(Dump(u.ASG_Add_Usr_Prm), "00: E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF | 10: F0");
          // Typed over key by key, "18" passes through "1": one row, then two.
          TypeOver(u.E_Num_Usr_Prm, "18");
          // Rows hold 16 bytes each, so 18 bytes need the header plus two rows.
          EXPECT_EQ(u.ASG_Add_Usr_Prm->RowCount(), 3);
          EXPECT_EQ(u.ASG_Add_Usr_Prm->Cells(1, 2), "F0") << "cells keep their texts";
          u.E_Num_Usr_Prm->setText("300");
          // 300 is cut to 237 in the field.
          EXPECT_EQ(U(u.E_Num_Usr_Prm->text()), "237");
          // 237 bytes need 15 rows, the last at address E0, which is byte 224.
          EXPECT_EQ(u.ASG_Add_Usr_Prm->RowCount(), 16);
          EXPECT_EQ(u.ASG_Add_Usr_Prm->Cells(0, 15), "E0");
          SetCell(u.ASG_Add_Usr_Prm, 13, 15, "AB");  // byte 236, the last
          // Shrinking to no rows and growing back within one opening keeps the cells' texts.
          for (const char* count : {"", "2", "237"}) TypeOver(u.E_Num_Usr_Prm, count);
          EXPECT_EQ(u.ASG_Add_Usr_Prm->Cells(13, 15), "AB") << "shrunk to no row, then grown back";
          EXPECT_EQ(u.ASG_Add_Usr_Prm->Cells(1, 2), "F0");
          EXPECT_EQ(u.ASG_Add_Usr_Prm->Cells(1, 1), "E0");
          u.E_Num_Usr_Prm->setText("18");
          u.P_Button->Btn_OK->click();  // byte 17 is empty
          EXPECT_EQ(Boxes(), std::vector<std::string>{"Error on the User Parameters!"});
          // 1FF does not fit a byte and gets a second box; the lowercase ff below is taken.
          SetCell(u.ASG_Add_Usr_Prm, 2, 2, "1FF");
          u.P_Button->Btn_OK->click();
          EXPECT_EQ(messages.boxes().size(), 2u);
          SetCell(u.ASG_Add_Usr_Prm, 2, 2, "ff");
          u.P_Button->Btn_OK->click();
        },
        [&] { d.LbButton6->click(); }));
    EXPECT_EQ(U(d.L_Len_PRM_Man1->text()), "Length Parameters : 18");
    // The 18 bytes end with the typed FF.
    EXPECT_THAT(U(d.L_PRM_Man1->text()), HasSubstr("0xEF, 0xF0, 0xFF"));
    // A count of 0 is taken, with no bytes; what the last use typed past its
    // count is gone.
    EXPECT_TRUE(WhileOpen(
        FAddUsrPrm,
        [] {
          EXPECT_EQ(Dump(FAddUsrPrm->ASG_Add_Usr_Prm),
                    "00: E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF | 10: F0 FF");
          FAddUsrPrm->E_Num_Usr_Prm->setText("237");
          EXPECT_EQ(FAddUsrPrm->ASG_Add_Usr_Prm->Cells(13, 15), "");
          // A count of 0 is accepted.
          FAddUsrPrm->E_Num_Usr_Prm->setText("0");
          FAddUsrPrm->P_Button->Btn_OK->click();
        },
        [&] { d.LbButton6->click(); }));
    EXPECT_EQ(U(d.L_PRM_Man1->text()), "PRM inserted : ");
    // Left at a larger count by a Cancel, the next opening cuts those rows:
    // raising the count must not bring their bytes back.
    EXPECT_TRUE(WhileOpen(
        FAddUsrPrm,
        [] {
          FAddUsrPrm->E_Num_Usr_Prm->setText("237");
          SetCell(FAddUsrPrm->ASG_Add_Usr_Prm, 13, 15, "CD");
          FAddUsrPrm->reject();
        },
        [&] { d.LbButton6->click(); }));
    EXPECT_TRUE(WhileOpen(
        FAddUsrPrm,
        [] {
          FAddUsrPrm->E_Num_Usr_Prm->setText("237");
          EXPECT_EQ(FAddUsrPrm->ASG_Add_Usr_Prm->Cells(13, 15), "");
          FAddUsrPrm->reject();
        },
        [&] { d.LbButton6->click(); }));
    d.P_Button->Btn_OK->click();
  });
  ASSERT_TRUE(result.has_value());
  // The length is 0, while the 18th byte is kept.
  EXPECT_EQ(result->GSDFile.Len_Usr_PRM_Manually, 0);
  EXPECT_EQ(result->GSDFile.Data_Usr_PRM_Manually[17], 0xFF) << "bytes past the count stay";
}

// The byte whose text is the widest at the application's font.
uint8_t WidestByte() {
  const QFontMetrics metrics(QApplication::font());
  const auto width = [&metrics](int byte) {
    return metrics.horizontalAdvance(QString::fromStdString(profibus::HexByte(static_cast<uint8_t>(byte))));
  };
  // Starts from byte 0. A byte replaces the widest only when it is strictly wider, so ties keep
  // the lowest byte.
  int widest = 0;
  for (int byte = 1; byte <= 0xFF; ++byte) {
    if (width(byte) > width(widest)) widest = byte;
  }
  return static_cast<uint8_t>(widest);
}

// Fills columns 1..16 of every data row; column 0 holds the address.
void FillByteCells(StringGrid* grid, uint8_t byte) {
  for (int row = 1; row < grid->RowCount(); ++row) {
    for (int col = 1; col <= 16; ++col) grid->SetCells(col, row, profibus::HexByte(byte));
  }
}

// A hex grid as shown: every column whole inside the table with no
// horizontal scroll bar, each header text and each cell text inside its
// column; the vertical scroll bar only where the rows overflow.
void ExpectAllColumnsShow(StringGrid* grid, bool rows_overflow) {
  const std::string name = U(grid->objectName());
  SCOPED_TRACE(name);
  for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();  // the bars follow queued
  QTableView* table = grid->View();
  ASSERT_TRUE(table->isVisible());
  EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
  EXPECT_EQ(table->verticalScrollBar()->isVisible(), rows_overflow);
  const QHeaderView* header = table->horizontalHeader();
  const int last = header->count() - 1;
  EXPECT_EQ(header->sectionViewportPosition(0), 0);
  // The last section's right edge inside the viewport width means no column is cut.
  EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), table->viewport()->width())
      << "the last column, " << grid->Cells(last, 0) << ", is cut";
  const QAbstractItemView* cells = table;
  for (int col = 0; col <= last; ++col) {
    // No cell may need more width than its column has.
    EXPECT_LE(cells->sizeHintForColumn(col), header->sectionSize(col)) << "cells of column " << grid->Cells(col, 0);
  }
  // A cut-text line that names the grid as a path element means a text inside that grid is cut.
  for (const std::string& line : test_support::CutTexts(grid->window())) {
    EXPECT_EQ(line.find(" " + name + "/"), std::string::npos) << line;
    EXPECT_EQ(line.find("/" + name + "/"), std::string::npos) << line;
  }
}

// The hex grids of the slave editor and of its two hand-entry dialogs show
// all of their columns, crowded with their widest bytes and their most rows,
// in every variant, with the built-in texts and with every text long.
TEST_F(SlaveEditorTest, HexGridsShowAllTheirColumns) {
  const uint8_t widest = WidestByte();
  // Gives count copies of the widest byte, in decimal and comma-separated, as the GSD file takes
  // them.
  const auto list = [widest](int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k) bytes += (k > 0 ? "," : "") + std::to_string(widest);
    return bytes;
  };
  // A module of 16 identifier bytes with as many parameter bytes as a slave
  // takes, and as many typed by hand.
  const fs::path file = project.Write(
      "crowded.gsd", "#Profibus_DP\nIdent_Number = 0x0F17\nMax_Module = 2\nModule = \"Crowded\" " + list(16) +
                         "\nExt_Module_Prm_Data_Len = " + std::to_string(profibus::kMaxManualPrmBytes) +
                         "\nExt_User_Prm_Data_Const(0) = " + list(profibus::kMaxManualPrmBytes) + "\nEndModule\n");
  // The hand bytes are in use at the largest count, and every one is the widest byte.
  SlaveEditorPreset preset = NewSlave(file);
  preset.App_Use_Usr_PRM_Manually = true;
  preset.App_Len_Usr_PRM_Manually = profibus::kMaxManualPrmBytes;
  preset.App_Data_Usr_PRM_Manually.fill(widest);
  std::vector<std::string> long_texts;
  // Every language text is replaced by a long one.
  for (int n = 0; n < core::kLangTextCount; ++n) {
    long_texts.push_back("STR" + std::to_string(n) + " = Wide Words Without Wrapping, Wide Words Without Wrapping");
  }
  for (int variant = 0; variant < core::kVariantCount; ++variant) {
    for (const bool long_language : {false, true}) {
      SCOPED_TRACE(testing::Message() << "variant " << variant << (long_language ? ", long texts" : ""));
      Make(variant);
      if (long_language) {
        // The texts are applied, then Set_Lang makes each dialog take them again.
        core::ApplyLanguageLines(long_texts);
        editor->Set_Lang();
        add_module->Set_Lang();
        user_prm->Set_Lang();
      }
      Edit(preset, [&](TFProfi_Dev& d) {
        d.ASG_Ava->SelectCell(0, 1);
        d.ASG_AvaClick();
        EXPECT_EQ(d.ASG_Conf->Cells(15, 1), profibus::HexByte(widest));
        // One row of identifier bytes needs no vertical bar.
        ExpectAllColumnsShow(d.ASG_Conf, false);
        d.SpeedButton1->click();
        d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
        // The last row is at address E0, so the rows pass the view and a vertical bar is expected.
        EXPECT_EQ(d.ACG_User_RAW->Cells(0, 15), "E0");
        ExpectAllColumnsShow(d.ACG_User_RAW, true);
        d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
        EXPECT_EQ(d.ACG_RAW->Cells(0, 15), "E0");
        ExpectAllColumnsShow(d.ACG_RAW, true);
        d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet1);
        EXPECT_TRUE(WhileOpen(
            FAddModule,
            [&] {
              FillByteCells(FAddModule->ASG_Add_Mod, widest);
              ExpectAllColumnsShow(FAddModule->ASG_Add_Mod, false);
            },
            [&] { d.SpeedButton5->click(); }));
        d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
        EXPECT_TRUE(WhileOpen(
            FAddUsrPrm,
            [&] {
              FAddUsrPrm->E_Num_Usr_Prm->setText(QString::number(profibus::kMaxManualPrmBytes));
              FillByteCells(FAddUsrPrm->ASG_Add_Usr_Prm, widest);
              EXPECT_EQ(FAddUsrPrm->ASG_Add_Usr_Prm->Cells(0, 15), "E0");
              ExpectAllColumnsShow(FAddUsrPrm->ASG_Add_Usr_Prm, true);
            },
            [&] { d.LbButton6->click(); }));
      });
    }
  }
}

TEST_F(SlaveEditorTest, CaptionsAndSizes) {
  TFProfi_Dev& d = Make(10);
  EXPECT_EQ(U(d.windowTitle()), "PROFIBUS Device");
  EXPECT_EQ(U(d.AdvPageControl1->tabText(1)), "  User Parameters  ");
  EXPECT_EQ(U(d.AdvPageControl1->tabText(2)), "  Module Parameters  ");
  EXPECT_EQ(d.ACG_Prm_Values->Cells(1, 0), "Value Descrtiption");
  EXPECT_EQ(d.ASG_Sel->Cells(6, 0), "OAdd");
  EXPECT_EQ(U(d.SpeedButton5->toolTip()), "Add a module manually");
  EXPECT_EQ(U(d.capability_labels.back()->text()), "Not Supported");
  EXPECT_EQ(U(d.CB_SendBroadcast->text()), "Send in Broadcast");
  EXPECT_EQ(U(add_module->windowTitle()), "Add Module Manually");
  EXPECT_EQ(U(add_module->Label1->text()), "Insert the Configuration of Module (HEX)");
  EXPECT_EQ(U(add_module->P_Title->L_SW_Code->text()), "KS48102");
  EXPECT_EQ(U(user_prm->Label2->text()), "Insert the number of User and Modules Parameters");
  EXPECT_EQ(U(move_module->windowTitle()), "Change Module Position");
  // These are the fixed heights of the three small dialogs.
  EXPECT_EQ(add_module->height(), 286);
  EXPECT_EQ(user_prm->height(), 320);
  EXPECT_EQ(move_module->height(), 167);

  // Each "STRn = text" line replaces text n, and Set_Lang makes the dialogs show it.
  core::ApplyLanguageLines({"STR203 = Profibus-Geraet", "STR359 = Modul von Hand"});
  d.Set_Lang();
  add_module->Set_Lang();
  EXPECT_EQ(U(d.windowTitle()), "Profibus-Geraet");
  EXPECT_EQ(U(add_module->windowTitle()), "Modul von Hand");
}

// The labels of lists of bytes and of names from the file keep to their room
// at 3 and at 63 modules, in English and in a language of longer texts:
// inside the page and the window, over none of their neighbours, their text
// whole, shown whole or cut with all of it in the tooltip.
TEST_F(SlaveEditorTest, ListsAndNamesKeepToTheirRoom) {
  Make(10);
  const std::string model = "Remote I/O station for 63 modules with channel diagnosis";
  const std::string vendor = "Fixture Works Industrial Automation Components";
  const fs::path file =
      project.Write("long.gsd", "#Profibus_DP\nVendor_Name = \"" + vendor + "\"\nModel_Name = \"" + model +
                                    "\"\nIdent_Number = 0x0F63\nMax_Module = 63\n"
                                    "Module = \"AI 4 with parameters\" 0x53\n"
                                    "Ext_Module_Prm_Data_Len = 4\n"
                                    "Ext_User_Prm_Data_Const(0) = 0x11,0x22,0x33,0x44\nEndModule\n"
                                    "Module = \"AO 2 with parameters\" 0x61\n"
                                    "Ext_Module_Prm_Data_Len = 3\n"
                                    "Ext_User_Prm_Data_Const(0) = 0x55,0x66,0x77\nEndModule\n");
  SlaveEditorPreset preset = NewSlave(file);
  // The hand bytes are set at the largest count, each 0xA5, and hand is built as the text the
  // label must show.
  preset.App_Len_Usr_PRM_Manually = profibus::kMaxManualPrmBytes;
  preset.App_Data_Usr_PRM_Manually.fill(0xA5);
  std::string hand = "0xA5";
  for (int i = 1; i < profibus::kMaxManualPrmBytes; ++i) hand += ", 0xA5";

  for (const bool longer : {false, true}) {
    const std::string language = longer ? "longer texts" : "English";
    messages.Clear();
    if (longer) {
      // Four label prefixes are replaced with longer texts.
      core::ApplyLanguageLines({"STR213 = Modellbezeichnung laut Geraetestammdatei = ",
                                "STR214 = Hersteller laut Geraetestammdatei = ",
                                "STR217 = Parameterdaten aller konfigurierten Module = ",
                                "STR264 = Von Hand eingegebene Parameterbytes : "});
    }
    Edit(preset, [&](TFProfi_Dev& d) {
      // 3 of 4 parameter bytes each, 63 of 3 (the most the telegram carries).
      for (const auto& [modules, row, module_bytes] :
           {std::tuple{3, 1, "0x11, 0x22, 0x33, 0x44"}, std::tuple{63, 2, "0x55, 0x66, 0x77"}}) {
        const std::string where = language + ", " + std::to_string(modules) + " modules";
        // The selection is cleared first, then the row's module is inserted the given number of
        // times.
        d.SpeedButton2->click();
        d.ASG_Ava->SelectCell(0, row);
        for (int i = 0; i < modules; ++i) d.SpeedButton3->click();
        ASSERT_EQ(d.GSDFile.Selected_Modules.size(), static_cast<std::size_t>(modules)) << where;
        QCoreApplication::processEvents();
        std::string bytes;
        // The module bytes are repeated once per module and joined with ", ", as the label shows
        // them.
        for (int i = 0; i < modules; ++i) bytes += std::string(i == 0 ? "" : ", ") + module_bytes;
        const std::pair<QLabel*, std::string> labels[] = {
            {d.L_Model_Name1, core::LangText(213) + "\"" + model + "\""},
            {d.L_Vendor_Name1, core::LangText(214) + "\"" + vendor + "\""},
            {d.L_Ident_Number1, core::LangText(215) + "0x0F63"},
            {d.L_Prm_Data_Len1, core::LangText(216) + "0"},
            {d.L_Prm_Data1, core::LangText(217) + bytes},
        };
        for (const auto& [label, text] : labels) {
          EXPECT_EQ(U(label->text()), text) << where;
          // RoomFaults lists any way the label leaves its room, and none is allowed.
          EXPECT_THAT(test_support::RoomFaults(label), testing::IsEmpty()) << where;
        }
        EXPECT_GT(d.L_Prm_Data1->fontMetrics().horizontalAdvance(d.L_Prm_Data1->text()), d.L_Prm_Data1->width())
            << where << ": longer than the room, the tooltip shows it";
      }
      d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
      QCoreApplication::processEvents();
      // The hand bytes label must show the prefix and all the bytes at the largest count.
      EXPECT_EQ(U(d.L_PRM_Man1->text()), core::LangText(264) + hand) << language;
      EXPECT_THAT(test_support::RoomFaults(d.L_PRM_Man1), testing::IsEmpty()) << language;
      EXPECT_GT(d.L_PRM_Man1->fontMetrics().horizontalAdvance(d.L_PRM_Man1->text()), d.L_PRM_Man1->width());
    });
  }
}

}  // namespace
