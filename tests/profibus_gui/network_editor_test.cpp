/*
 * Exercises the PROFIBUS network editor against real project files. Make opens an empty project of
 * a build variant and wires in a fake slave editor and a master options dialog. Open shows the
 * editor, which loads the network, the options and the BACnet rules into Devices and into the tree
 * under NODE_ORIG. Tests then add, modify and remove slaves through the buttons, and check what OK
 * writes or refuses. Message boxes and file choosers are recorded and answered from queues, and
 * file faults are injected per step. NetworkOffsets adds Define Offset and the device image to
 * follow each slave's offsets through saves.
 */
#include "profibus/network_editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "image/device_image.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "profibus/gsd_import.h"
#include "profibus/master_options_dialog.h"
#include "profibus/network_files.h"
#include "profibus/offsets_dialog.h"
#include "profibus/slave_editing.h"
#include "support/file_fault.h"
#include "support/program_state_test.h"
#include "support/real_keys.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::Answer;
using platform::ui::BoxKind;
using platform::ui::U;
using profibus::SlaveEditorPreset;
using profibus::SlaveEditorResult;

// Input files are copied from this folder into the project before use.
const fs::path kFixtures = TESSLAR_FIXTURES;

// Gives 0 when stat fails. An unchanged inode shows that the file was not swapped for another one,
// which comparing bytes alone would miss.
ino_t Inode(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Stands in for the slave editor: keeps every preset and answers as told.
class FakeSlaveEditor : public profibus::SlaveEditor {
 public:
  // Records each preset that the network editor hands over. With no answer set it returns nothing,
  // which the editor treats as Cancel.
  std::optional<SlaveEditorResult> EditSlave(const SlaveEditorPreset& preset) override {
    presets.push_back(preset);
    return answer ? answer(preset) : std::nullopt;
  }
  std::vector<SlaveEditorPreset> presets;
  std::function<std::optional<SlaveEditorResult>(const SlaveEditorPreset&)> answer;
};

// OK over the preset's own GSD file with its first `modules` modules configured.
std::function<std::optional<SlaveEditorResult>(const SlaveEditorPreset&)> OkWith(std::string id, int modules) {
  return [id, modules](const SlaveEditorPreset& preset) {
    SlaveEditorResult r;
    r.E_ID = id;
    r.E_ID_Modbus = preset.E_ID_Modbus;
    r.E_TO_Modbus = preset.E_TO_Modbus;
    r.CB_Read_Mod_Conf = preset.CB_Read_Mod_Conf;
    r.GSDFile.NameFile_GSD = preset.File_GSD;
    // Decoding reads the preset's GSD file so that Copy_Module can pick its first modules. The
    // Modbus fields pass through unchanged, so only the ID and the modules differ from the preset.
    r.GSDFile.Decode_File();
    for (int i = 0; i < modules; ++i) r.GSDFile.Selected_Modules.push_back(*r.GSDFile.Copy_Module(i));
    return std::optional<SlaveEditorResult>(r);
  };
}

class NetworkEditor : public test_support::ProjectTest {
 protected:
  void TearDown() override {
    // The network editor holds a pointer to the master options dialog, so it is destroyed first,
    // and only then does ProjectTest remove the project.
    dialog.reset();
    master_options.reset();
    ProjectTest::TearDown();
  }

  // The editor of a build of that variant, created as at start-up, over an
  // empty project.
  TFPROFI_Network& Make(int variant) {
    // The project is opened first so the dialogs are built over its variant and file paths.
    OpenProject(variant);
    master_options = std::make_unique<TFMasterOptions>();
    dialog = std::make_unique<TFPROFI_Network>();
    dialog->SetSlaveEditor(&editor);
    dialog->SetMasterOptions(master_options.get());
    return *dialog;
  }
  void Open() {
    dialog->show();
    // Showing triggers the load, and processing events lets it settle before the test inspects the
    // tree.
    QCoreApplication::processEvents();
  }
  // The three-slave project with its GSD files.
  void CopyThreeSlaves() {
    for (const char* name : {"Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml"}) {
      // copy_file fails on an existing target by default, so tests that call this again remove the
      // files first.
      fs::copy_file(kFixtures / "network" / "three_slaves" / name, project.path() / name);
    }
    fs::create_directories(GsdFolder());
    for (const char* name : {"compact.gsd", "modular.gsd", "parameters.gsd"}) {
      fs::copy_file(kFixtures / "gsd" / name, GsdFolder() / name);
    }
  }
  fs::path GsdFolder() const { return project.path() / "GSD_File"; }
  QTreeWidgetItem* Slave(int k) const { return dialog->NODE_ORIG->child(k); }
  std::string Text(QTreeWidgetItem* item) const { return U(item->text(0)); }
  // Selects the tree line and presses the button, as the user does.
  void Press(QTreeWidgetItem* item, QPushButton* button) {
    // The buttons act on the current tree item, so it is selected first.
    dialog->TW->setCurrentItem(item);
    button->click();
  }
  // A double click on the tree line.
  void DoubleClick(QTreeWidgetItem* item) {
    dialog->TW->setCurrentItem(item);
    dialog->TW->scrollToItem(item);
    // The line is made current and scrolled into view so its rectangle is valid to click on.
    const QPoint at = dialog->TW->visualItemRect(item).center();
    QWidget* viewport = dialog->TW->viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
      // The four events mirror a real double click: press, release, double-click, release, with
      // the left button held except on releases.
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
      QCoreApplication::sendEvent(viewport, &event);
    }
  }
  // Texts of every recorded box in order, for exact comparisons.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : messages.boxes()) texts.push_back(box.text);
    return texts;
  }

  platform::ui::MessageRecorder messages;
  platform::ui::FileDialogRecorder files;
  FakeSlaveEditor editor;
  std::unique_ptr<TFMasterOptions> master_options;
  std::unique_ptr<TFPROFI_Network> dialog;
};

TEST_F(NetworkEditor, WithoutFilesShowsTheMasterAlone) {
  // Variant 10 without network files: only the root, holding the default watchdog factors.
  Make(10);
  Open();
  EXPECT_EQ(Text(dialog->NODE_ORIG), "KD48102 PROFIBUS MASTER");
  EXPECT_EQ(dialog->TW->topLevelItemCount(), 1);
  EXPECT_EQ(dialog->NODE_ORIG->childCount(), 0);
  EXPECT_EQ(dialog->WD_Fact1, "0x1E");
  EXPECT_EQ(dialog->WD_Fact2, "0x0A");
  EXPECT_EQ(U(dialog->windowTitle()), "PROFIBUS Network");
  EXPECT_EQ(U(dialog->LbButton1->text()), "Add Slave PROFIBUS ");
  EXPECT_EQ(U(dialog->P_Title->L_SW_Code->text()), "KS48102");
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(NetworkEditor, ShowsTheLoadedNetwork) {
  Make(0);
  CopyThreeSlaves();
  Open();
  ASSERT_EQ(dialog->NODE_ORIG->childCount(), 3);
  // Variant 0 labels carry the Modbus address, and each slave has eight detail lines.
  EXPECT_EQ(Text(Slave(0)), "\"FX-C8; compact\" - ID : 3 - ID Modbus : 7");
  const std::vector<std::string> details = {"Model Name : \"FX-C8; compact\"",
                                            "Vendor Name : \"Fixture Works\"",
                                            "Ident Number : 0x0A11",
                                            "Prm Data Len : 3",
                                            "Prm Data : 0x00,0x0A,0x20",
                                            "Number Input : 8",
                                            "Number Output : 8",
                                            "Modules Conf. : Configured from GSD file"};
  ASSERT_EQ(Slave(0)->childCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(Slave(0)->child(i)), details[i]);
  EXPECT_EQ(Text(Slave(2)), "\"FX-P <&> °\" - ID : 9 - ID Modbus : 12");
  EXPECT_EQ(Text(Slave(2)->child(7)), "Modules Conf. : Readed from device");
  EXPECT_TRUE(dialog->NODE_ORIG->isExpanded());
  EXPECT_TRUE(Slave(1)->isExpanded());
  // Factor 2 comes from the copied options file instead of the default 0x0A.
  EXPECT_EQ(dialog->WD_Fact2, "30");
  // Maps a PROFIBUS ID to its index in Devices: ID 9 is the third slave.
  EXPECT_EQ(dialog->Find_PROFIBUS_Slave(9), 2);
}

// Shown, modified, removed and saved; the BACnet rules follow their slaves.
TEST_F(NetworkEditor, ModifyRemoveAndSave) {
  Make(7);
  CopyThreeSlaves();
  Open();
  ASSERT_EQ(dialog->Devices.size(), 3u);

  // Neither the root nor a detail line is a slave.
  Press(dialog->NODE_ORIG, dialog->LbButton2);
  DoubleClick(Slave(1)->child(1));
  Press(Slave(1)->child(1), dialog->LbButton3);
  EXPECT_TRUE(editor.presets.empty());
  EXPECT_EQ(dialog->Devices.size(), 3u);

  editor.answer = OkWith("05", 2);  // DI 8 and DI 16 of the modular file
  Press(Slave(1), dialog->LbButton2);
  ASSERT_EQ(editor.presets.size(), 1u);
  const SlaveEditorPreset& preset = editor.presets[0];
  // New_Dev 0 marks a modify. The preset carries the slave's stored GSD path, ID, Modbus timeout
  // and module selection.
  EXPECT_EQ(preset.New_Dev, 0);
  EXPECT_EQ(preset.File_GSD, GsdFolder() / "modular.gsd");
  EXPECT_EQ(preset.E_ID, "5");
  EXPECT_EQ(preset.E_TO_Modbus, "2500");
  EXPECT_TRUE(preset.CB_En_Modbus_TO);
  ASSERT_EQ(preset.List_Mod_Sel.size(), 3u);
  EXPECT_EQ(preset.List_Mod_Sel[2].Desc_Mod, "Hand & made");
  EXPECT_EQ(preset.Lista_Prm_Data_Mod.at(1).Len_User_Prm_Data, 3);
  EXPECT_EQ(preset.App_Len_Usr_PRM_Manually, 3);
  EXPECT_EQ(dialog->IND_NODO, 1);

  const profibus::Device& modified = dialog->Devices[1];
  EXPECT_EQ(modified.ID, 5);
  // The two chosen modules give 3 input bytes and no output bytes, replacing the stored counts.
  EXPECT_EQ(modified.Num_Inp, 3);
  EXPECT_EQ(modified.Num_Out, 0);
  EXPECT_EQ(modified.Mod_Sel.size(), 2u);
  EXPECT_EQ(modified.Nome_GDS, "modular.gsd");
  EXPECT_EQ(modified.BACnet_Object_Read_List.size(), 1u) << "the rules stay";
  // Right after the edit the label shows the ID as typed, "05"; it reads 5 once the tree is
  // rebuilt from Devices below. Variant 7 labels carry no Modbus part.
  EXPECT_EQ(Text(Slave(1)), "\"FX-M32 modular\" - ID : 05");
  EXPECT_EQ(Text(Slave(1)->child(5)), "Number Input : 3");

  // Removing the first slave shifts the others down in both Devices and the tree, and the
  // remaining lines keep their expansion.
  Press(Slave(0), dialog->LbButton3);
  ASSERT_EQ(dialog->Devices.size(), 2u);
  EXPECT_EQ(dialog->Devices[0].Nome_GDS, "modular.gsd");
  EXPECT_EQ(dialog->Devices[1].Nome_GDS, "parameters.gsd");
  ASSERT_EQ(dialog->NODE_ORIG->childCount(), 2);
  EXPECT_EQ(Text(Slave(0)), "\"FX-M32 modular\" - ID : 5");
  EXPECT_EQ(Text(Slave(1)), "\"FX-P <&> °\" - ID : 9");
  EXPECT_TRUE(Slave(1)->isExpanded());

  dialog->P_Button->Btn_OK->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(messages.boxes().empty());
  // The written files are reloaded with the same variant to prove what OK stored.
  const profibus::Network saved = profibus::LoadNetwork(
      {core::g_net_profi_file, core::g_profi_opt_file, core::g_bacnet_set_access_file, {}}, 7);
  ASSERT_EQ(saved.Devices.size(), 2u);
  EXPECT_EQ(saved.Devices[0].Num_Inp, 3);
  EXPECT_EQ(saved.Devices[0].BACnet_Object_Read_List.at(0).Mnemonic, "level");
  EXPECT_EQ(saved.Devices[1].BACnet_Object_Write_List.size(), 1u);
  EXPECT_EQ(saved.Options.WD_Fact2, "30");
  // No BACnet rule is left for the removed slave with ID 3.
  EXPECT_EQ(test_support::ReadAll(core::g_bacnet_set_access_file).find("ID_PROFIBUS=\"3\""), std::string::npos);
}

TEST_F(NetworkEditor, ExecLoadsOnceAndOpens) {
  Make(10);
  CopyThreeSlaves();
  // The timer fires inside exec's event loop, after exec has shown and loaded the dialog. A second
  // load would double the three slaves, and the click ends exec.
  QTimer::singleShot(0, dialog.get(), [this] {
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->NODE_ORIG->childCount(), 3);
    dialog->P_Button->Btn_OK->click();
  });
  EXPECT_EQ(dialog->exec(), QDialog::Accepted);
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(NetworkEditor, CancelWritesNothingAndTheNextShowReloads) {
  Make(10);
  CopyThreeSlaves();
  Open();
  Press(Slave(2), dialog->LbButton3);
  dialog->P_Button->Btn_Cancel->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(dialog->Devices.size(), 2u) << "kept in memory until the next show";
  EXPECT_EQ(test_support::ReadAll(core::g_net_profi_file),
            test_support::ReadAll(kFixtures / "network" / "three_slaves" / "Net_Profi.xml"));
  // Showing again reloads from the untouched files, which brings the removed slave back.
  Open();
  EXPECT_EQ(dialog->Devices.size(), 3u);
  EXPECT_EQ(dialog->NODE_ORIG->childCount(), 3);
}

// The add road up to the slave editor, and what comes back from it.
TEST_F(NetworkEditor, AddCopiesTheGsdFileThenOpensTheSlaveEditor) {
  Make(10);
  Open();
  const fs::path source = kFixtures / "gsd" / "compact.gsd";
  const fs::path target = GsdFolder() / "compact.gsd";

  files.QueueAnswer(std::nullopt);  // the user cancels the chooser
  dialog->LbButton1->click();
  // The chooser opens in the project's GSD_File folder, and that folder is created even when the
  // user then cancels.
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].folder, GsdFolder());
  EXPECT_EQ(files.requests()[0].filter, profibus::kGsdFileFilter);
  EXPECT_EQ(files.requests()[0].default_suffix, "gsd");
  EXPECT_TRUE(fs::is_directory(GsdFolder()));

  dialog->SetSlaveEditor(nullptr);  // stops right before the slave editor
  files.QueueAnswer(source);
  dialog->LbButton1->click();
  // Without a slave editor the file is still copied, but no device is added.
  EXPECT_EQ(test_support::ReadAll(target), test_support::ReadAll(source));
  EXPECT_TRUE(dialog->Devices.empty());
  EXPECT_TRUE(messages.boxes().empty());

  dialog->SetSlaveEditor(&editor);
  // A different file under the same name makes the add ask before overwriting. No keeps that file
  // and stops before the editor.
  platform::WriteFileAtomic(target, "another slave's file");
  files.QueueAnswer(source);
  messages.QueueAnswer(Answer::kNo);
  dialog->LbButton1->click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Another device have the same GSD file name. Do you want to overwrite it?"});
  EXPECT_EQ(test_support::ReadAll(target), "another slave's file");
  EXPECT_TRUE(editor.presets.empty());

  messages.Clear();
  files.QueueAnswer(source);
  messages.QueueAnswer(Answer::kYes);
  dialog->LbButton1->click();  // the editor is cancelled
  // Yes overwrites, and the editor gets the copied path with New_Dev 1. Its Cancel adds nothing
  // but leaves the copy in place.
  EXPECT_EQ(test_support::ReadAll(target), test_support::ReadAll(source));
  ASSERT_EQ(editor.presets.size(), 1u);
  EXPECT_EQ(editor.presets[0].File_GSD, target);
  EXPECT_EQ(editor.presets[0].New_Dev, 1);
  EXPECT_TRUE(dialog->Devices.empty());

  // The file already in the project: nothing asked, nothing copied.
  messages.Clear();
  const ino_t inode = Inode(target);
  editor.answer = OkWith("07", 1);
  // The "." path names the same file by another spelling. No question and an unchanged inode show
  // it was neither asked about nor copied again.
  files.QueueAnswer(GsdFolder() / "." / "compact.gsd");
  dialog->LbButton1->click();
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(Inode(target), inode);
  ASSERT_EQ(dialog->Devices.size(), 1u);
  EXPECT_EQ(dialog->Devices[0].Nome_GDS, "compact.gsd");
  EXPECT_EQ(dialog->Devices[0].ID, 7);
  EXPECT_EQ(dialog->Devices[0].Num_Inp, 8);
  // The label shows the typed "07", while Devices holds 7.
  EXPECT_EQ(Text(Slave(0)), "\"FX-C8; compact\" - ID : 07");
  EXPECT_EQ(Text(Slave(0)->child(2)), "Ident Number : 0x0A11");
}

TEST_F(NetworkEditor, AddStartsFromTheNewSlavePreset) {
  Make(0);
  CopyThreeSlaves();
  Open();
  // A modify of a slave read from the device, with its own Modbus address.
  editor.answer = [](const SlaveEditorPreset& preset) {
    auto result = OkWith("9", 0)(preset);
    result->E_ID_Modbus = "40";
    result->CB_Read_Mod_Conf = true;
    return result;
  };
  DoubleClick(Slave(2));
  EXPECT_EQ(Text(Slave(2)), "\"FX-P parameters\" - ID : 9 - ID Modbus : 40");

  // With no answer the editor cancels; only the preset it received matters here.
  editor.answer = nullptr;
  files.QueueAnswer(kFixtures / "gsd" / "odd_case.gsd");
  dialog->LbButton1->click();
  ASSERT_EQ(editor.presets.size(), 2u);
  const SlaveEditorPreset& added = editor.presets[1];
  // The add preset starts from new-slave defaults, not from the slave just modified with Modbus
  // address 40 and read-from-device on.
  EXPECT_EQ(added.New_Dev, 1);
  EXPECT_EQ(added.E_ID_Modbus, "1");
  EXPECT_FALSE(added.CB_Read_Mod_Conf);
  EXPECT_TRUE(added.List_Mod_Sel.empty());
  EXPECT_EQ(added.E_TO_Modbus, "1000");
}

TEST_F(NetworkEditor, AddStopsWithTheReason) {
  Make(10);
  Open();
  // A folder outside the project for files chosen from elsewhere.
  test_support::TempDir outside;
  const fs::path odd_name = outside.Write("a:b.gsd", "x");
  struct Row {
    const char* name;
    fs::path chosen;
    std::function<std::optional<SlaveEditorResult>(const SlaveEditorPreset&)> answer;
    std::string message;
    bool editor_opened;
    const char* copy_fault = nullptr;  // the step of the copy that fails
  };
  // Each row stops the add at a different step with one error box: a missing file, a failed create
  // of the copy, a name with a colon, and an ID that is not a number. Only the last of these stops
  // after the editor has answered.
  const Row rows[] = {
      {"Missing", outside.path() / "missing.gsd", OkWith("3", 1), "\" of the slave does not exist", false},
      {"CopyFails", kFixtures / "gsd" / "compact.gsd", OkWith("3", 1), "Cannot create", false, "create"},
      {"NameNotPlain", odd_name, OkWith("3", 1), "\"a:b.gsd\" cannot be used", false},
      {"IdNotANumber", kFixtures / "gsd" / "compact.gsd", OkWith("abc", 1), "'abc' is not a valid integer value", true},
  };
  for (const Row& row : rows) {
    messages.Clear();
    editor.presets.clear();
    editor.answer = row.answer;
    files.QueueAnswer(row.chosen);
    std::optional<test_support::ScopedFileFault> fault;
    // The fault targets the create step for the copy in GSD_File, and hits() proves the add
    // reached that step exactly once.
    if (row.copy_fault != nullptr) fault.emplace(row.copy_fault, GsdFolder() / row.chosen.filename());
    dialog->LbButton1->click();
    if (fault) {
      EXPECT_EQ(fault->hits(), 1) << row.name;
    }
    // The fault is lifted before the checks so the next row copies normally.
    fault.reset();
    ASSERT_EQ(messages.boxes().size(), 1u) << row.name;
    EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError) << row.name;
    EXPECT_NE(messages.boxes()[0].text.find(row.message), std::string::npos) << row.name << ": " << messages.boxes()[0].text;
    EXPECT_EQ(editor.presets.empty(), !row.editor_opened) << row.name;
    EXPECT_TRUE(dialog->Devices.empty()) << row.name;
    EXPECT_EQ(dialog->NODE_ORIG->childCount(), 0) << row.name;
  }
  // Neither the missing file nor the refused name left a copy behind.
  EXPECT_FALSE(fs::exists(GsdFolder() / "missing.gsd"));
  EXPECT_FALSE(fs::exists(GsdFolder() / "a:b.gsd"));
}

// A file the slave editor refuses is refused before it is copied, before any
// overwrite question: the project's folder stays as it was, the file of that
// name that a slave uses byte for byte.
TEST_F(NetworkEditor, AddRefusesTheFileBeforeCopyingIt) {
  Make(10);
  CopyThreeSlaves();
  Open();
  const fs::path used = GsdFolder() / "compact.gsd";
  const std::string good = test_support::ReadAll(used);
  const ino_t inode = Inode(used);
  const std::vector<std::string> listed = platform::ListFiles(GsdFolder());
  test_support::TempDir outside;
  // A valid header followed by filler builds a file exactly one byte over kMaxGsdFileBytes:
  // head.size() plus kMaxGsdFileBytes + 1 - head.size().
  const std::string head = "#Profibus_DP\nIdent_Number = 0x0B22\n";
  struct Row {
    const char* name;
    std::string bytes;
    std::string cause;  // after the file's name
  };
  const Row rows[] = {
      {"NoIdentNumber", test_support::ReadAll(kFixtures / "gsd" / "empty.gsd"),
       "\": holds no GSD description: no Ident_Number"},
      {"Over4MiB", head + std::string(profibus::kMaxGsdFileBytes + 1 - head.size(), ';'),
       "\": the file is larger than 4 MiB"},
      {"OffsetPast244", test_support::ReadAll(kFixtures / "gsd" / "refused_offset.gsd"),
       "\", line 8: parameter 1 at offset 244 (2 bytes) lies outside offsets 0..244"},
  };
  for (const Row& row : rows) {
    // Each bad file is tried under a new name and under the name slave 0 already uses, where an
    // accepted file would raise the overwrite question.
    for (const char* name : {"new.gsd", "compact.gsd"}) {
      const std::string at = std::string(row.name) + " as " + name;
      messages.Clear();
      const fs::path chosen = outside.Write(std::string(row.name) + "/" + name, row.bytes);
      files.QueueAnswer(chosen);
      messages.QueueAnswer(Answer::kYes);  // would the overwrite be asked
      dialog->LbButton1->click();
      // The only box is the refusal, so the queued Yes was never asked for. The cause follows the
      // chosen path.
      EXPECT_EQ(Boxes(), std::vector<std::string>{"Error!! The GSD file of the slave cannot be used: \"" +
                                                  chosen.string() + row.cause})
          << at;
      for (const auto& box : messages.boxes()) EXPECT_EQ(box.kind, BoxKind::kError) << at;
      // The same listing, bytes and inode show that nothing was written into the folder.
      EXPECT_EQ(platform::ListFiles(GsdFolder()), listed) << at;
      EXPECT_TRUE(test_support::SameBytes(good, test_support::ReadAll(used))) << at;
      EXPECT_EQ(Inode(used), inode) << at;
      EXPECT_TRUE(editor.presets.empty()) << at;
      EXPECT_EQ(dialog->Devices.size(), 3u) << at;
      EXPECT_EQ(dialog->NODE_ORIG->childCount(), 3) << at;
    }
  }

  // The slave on that file still reads it.
  profibus::TGSD_File gsd;
  // LoadSlaveGsd returns no error for the untouched file.
  ASSERT_EQ(profibus::LoadSlaveGsd(used, gsd), std::nullopt);
  messages.Clear();
  editor.answer = OkWith("3", 1);
  // Modifying slave 0 still reads its file: Ident Number 0x0A11 and 8 inputs.
  Press(Slave(0), dialog->LbButton2);
  ASSERT_EQ(editor.presets.size(), 1u);
  EXPECT_EQ(editor.presets[0].File_GSD, used);
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(dialog->Devices[0].Index_N, 0x0A11);
  EXPECT_EQ(dialog->Devices[0].Num_Inp, 8);
}

TEST_F(NetworkEditor, DuplicateAddressesRefuseOk) {
  Make(0);
  CopyThreeSlaves();
  Open();
  editor.answer = OkWith("3", 0);  // slave 9 takes the address of slave 3
  DoubleClick(Slave(2));
  // OK compares PROFIBUS IDs across slaves before writing. It names both devices, keeps the dialog
  // open and leaves the network file as copied.
  dialog->P_Button->Btn_OK->click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Error!! Device \"\"FX-C8; compact\"\" has the same PROFIBUS ID of the device "
                         "\"\"FX-P parameters\"\""});
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(test_support::ReadAll(core::g_net_profi_file),
            test_support::ReadAll(kFixtures / "network" / "three_slaves" / "Net_Profi.xml"));

  messages.Clear();
  // A distinct PROFIBUS ID with slave 3's Modbus address is refused as well in variant 0.
  editor.answer = [](const SlaveEditorPreset& preset) {
    auto result = OkWith("11", 0)(preset);
    result->E_ID_Modbus = "7";  // the Modbus address of slave 3
    return result;
  };
  DoubleClick(Slave(2));
  dialog->P_Button->Btn_OK->click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].text, "Error!! Device \"\"FX-C8; compact\"\" has the same Modbus ID of the device "
                                      "\"\"FX-P parameters\"\"");
}

TEST_F(NetworkEditor, FailedWriteKeepsTheEditorOpenWithTheEdits) {
  Make(10);
  CopyThreeSlaves();
  Open();
  // This removal is the edit that must survive the failed save.
  Press(Slave(0), dialog->LbButton3);
  fs::remove(core::g_profi_opt_file);
  // A directory in the file's place makes the write of the options file fail.
  fs::create_directory(core::g_profi_opt_file);  // cannot be replaced
  dialog->P_Button->Btn_OK->click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_EQ(messages.boxes()[0].kind, BoxKind::kError);
  EXPECT_NE(messages.boxes()[0].text.find("Profi_Opt.xml"), std::string::npos) << messages.boxes()[0].text;
  // The failure names the file, keeps the editor open without accepting, and keeps the removal in
  // Devices.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->Devices.size(), 2u);

  // Once the directory is gone, the same edits save on the next OK.
  fs::remove(core::g_profi_opt_file);
  dialog->P_Button->Btn_OK->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(profibus::LoadNetProfi(core::g_net_profi_file, 10).size(), 2u);
}

TEST_F(NetworkEditor, LoadErrorShowsItAndDoesNotOpen) {
  struct Row {
    int variant;
    fs::path file;  // where the broken file goes
    const char* broken;
    const char* message;
  };
  // The rows cover a slave's GSD name that is not plain, a parameter list of 246 entries, and an
  // unclosed BACnet file. Each is loaded by a variant that reads that file.
  const Row rows[] = {
      {10, "Net_Profi.xml", "hostile/name_dotdot.xml", "\"../x.gsd\" is not a plain file name"},
      {10, "Net_Profi.xml", "hostile/prm_bytes_246.xml", "246 entries, more than 245"},
      {7, "BACnet_SetAccess.xml", "hostile/unclosed.xml", "\"BACnet_SetAccess.xml\", byte "},
  };
  for (const Row& row : rows) {
    // Each row rebuilds the dialogs. The project files are removed at the end of the row because
    // copy_file refuses existing targets.
    Make(row.variant);
    CopyThreeSlaves();
    const fs::path broken = project.path() / row.file;
    fs::remove(broken);
    fs::copy_file(kFixtures / "network" / row.broken, broken);
    const std::string before = test_support::ReadAll(core::g_net_profi_file);
    messages.Clear();
    // The load runs on show: the error appears, the dialog hides as rejected and holds no slave.
    Open();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.boxes().size(), 1u) << row.broken;
    EXPECT_NE(messages.boxes()[0].text.find(row.message), std::string::npos) << messages.boxes()[0].text;
    EXPECT_FALSE(dialog->isVisible()) << row.broken;
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(dialog->Devices.empty());
    EXPECT_EQ(dialog->NODE_ORIG->childCount(), 0);
    // OK after the failed load must not write an empty network over the file.
    dialog->P_Button->Btn_OK->click();
    EXPECT_EQ(test_support::ReadAll(core::g_net_profi_file), before) << "never written over";

    // Opened from the main window: the error, and no window at all.
    messages.Clear();
    bool opened = false;
    // Rejects in case the dialog did open, so exec returns; opened records whether it was ever
    // visible.
    QTimer::singleShot(0, dialog.get(), [&] {
      opened = opened || dialog->isVisible();
      dialog->reject();
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_FALSE(opened);
    EXPECT_EQ(messages.boxes().size(), 1u);
    for (const char* name : {"compact.gsd", "modular.gsd", "parameters.gsd"}) fs::remove(GsdFolder() / name);
    for (const char* name : {"Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml"}) fs::remove(project.path() / name);
  }
}

TEST_F(NetworkEditor, MasterOptionsComeBackAsTyped) {
  Make(10);
  Open();
  // LbButton5 runs the master options dialog modally, and this timer acts inside it.
  QTimer::singleShot(0, [this] {
    EXPECT_EQ(U(master_options->E_Fact1->text()), "0x1E");
    EXPECT_EQ(U(master_options->Label12->text()), "3000 msec");
    master_options->E_Fact1->setText(QStringLiteral("$1E"));
    master_options->E_Fact2->setText(QStringLiteral("1"));
    master_options->P_Button->Btn_OK->click();
  });
  dialog->LbButton5->click();
  // The factors come back exactly as typed, "$1E" included, and no file is written yet.
  EXPECT_EQ(dialog->WD_Fact1, "$1E");
  EXPECT_EQ(dialog->WD_Fact2, "1");
  EXPECT_FALSE(fs::exists(core::g_profi_opt_file)) << "written only by the editor's OK";

  QTimer::singleShot(0, [this] {
    // 300 msec: $1E is 30, times 1, times 10.
    EXPECT_EQ(U(master_options->Label12->text()), "300 msec");
    master_options->E_Fact1->setText(QStringLiteral("0"));
    master_options->P_Button->Btn_OK->click();  // refused silently
    EXPECT_TRUE(master_options->isVisible());
    master_options->P_Button->Btn_Cancel->click();
  });
  dialog->LbButton5->click();
  // Cancel after a refused OK keeps the earlier factors.
  EXPECT_EQ(dialog->WD_Fact1, "$1E");
  EXPECT_TRUE(messages.boxes().empty());

  dialog->P_Button->Btn_OK->click();
  // The editor's OK writes the factors verbatim.
  EXPECT_EQ(test_support::ReadAll(core::g_profi_opt_file),
            "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>$1E</WD_Fact1><WD_Fact2>1</WD_Fact2></WD_Time></PROFIBUS_OPTIONS>");
}

TEST_F(NetworkEditor, VariantButtonsWaitForTheirDialogs) {
  Make(8);
  Open();
  // In variant 8 the CANopen PDO button stays hidden until an opener is set, and the BACnet button
  // is hidden.
  EXPECT_TRUE(dialog->Btn_PDO->isHidden());
  EXPECT_TRUE(dialog->Btn_Set_BACnet_Access->isHidden());

  using Table = TFPROFI_Network::CanopenTable;
  std::vector<Table> opened;
  dialog->SetCanopenTableOpener([&opened](Table table) { opened.push_back(table); });
  // With the opener set, all three table buttons are shown and enabled.
  for (QPushButton* button : {dialog->Btn_SDO_Server, dialog->Btn_SDO_Client, dialog->Btn_PDO}) {
    EXPECT_TRUE(button->isVisible() && button->isEnabled()) << U(button->text());
  }
  EXPECT_EQ(dialog->Btn_SDO_Client->geometry().top(), 273);
  // Without slaves the PDO button shows an error and opens nothing.
  dialog->Btn_PDO->click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error!! You have to insert at least one PROFIBUS Slave"});
  EXPECT_TRUE(opened.empty());

  // One device is enough: each button then opens its own table, in click order, with no further
  // box.
  dialog->Devices.resize(1);
  dialog->Btn_PDO->click();
  dialog->Btn_SDO_Server->click();
  dialog->Btn_SDO_Client->click();
  EXPECT_EQ(opened, (std::vector{Table::kPdo, Table::kSdoServer, Table::kSdoClient}));
  EXPECT_EQ(messages.boxes().size(), 1u);

  dialog->SetBacnetSetAccessEditor([](auto, auto, auto&, auto&) { return true; });
  EXPECT_TRUE(dialog->Btn_Set_BACnet_Access->isHidden()) << "variant 7 only";
}

TEST_F(NetworkEditor, BacnetHandOverReplacesTheRulesOnOk) {
  Make(7);
  CopyThreeSlaves();
  Open();
  bool accept = false;
  std::vector<int32_t> counts;
  // The fake receives slave 0's input and output counts and its current rule lists, alters them,
  // and returns whether the user accepted.
  dialog->SetBacnetSetAccessEditor([&](int32_t in, int32_t out, auto& read, auto& write) {
    counts = {in, out, static_cast<int32_t>(read.size()), static_cast<int32_t>(write.size())};
    read.resize(1);
    write.push_back({"Analog Output", "", "2", "", "2", "new"});
    return accept;
  });
  EXPECT_FALSE(dialog->Btn_Set_BACnet_Access->isHidden());
  Press(Slave(0), dialog->Btn_Set_BACnet_Access);
  // Slave 0 has 8 in, 8 out, two read rules and no write rule. A refused edit leaves the device's
  // rules untouched even though the fake changed the lists it got.
  EXPECT_EQ(counts, (std::vector<int32_t>{8, 8, 2, 0}));
  EXPECT_EQ(dialog->Devices[0].BACnet_Object_Read_List.size(), 2u) << "Cancel changes nothing";

  accept = true;
  Press(Slave(0), dialog->Btn_Set_BACnet_Access);
  // Once accepted, the device takes the edited lists, while the BACnet file waits for the network
  // editor's OK.
  EXPECT_EQ(dialog->Devices[0].BACnet_Object_Read_List.size(), 1u);
  EXPECT_EQ(dialog->Devices[0].BACnet_Object_Write_List.at(0).Mnemonic, "new");
  EXPECT_EQ(test_support::ReadAll(core::g_bacnet_set_access_file),
            test_support::ReadAll(kFixtures / "network" / "three_slaves" / "BACnet_SetAccess.xml"))
      << "the file changes with the editor's OK only";
}

// ---- The slaves' offsets ----

// A byte of a slave in Define Offset: its position and mnemonic.
struct Byte {
  std::string offset;
  std::string mnemonic;
  bool operator==(const Byte&) const = default;
};
// gtest prints failed Byte comparisons through this overload.
void PrintTo(const Byte& byte, std::ostream* os) { *os << byte.offset << " \"" << byte.mnemonic << "\""; }

// What Define Offset shows of each slave: its address, then its input and
// output bytes.
struct ShownSlave {
  std::string id;
  std::vector<Byte> in;
  std::vector<Byte> out;
  bool operator==(const ShownSlave&) const = default;
};
// Prints the address and then each list's bytes, for readable failures.
void PrintTo(const ShownSlave& slave, std::ostream* os) {
  *os << "slave " << slave.id;
  for (const auto& [list, bytes] : {std::pair{" in:", &slave.in}, std::pair{" out:", &slave.out}}) {
    *os << list;
    for (const Byte& byte : *bytes) {
      *os << " ";
      PrintTo(byte, os);
    }
  }
}

// Bytes "None" without mnemonic but those given.
std::vector<Byte> Bytes(std::size_t count, std::initializer_list<std::pair<std::size_t, Byte>> set = {}) {
  // Every byte starts as "None" with no mnemonic. Given entries replace bytes by index, and at()
  // throws for an index past count.
  std::vector<Byte> bytes(count, Byte{"None", ""});
  for (const auto& [index, byte] : set) bytes.at(index) = byte;
  return bytes;
}

// The network editor together with Define Offset over the three-slave network
// (3: 8 in, 8 out; 5: 3 in, 4 out; 9: no input, 1 out), and the device image.
class NetworkOffsets : public NetworkEditor {
 protected:
  void MakeWithOffsets(int variant) {
    Make(variant);
    CopyThreeSlaves();
    // pargen.xml and a bin folder let the device image be built for these tests.
    fs::copy_file(kFixtures / "store" / "v4_ethernet_ip" / "pargen.xml", project.path() / "pargen.xml");
    fs::create_directories(project.path() / "bin");
    offsets = std::make_unique<TFDefOffset>();
  }
  void TearDown() override {
    offsets.reset();
    NetworkEditor::TearDown();
  }
  platform::ui::StringGrid* Grid(bool in) const { return in ? offsets->ACG_ByteIN : offsets->ACG_ByteOUT; }
  // A click on the slave of that row in the open Define Offset.
  void PickSlave(int row) { test_support::ClickCell(offsets->ACG_DN_Slaves, 1, row); }
  // The offsets of these tests, set in Define Offset and kept by its OK: slave
  // 3 IN 0 = 2, IN 1 = 3 "in1"; slave 5 IN 0 = 20, OUT 0 = 7; slave 9 OUT 0 = 40 "nine".
  void DefineOffsets() {
    offsets->show();
    QCoreApplication::processEvents();
    // The grid has a header row plus the three slaves, and the first slave's byte grids are the
    // ones shown on opening.
    ASSERT_EQ(offsets->ACG_DN_Slaves->RowCount(), 4);
    Grid(true)->SetCells(1, 1, "2");
    Grid(true)->SetCells(1, 2, "3");
    Grid(true)->SetCells(2, 2, "in1");
    PickSlave(2);
    Grid(true)->SetCells(1, 1, "20");
    Grid(false)->SetCells(1, 1, "7");
    PickSlave(3);
    Grid(false)->SetCells(1, 1, "40");
    Grid(false)->SetCells(2, 1, "nine");
    offsets->P_Button->Btn_OK->click();
    ASSERT_EQ(offsets->result(), QDialog::Accepted);
  }
  // Every slave as Define Offset shows it at its next opening.
  std::vector<ShownSlave> Shown() {
    offsets->show();
    QCoreApplication::processEvents();
    std::vector<ShownSlave> shown;
    for (int row = 1; row < offsets->ACG_DN_Slaves->RowCount(); ++row) {
      PickSlave(row);
      // Column 0 holds the slave's address. In the byte grids, each row after the header holds the
      // offset in column 1 and the mnemonic in column 2.
      ShownSlave slave{offsets->ACG_DN_Slaves->Cells(0, row), {}, {}};
      for (const bool in : {true, false}) {
        for (int byte = 1; byte < Grid(in)->RowCount(); ++byte) {
          (in ? slave.in : slave.out).push_back({Grid(in)->Cells(1, byte), Grid(in)->Cells(2, byte)});
        }
      }
      shown.push_back(slave);
    }
    // Rejected so that reading leaves the stored offsets as they are.
    offsets->reject();
    return shown;
  }
  // "bank2.bin" as "Update Device" writes it.
  std::string OffsetMap() {
    core::ConfigStore store(core::ProgramStoreContext(core::g_product_variant));
    const std::optional<std::string> error = core::UpdateDeviceImages(store, true);
    // The device images are built for the current variant, and a returned error fails the test.
    EXPECT_EQ(error, std::nullopt);
    return test_support::ReadAll(project.path() / "bin" / "bank2.bin");
  }
  // The map with these entries (half, position, address, byte) and 0xFF elsewhere.
  static std::string Map(std::initializer_list<std::tuple<bool, int, int, int>> entries) {
    std::string map(core::kOffsetMapBytes, '\xFF');
    for (const auto& [in, position, address, byte] : entries) {
      // Inputs fill the first half and outputs the second. Each position takes two bytes: the
      // slave address, then that slave's byte. Output position 7 of slave 5, byte 0, lands at
      // kOffsetMapBytes / 2 + 14.
      const std::size_t at = (in ? 0 : core::kOffsetMapBytes / 2) + 2 * static_cast<std::size_t>(position);
      map[at] = static_cast<char>(address);
      map[at + 1] = static_cast<char>(byte);
    }
    return map;
  }
  // The files the network editor's OK may write.
  std::vector<std::string> Files() const {
    std::vector<std::string> bytes;
    for (const fs::path& file : {core::g_net_profi_file, core::g_profi_opt_file, core::g_def_offset_file}) {
      // A missing file is shown as a marker so that absence compares as well.
      bytes.push_back(fs::exists(file) ? test_support::ReadAll(file) : "(no file)");
    }
    return bytes;
  }

  std::unique_ptr<TFDefOffset> offsets;
};

// The three slaves as DefineOffsets leaves them; slave 9 has no input bytes.
const ShownSlave kSlave3{"3", Bytes(8, {{0, {"2", ""}}, {1, {"3", "in1"}}}), Bytes(8)};
const ShownSlave kSlave5{"5", Bytes(3, {{0, {"20", ""}}}), Bytes(4, {{0, {"7", ""}}})};
const ShownSlave kSlave9{"9", Bytes(0), Bytes(1, {{0, {"40", "nine"}}})};

// Variant 4: slave 3 removed with the network editor's own buttons. Cancel
// writes nothing; OK takes its offsets out of "DefOffset.xml", and slave 5
// and 9 keep theirs, in Define Offset and in "bank2.bin".
TEST_F(NetworkOffsets, RemovedSlaveTakesItsOffsetsAlong) {
  MakeWithOffsets(4);
  DefineOffsets();
  ASSERT_EQ(Shown(), (std::vector<ShownSlave>{kSlave3, kSlave5, kSlave9}));
  // Input positions 2 and 3 hold bytes 0 and 1 of slave 3. Input 20 and output 7 hold byte 0 of
  // slave 5, and output 40 holds byte 0 of slave 9.
  ASSERT_EQ(OffsetMap(),
            Map({{true, 2, 3, 0}, {true, 3, 3, 1}, {true, 20, 5, 0}, {false, 7, 5, 0}, {false, 40, 9, 0}}));
  const std::vector<std::string> before = Files();

  Open();
  Press(Slave(0), dialog->LbButton3);
  ASSERT_EQ(dialog->NODE_ORIG->childCount(), 2);
  // Cancel after a removal leaves all three files byte for byte.
  dialog->P_Button->Btn_Cancel->click();
  EXPECT_EQ(Files(), before);

  Open();
  Press(Slave(0), dialog->LbButton3);
  dialog->P_Button->Btn_OK->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(messages.boxes().empty());
  // After OK, Define Offset and the map lose slave 3, while slaves 5 and 9 keep their positions.
  EXPECT_EQ(Shown(), (std::vector<ShownSlave>{kSlave5, kSlave9}));
  EXPECT_EQ(OffsetMap(), Map({{true, 20, 5, 0}, {false, 7, 5, 0}, {false, 40, 9, 0}}));
  // The file as Define Offset's own OK writes it for the two.
  const std::string written = test_support::ReadAll(core::g_def_offset_file);
  offsets->show();
  QCoreApplication::processEvents();
  // Define Offset's own OK rewrites the same bytes, so the editor wrote the file in that same
  // form.
  offsets->P_Button->Btn_OK->click();
  EXPECT_EQ(test_support::ReadAll(core::g_def_offset_file), written);
}

// The slaves and their offsets go out as one. A failed save is told and keeps
// the editor open: every file as it was, or, where the clean-up could not put
// one back, the message says what each holds; a second OK then writes each
// slave with its own offsets. An old file left over beside a save that stood
// is told, named for what it holds, and the editor closes.
TEST_F(NetworkOffsets, FailedSaveIsToldAndOkAgainMendsIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, fs::path*>> faults;
    std::string message;  // {net}, {opt}, {offsets} and {kept}, the one other file in the project folder
    bool accepted;
    bool network_new;  // "Net_Profi.xml" holds the two slaves after the failure
  };
  // These paths are filled in after each Make, once the project paths are set. The cases hold
  // pointers to them because the cases are built first.
  fs::path net, opt, def;
  const Case cases[] = {
      {"OffsetsNotReplaced", {{"replace", &def}}, "Cannot replace {offsets}: Input/output error", false, false},
      {"NetworkNotPutBack", {{"replace", &def}, {"put back", &net}},
       "{net} is new and its old file is kept as {kept}, {opt} is as it was, {offsets} is as it was: Cannot replace "
       "{offsets}: Input/output error; left over: {kept} (the old file of {net})",
       false, true},
      {"OldOffsetsLeftOver", {{"remove kept", &def}},
       "Cannot remove {kept} (the old file of {offsets}): Input/output error", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's files go first, because copy_file in MakeWithOffsets refuses existing
    // targets.
    for (const char* name : {"Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml", "pargen.xml", "DefOffset.xml"}) {
      fs::remove(project.path() / name);
    }
    fs::remove_all(GsdFolder());
    MakeWithOffsets(10);
    net = core::g_net_profi_file;
    opt = core::g_profi_opt_file;
    def = core::g_def_offset_file;
    DefineOffsets();
    const std::vector<std::string> before = Files();
    const std::vector<std::string> listed = platform::ListFiles(project.path());
    messages.Clear();
    Open();
    Press(Slave(0), dialog->LbButton3);
    {
      std::vector<std::pair<std::string, fs::path>> faults;
      for (const auto& [step, target] : c.faults) faults.emplace_back(step, *target);
      // The fault lasts only for the OK click, and hits() equal to the list's size shows that each
      // faulted step was reached.
      test_support::ScopedFileFault fault(faults);
      dialog->P_Button->Btn_OK->click();
      EXPECT_EQ(fault.hits(), static_cast<int>(faults.size()));
    }
    EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dialog->isVisible(), !c.accepted);
    fs::path kept;
    // A file in the project folder that was not listed before the save is the kept old file.
    for (const std::string& name : platform::ListFiles(project.path())) {
      if (std::find(listed.begin(), listed.end(), name) == listed.end()) kept = project.path() / name;
    }
    std::string expected = c.message;
    for (const auto& [token, path] : {std::pair{"{net}", net}, std::pair{"{opt}", opt}, std::pair{"{offsets}", def},
                                      std::pair{"{kept}", kept}}) {
      // Every token becomes the quoted path it stands for.
      for (std::size_t at; (at = expected.find(token)) != std::string::npos;) {
        expected.replace(at, std::string_view(token).size(), "\"" + path.string() + "\"");
      }
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{expected});
    EXPECT_EQ(profibus::LoadNetProfi(net, 10).size(), c.network_new ? 2u : 3u);
    if (!c.accepted) {
      // After a refused save the offsets file is unchanged, and a second OK succeeds without
      // another box.
      EXPECT_EQ(Files()[2], before[2]) << "the offsets as they were";
      dialog->P_Button->Btn_OK->click();
      EXPECT_EQ(dialog->result(), QDialog::Accepted);
      EXPECT_EQ(messages.boxes().size(), 1u);
    }
    // In every case slave 3's offsets are gone at the end.
    EXPECT_EQ(Shown(), (std::vector<ShownSlave>{kSlave5, kSlave9}));
  }
}

// Removes and an add in each variant: "DefOffset.xml" follows its slaves
// where the variant keeps it, and is left alone elsewhere; a project without
// one gets none.
TEST_F(NetworkOffsets, FileFollowsTheSlavesWhereTheVariantKeepsIt) {
  struct Case {
    int variant;
    bool with_file;
    bool follows;
  };
  // Variants 4, 5 and 10 rewrite the offsets file for the slaves left. Variant 0 keeps it byte for
  // byte, and a project without the file gets none.
  for (const Case& c : {Case{4, true, true}, Case{5, true, true}, Case{10, true, true}, Case{10, false, false},
                        Case{0, true, false}}) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << (c.with_file ? "" : ", no file"));
    for (const char* name : {"Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml", "pargen.xml", "DefOffset.xml"}) {
      fs::remove(project.path() / name);
    }
    fs::remove_all(GsdFolder());
    MakeWithOffsets(4);  // the offsets defined where Define Offset is
    DefineOffsets();
    const std::string stored = test_support::ReadAll(core::g_def_offset_file);
    if (!c.with_file) fs::remove(core::g_def_offset_file);
    // The same project is reopened in the variant under test.
    Make(c.variant);
    messages.Clear();
    Open();
    Press(Slave(1), dialog->LbButton3);  // slave 5
    Press(Slave(0), dialog->LbButton3);  // slave 3
    editor.answer = OkWith("12", 1);
    // compact.gsd is already in GSD_File, so the add neither copies nor asks. Slave 12 gets 8
    // input and 8 output bytes without offsets.
    files.QueueAnswer(GsdFolder() / "compact.gsd");
    dialog->LbButton1->click();
    ASSERT_EQ(dialog->Devices.size(), 2u);
    dialog->P_Button->Btn_OK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.boxes().empty());
    if (!c.with_file) {
      EXPECT_FALSE(fs::exists(core::g_def_offset_file));
    } else if (!c.follows) {
      EXPECT_EQ(test_support::ReadAll(core::g_def_offset_file), stored);
    } else {
      // A new Define Offset built over the variant under test reads what OK wrote.
      offsets = std::make_unique<TFDefOffset>();
      EXPECT_EQ(Shown(), (std::vector<ShownSlave>{kSlave9, {"12", Bytes(8), Bytes(8)}}));
    }
  }
}

// The chooser's patterns list GSD files in any letter case, with the
// extensions of the language versions, even where matching is case-sensitive.
TEST(GsdChooser, FilterListsEveryCaseAndLanguage) {
  test_support::TempDir dir;
  for (const char* name : {"a.gsd", "b.GSD", "c.Gsd", "d.gsE", "e.GSG", "f.gsf", "g.txt", "h.gs", "i.xgsd"}) {
    dir.Write(name, "");
  }
  // Takes the first filter group and, from it, the space-separated patterns between its
  // parentheses.
  const QString filter = QString::fromUtf8(profibus::kGsdFileFilter).section(QStringLiteral(";;"), 0, 0);
  const QString inside = filter.section('(', 1).section(')', 0, 0);
  QDir folder(platform::ui::QPath(dir.path()));
  // The listing is case-sensitive, so b.GSD and c.Gsd match only if a pattern names that case.
  // g.txt, h.gs and i.xgsd must stay out.
  folder.setFilter(QDir::Files | QDir::CaseSensitive);
  const QStringList listed = folder.entryList(inside.split(' '), QDir::Files | QDir::CaseSensitive, QDir::Name);
  EXPECT_EQ(listed, (QStringList{"a.gsd", "b.GSD", "c.Gsd", "d.gsE", "e.GSG", "f.gsf"}));
}

}  // namespace
