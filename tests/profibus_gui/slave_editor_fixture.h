// The slave editor of a build of a chosen variant with its network editor and
// small dialogs, over an empty project, and the helpers that read its grids
// and drive its pages: shared by the tests of the slave editor.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "profibus/add_module_dialog.h"
#include "profibus/master_options_dialog.h"
#include "profibus/move_module_dialog.h"
#include "profibus/network_editor.h"
#include "profibus/slave_editing.h"
#include "profibus/slave_editor_dialog.h"
#include "profibus/user_prm_dialog.h"
#include "support/program_state_test.h"
#include "support/temp_dir.h"

namespace slave_editor_fixture {

namespace fs = std::filesystem;
using platform::ui::StringGrid;
using platform::ui::U;
using profibus::SlaveEditorPreset;
using profibus::SlaveEditorResult;

inline const fs::path kFixtures = TESSLAR_FIXTURES;

// Runs inside once the dialog that open() shows is open, then closes that
// dialog as Cancel if inside left it open. False when no dialog opened.
inline bool WhileOpen(QDialog* dialog, const std::function<void()>& inside, const std::function<void()>& open) {
  bool ran = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, dialog, [&] {
    ran = dialog->isVisible();
    if (ran) inside();
    if (dialog->isVisible()) dialog->reject();
  });
  timer.start(0);
  open();
  return ran;
}

inline std::string Row(const StringGrid* grid, int row) {
  std::string text;
  for (int col = 0; col < grid->ColCount(); ++col) text += (col == 0 ? "" : "|") + grid->Cells(col, row);
  return text;
}

inline std::vector<std::string> Rows(const StringGrid* grid) {
  std::vector<std::string> rows;
  for (int row = 1; row < grid->RowCount(); ++row) rows.push_back(Row(grid, row));
  return rows;
}

// "00: 80 21 | 10: 05": each row's label and its filled cells.
inline std::string Dump(const StringGrid* grid) {
  std::string text;
  for (int row = 1; row < grid->RowCount(); ++row) {
    if (row > 1) text += " | ";
    text += grid->Cells(0, row) + ":";
    for (int col = 1; col < grid->ColCount(); ++col) {
      if (!grid->Cells(col, row).empty()) text += " " + grid->Cells(col, row);
    }
  }
  return text;
}

inline void SetCell(StringGrid* grid, int col, int row, const char* text) { grid->SetCells(col, row, text); }

// Selects the edit's text and types over it key by key.
inline void TypeOver(QLineEdit* edit, const char* text) {
  edit->selectAll();
  if (*text == '\0') {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &key);
  }
  for (const char* c = text; *c != '\0'; ++c) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (*c - '0'), Qt::NoModifier, QString(QChar(*c)));
    QCoreApplication::sendEvent(edit, &key);
  }
  EXPECT_EQ(U(edit->text()), text);
}

// The Module Parameters page: module row r, then parameter row p.
inline void SelectModule(TFProfi_Dev& d, int r) {
  d.ACG_Sel_Prm->SelectCell(0, r);
  d.ACG_Sel_PrmClick();
}
inline void SelectModulePrm(TFProfi_Dev& d, int p) {
  d.ACG_Prm_Module->SelectCell(0, p);
  d.ACG_Prm_ModuleClick();
}
inline void ApplyModule(TFProfi_Dev& d, const char* value) {
  d.E_New_Prm_Value->setText(QString::fromUtf8(value));
  d.LbButton2->click();
}
// The User Parameters page: Apply on device parameter row p.
inline void ApplyUser(TFProfi_Dev& d, int p, const char* value) {
  d.ACG_User_Prm->SelectCell(0, p);
  d.ACG_User_PrmClick();
  d.E_New_User_Prm_Val->setText(QString::fromUtf8(value));
  d.LbButton4->click();
}

// The editor's module dialogs, as the tests reach them.
inline TFAddModule* FAddModule = nullptr;
inline TFAddUsrPrm* FAddUsrPrm = nullptr;
inline TFMoveModule* FMoveModule = nullptr;

class SlaveEditorTest : public test_support::ProjectTest {
 protected:
  void TearDown() override {
    network.reset();
    master_options.reset();
    editor.reset();
    FAddModule = nullptr;
    FAddUsrPrm = nullptr;
    FMoveModule = nullptr;
    add_module.reset();
    user_prm.reset();
    move_module.reset();
    ProjectTest::TearDown();
  }

  // The dialogs of a build of that variant, created as at start-up, over an
  // empty project.
  TFProfi_Dev& Make(int variant) {
    OpenProject(variant);
    network = std::make_unique<TFPROFI_Network>();
    editor = std::make_unique<TFProfi_Dev>();
    master_options = std::make_unique<TFMasterOptions>();
    add_module = std::make_unique<TFAddModule>();
    FAddModule = add_module.get();
    user_prm = std::make_unique<TFAddUsrPrm>();
    FAddUsrPrm = user_prm.get();
    move_module = std::make_unique<TFMoveModule>();
    FMoveModule = move_module.get();
    network->SetSlaveEditor(editor.get());
    network->SetMasterOptions(master_options.get());
    editor->SetModuleDialogs(FAddModule, FAddUsrPrm, FMoveModule);
    return *editor;
  }

  std::optional<SlaveEditorResult> Edit(const SlaveEditorPreset& preset,
                                        const std::function<void(TFProfi_Dev&)>& inside) {
    std::optional<SlaveEditorResult> result;
    EXPECT_TRUE(WhileOpen(
        editor.get(), [&] { inside(*editor); }, [&] { result = editor->EditSlave(preset); }))
        << "the slave editor did not open";
    return result;
  }
  SlaveEditorPreset NewSlave(const fs::path& file) const { return profibus::NewSlavePreset(file); }
  fs::path Gsd(const char* name) const { return kFixtures / "gsd" / name; }

  void OpenNetwork() {
    network->show();
    QCoreApplication::processEvents();
  }
  void CopyThreeSlaves() {
    for (const char* name : {"Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml"}) {
      fs::copy_file(kFixtures / "network" / "three_slaves" / name, project.path() / name);
    }
    fs::create_directories(project.path() / "GSD_File");
    for (const char* name : {"compact.gsd", "modular.gsd", "parameters.gsd"}) {
      fs::copy_file(Gsd(name), project.path() / "GSD_File" / name);
    }
  }
  // Modifies slave k of the network with the real slave editor; false when it did not open.
  bool ModifySlave(int k, const std::function<void(TFProfi_Dev&)>& inside) {
    network->TW->setCurrentItem(network->NODE_ORIG->child(k));
    return WhileOpen(
        editor.get(), [&] { inside(*editor); }, [&] { network->TWDblClick(); });
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : messages.boxes()) texts.push_back(box.text);
    return texts;
  }

  platform::ui::MessageRecorder messages;
  platform::ui::FileDialogRecorder files;
  std::unique_ptr<TFPROFI_Network> network;
  std::unique_ptr<TFProfi_Dev> editor;
  std::unique_ptr<TFMasterOptions> master_options;
  std::unique_ptr<TFAddModule> add_module;
  std::unique_ptr<TFAddUsrPrm> user_prm;
  std::unique_ptr<TFMoveModule> move_module;
};

}  // namespace slave_editor_fixture
