// The slave editor's lists driven by real keys: a row or cell the keys move to
// runs what a click on it runs, so the controls beside show what the keys
// picked, and Apply and insert act on what is shown.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profibus/slave_editor_dialog.h"
#include "slave_editor_fixture.h"
#include "support/real_keys.h"

namespace {

using namespace slave_editor_fixture;
using test_support::ClickCell;
using test_support::Key;
using test_support::Type;
using testing::ElementsAre;

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

class SlaveEditorKeys : public SlaveEditorTest {};

// The identifier bytes ASG_Conf shows.
std::string Conf(const TFProfi_Dev& d) {
  std::string bytes;
  for (int col = 0; col < d.ASG_Conf->ColCount(); ++col) {
    const std::string cell = d.ASG_Conf->Cells(col, 1);
    if (!cell.empty()) bytes += (bytes.empty() ? "" : " ") + cell;
  }
  return bytes;
}

std::string Focus() {
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
    if (!w->objectName().isEmpty()) return w->objectName().toStdString();
  }
  return "(none)";
}

std::string Text(const QLabel* label) { return U(label->text()); }
std::string Text(const QLineEdit* edit) { return U(edit->text()); }

// The first bytes of a configured module's parameter bytes.
std::vector<int> ModuleBytes(const TFProfi_Dev& d, int module, int count) {
  const auto& bytes = d.GSDFile.Selected_Modules[static_cast<std::size_t>(module - 1)].Ext_User_Prm_Data_Modify;
  return {bytes.begin(), bytes.begin() + count};
}

// parameters.gsd: "Analog In 2 words" 51, "Digital Out 8" 27, "Mixed" 13 42 3F 00 01,
// "Unit selector" C1 07 03 AA 13.
TEST_F(SlaveEditorKeys, AvailableModulesShowTheModuleTheKeysReach) {
  Make(10);
  Edit(NewSlave(Gsd("parameters.gsd")), [&](TFProfi_Dev& d) {
    ASSERT_TRUE(test_support::WaitActive(&d));
    // Tab from the tab bar into the list makes its first cell current: picked.
    d.AdvPageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), "ASG_Ava");
    EXPECT_EQ(d.ASG_Ava->SelectedRow(), 1);
    EXPECT_EQ(Conf(d), "51") << "Tab in";
    const struct {
      const char* keys;
      int key;
      Qt::KeyboardModifiers modifiers;
      int row;
      const char* conf;
    } kMoves[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, "27"},
        {"End", Qt::Key_End, Qt::NoModifier, 2, "27"},
        {"Ctrl+End", Qt::Key_End, kCtrl, 4, "C1 07 03 AA 13"},
        {"Up", Qt::Key_Up, Qt::NoModifier, 3, "13 42 3F 00 01"},
        {"Ctrl+Home", Qt::Key_Home, kCtrl, 1, "51"},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 4, "C1 07 03 AA 13"},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 1, "51"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 1, "51"},
        {"End", Qt::Key_End, Qt::NoModifier, 1, "51"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 2, "27"},
        {"Shift+Tab", Qt::Key_Backtab, kShift, 1, "51"},
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, "27"},
        {"Down", Qt::Key_Down, Qt::NoModifier, 3, "13 42 3F 00 01"},
    };
    for (const auto& move : kMoves) {
      Key(move.key, move.modifiers);
      EXPECT_EQ(d.ASG_Ava->SelectedRow(), move.row) << move.keys;
      EXPECT_EQ(Conf(d), move.conf) << move.keys << " to row " << move.row;
    }
    // Insert (Ctrl+Tab to it, Space) takes the module shown.
    Key(Qt::Key_Tab, kCtrl);
    ASSERT_EQ(Focus(), "SpeedButton3");
    Key(Qt::Key_Space);
    EXPECT_THAT(Rows(d.ASG_Sel), ElementsAre("1|Mixed|68|0|No||"));
  });
}

// Module Parameters: click module 4, Up three times: module 1's parameters
// are shown, and a value typed and applied changes module 1's parameter.
TEST_F(SlaveEditorKeys, ModuleParametersFollowTheKeys) {
  Make(10);
  Edit(NewSlave(Gsd("parameters.gsd")), [&](TFProfi_Dev& d) {
    ASSERT_TRUE(test_support::WaitActive(&d));
    d.SpeedButton1->click();  // all four modules
    ASSERT_EQ(d.GSDFile.Selected_Modules.size(), 4u);
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
    QCoreApplication::processEvents();
    const std::vector<int> module4 = ModuleBytes(d, 4, 1);

    ClickCell(d.ACG_Sel_Prm, 1, 4);
    ASSERT_EQ(Focus(), "ACG_Sel_Prm");
    EXPECT_EQ(Row(d.ACG_Prm_Module, 1), "0|BitArea(4-6)|Unit|2|metre");
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Up);
    EXPECT_EQ(d.ACG_Sel_Prm->SelectedRow(), 1);
    EXPECT_THAT(Rows(d.ACG_Prm_Module), ElementsAre("1|Unsigned16|Limit|1000|", "3|Signed8|Offset|-1|"));
    EXPECT_EQ(Dump(d.ACG_RAW), "00: 01 03 E8 FF");
    EXPECT_THAT(Rows(d.ACG_Prm_Values), ElementsAre("100|", "1000|", "10000|"));
    EXPECT_EQ(Text(d.E_New_Prm_Value), "1000");

    // Into the parameters (a grid of rows is left by Tab), down to Offset.
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), "ACG_Prm_Module");
    Key(Qt::Key_Down);
    EXPECT_EQ(Text(d.L_PRM_Min_Value), "-10");
    EXPECT_EQ(Text(d.L_PRM_Max_Value), "10");
    EXPECT_EQ(Text(d.L_PRM_Def_Value), "-1");
    EXPECT_EQ(Text(d.E_New_Prm_Value), "-1");
    EXPECT_EQ(std::pair(d.ACG_RAW->SelectedCol(), d.ACG_RAW->SelectedRow()), std::pair(4, 1)) << "byte 3";
    const struct {
      const char* keys;
      int key;
      Qt::KeyboardModifiers modifiers;
      const char* value;  // the new-value edit: the parameter's value
    } kMoves[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier, "1000"},          {"Ctrl+End", Qt::Key_End, kCtrl, "-1"},
        {"Ctrl+Home", Qt::Key_Home, kCtrl, "1000"},          {"Page Down", Qt::Key_PageDown, Qt::NoModifier, "-1"},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, "1000"}, {"End", Qt::Key_End, Qt::NoModifier, "1000"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "-1"},          {"Shift+Tab", Qt::Key_Backtab, kShift, "1000"},
        {"Down", Qt::Key_Down, Qt::NoModifier, "-1"},
    };
    for (const auto& move : kMoves) {
      Key(move.key, move.modifiers);
      EXPECT_EQ(Text(d.E_New_Prm_Value), move.value) << move.keys;
    }
    EXPECT_EQ(d.ACG_Prm_Module->SelectedRow(), 2);

    // To the new-value edit (its text selected), a value, Apply.
    Key(Qt::Key_Tab, kCtrl);
    Key(Qt::Key_Tab, kCtrl);
    ASSERT_EQ(Focus(), "E_New_Prm_Value");
    Type("-5");
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), "LbButton2");
    Key(Qt::Key_Space);
    EXPECT_EQ(ModuleBytes(d, 1, 4), (std::vector<int>{0x01, 0x03, 0xE8, 0xFB})) << "module 1's Offset";
    EXPECT_EQ(ModuleBytes(d, 4, 1), module4) << "module 4 untouched";
    EXPECT_EQ(d.ACG_Sel_Prm->SelectedRow(), 1);
    EXPECT_EQ(Row(d.ACG_Prm_Module, 2), "3|Signed8|Offset|-5|");
    EXPECT_EQ(Dump(d.ACG_RAW), "00: 01 03 E8 FB");
    // Default, the next button, on the same parameter.
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), "LbButton3");
    Key(Qt::Key_Space);
    EXPECT_EQ(ModuleBytes(d, 1, 4), (std::vector<int>{0x01, 0x03, 0xE8, 0xFF})) << "module 1's Offset at its default";
    EXPECT_EQ(ModuleBytes(d, 4, 1), module4);

    // Module 2, its Unit, a value picked in the values list by the keys.
    ClickCell(d.ACG_Sel_Prm, 1, 1);
    Key(Qt::Key_Down);
    EXPECT_THAT(Rows(d.ACG_Prm_Module),
                ElementsAre("0|Bit(0)|Diagnosis alarm|1|on", "0|BitArea(4-6)|Unit|2|metre", "4|Unsigned8|Filter|0|"));
    ClickCell(d.ACG_Prm_Module, 2, 2);
    EXPECT_THAT(Rows(d.ACG_Prm_Values), ElementsAre("0|mm", "1|cm", "2|metre"));
    ClickCell(d.ACG_Prm_Values, 0, 1);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "0");
    Key(Qt::Key_Down);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "1");
    Key(Qt::Key_End, kCtrl);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "2");
    Key(Qt::Key_Backtab, kShift);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "2") << "Shift+Tab to the row's first cell";
    Key(Qt::Key_Backtab, kShift);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "1") << "Shift+Tab on to the row above";
    Key(Qt::Key_Home, kCtrl);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "0");
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "2");
    Key(Qt::Key_Up);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "1");
    d.LbButton2->click();
    EXPECT_EQ(ModuleBytes(d, 2, 2), (std::vector<int>{0x11, 0x55})) << "module 2's Unit";
    EXPECT_EQ(Row(d.ACG_Prm_Module, 2), "0|BitArea(4-6)|Unit|1|cm");
  });
}

// User Parameters: the keys pick the device parameter, and a value in its
// values list; Apply changes the parameter shown.
TEST_F(SlaveEditorKeys, UserParametersFollowTheKeys) {
  Make(10);
  Edit(NewSlave(Gsd("parameters.gsd")), [&](TFProfi_Dev& d) {
    ASSERT_TRUE(test_support::WaitActive(&d));
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet4);
    QCoreApplication::processEvents();
    ClickCell(d.ACG_User_Prm, 2, 1);
    ASSERT_EQ(Focus(), "ACG_User_Prm");
    EXPECT_THAT(Rows(d.ACG_User_Prm_Values), ElementsAre("0|off", "1|on"));
    const struct {
      const char* keys;
      int key;
      Qt::KeyboardModifiers modifiers;
      int row;
      const char* value;  // the new-value edit
      int dump_col;       // the byte's cell in the dump, row 1
    } kMoves[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, "2", 2},
        {"Down", Qt::Key_Down, Qt::NoModifier, 3, "3", 3},
        {"Ctrl+Home", Qt::Key_Home, kCtrl, 1, "1", 2},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 6, "1", 10},  // no definition: the edit stays
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 1, "1", 2},
        {"Ctrl+End", Qt::Key_End, kCtrl, 6, "1", 10},
        {"Up", Qt::Key_Up, Qt::NoModifier, 5, "305419896", 6},
        {"Home", Qt::Key_Home, Qt::NoModifier, 5, "305419896", 6},
        {"Shift+Tab", Qt::Key_Backtab, kShift, 4, "-300", 4},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 5, "305419896", 6},
        {"Up", Qt::Key_Up, Qt::NoModifier, 4, "-300", 4},
        {"Up", Qt::Key_Up, Qt::NoModifier, 3, "3", 3},
    };
    for (const auto& move : kMoves) {
      Key(move.key, move.modifiers);
      EXPECT_EQ(d.ACG_User_Prm->SelectedRow(), move.row) << move.keys;
      EXPECT_EQ(Text(d.E_New_User_Prm_Val), move.value) << move.keys << " to row " << move.row;
      EXPECT_EQ(std::pair(d.ACG_User_RAW->SelectedCol(), d.ACG_User_RAW->SelectedRow()), std::pair(move.dump_col, 1))
          << move.keys;
    }
    EXPECT_THAT(Rows(d.ACG_User_Prm_Values), ElementsAre("1|", "2|", "3|"));
    EXPECT_EQ(Text(d.L_User_Prm_Min_Val), "-1");
    EXPECT_EQ(Text(d.L_User_Prm_Def_Val), "3");

    ClickCell(d.ACG_User_Prm_Values, 0, 3);
    EXPECT_EQ(Text(d.E_New_User_Prm_Val), "3");
    Key(Qt::Key_Up);
    EXPECT_EQ(Text(d.E_New_User_Prm_Val), "2");
    Key(Qt::Key_Home, kCtrl);
    EXPECT_EQ(Text(d.E_New_User_Prm_Val), "1");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(d.E_New_User_Prm_Val), "2") << "Tab on to the next row";
    d.LbButton4->click();
    EXPECT_EQ(d.GSDFile.Arr_Ext_Prm_Data_Modify[2], 2) << "the Filter";
    EXPECT_EQ(d.ACG_User_Prm->SelectedRow(), 3);
    EXPECT_EQ(Row(d.ACG_User_Prm, 3), "2|Unsigned8|Filter|2|");
    EXPECT_EQ(Text(d.E_New_User_Prm_Val), "2");
  });
}

// Back on Module Parameters by the tab bar's keys, module 1 is selected and
// its parameter of the remembered row is shown whole: the new-value edit and
// the limits are that parameter's, not those of the module shown before, so
// Apply writes nothing that was not shown.
TEST_F(SlaveEditorKeys, BackOnModuleParametersTheEditIsTheShownParameters) {
  Make(10);
  Edit(NewSlave(Gsd("parameters.gsd")), [&](TFProfi_Dev& d) {
    ASSERT_TRUE(test_support::WaitActive(&d));
    d.SpeedButton1->click();
    d.AdvPageControl1->setCurrentWidget(d.AdvTabSheet2);
    QCoreApplication::processEvents();
    ClickCell(d.ACG_Sel_Prm, 1, 2);
    ClickCell(d.ACG_Prm_Module, 2, 2);
    EXPECT_EQ(Text(d.E_New_Prm_Value), "2") << "module 2's Unit";
    EXPECT_EQ(Text(d.L_PRM_Max_Value), "7");

    d.AdvPageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Right);
    ASSERT_EQ(d.AdvPageControl1->currentWidget(), d.AdvTabSheet3);
    Key(Qt::Key_Left);
    ASSERT_EQ(d.AdvPageControl1->currentWidget(), d.AdvTabSheet2);
    EXPECT_EQ(d.ACG_Sel_Prm->SelectedRow(), 1);
    EXPECT_EQ(d.ACG_Prm_Module->SelectedRow(), 2);
    EXPECT_EQ(Row(d.ACG_Prm_Module, 2), "3|Signed8|Offset|-1|");
    EXPECT_EQ(Text(d.E_New_Prm_Value), "-1") << "module 1's Offset";
    EXPECT_EQ(Text(d.L_PRM_Min_Value), "-10");
    EXPECT_EQ(Text(d.L_PRM_Max_Value), "10");
    EXPECT_EQ(Text(d.L_PRM_Def_Value), "-1");
    d.LbButton2->click();
    EXPECT_EQ(ModuleBytes(d, 1, 4), (std::vector<int>{0x01, 0x03, 0xE8, 0xFF})) << "module 1 as it was";
  });
}

}  // namespace
