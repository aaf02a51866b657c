// The dialogs that load what they edit, opened from the main window over a
// project file they cannot load: the error box is a real one, centred over the
// main window, whether exec() loads before the dialog appears or a plain
// show() loads in the show handler.
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gateway/bacnet_master_access_dialog.h"
#include "gateway/comm_params_dialog.h"
#include "gateway/pdo_access_dialog.h"
#include "gui_fixture.h"
#include "platform/ui/loading_dialog.h"
#include "platform/ui/qt_text.h"
#include "profibus/network_editor.h"
#include "profibus/offsets_dialog.h"
#include "profibus/slave_editor_dialog.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::LoadingDialog;

void CutOffMidTag(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <entr";
}

struct LoadFailure {
  const char* name;
  int variant;
  LoadingDialog* (*dialog)();
  void (*break_load)();  // after the project's file names are set
};

const LoadFailure kLoadFailures[] = {
    {"SetCommunication", 10, []() -> LoadingDialog* { return Fpargen; }, [] { CutOffMidTag(core::g_pargen_file); }},
    {"BacnetMasterAccess", 9, []() -> LoadingDialog* { return FBACnetAccess; },
     [] { CutOffMidTag(core::g_pargen_file); }},
    {"DefineOffset", 10, []() -> LoadingDialog* { return FDefOffset; }, [] { CutOffMidTag(core::g_pargen_file); }},
    {"ProfibusNetwork", 10, []() -> LoadingDialog* { return FPROFI_Network; },
     [] { CutOffMidTag(core::g_net_profi_file); }},
    {"PdoAccess", 8, []() -> LoadingDialog* { return FSet_PDO_Access; }, [] { CutOffMidTag(core::g_pdo_access_file); }},
    {"SlaveEditor", 10, []() -> LoadingDialog* { return FProfi_Dev; },
     [] { FProfi_Dev->File_GSD = core::g_project_dir / "GSD_File" / "missing.gsd"; }},
};

struct ShownBox {
  QMessageBox::Icon icon;
  std::string text;
  QPoint centre;
};

class LoadingDialogs : public MainWindowTest {
 protected:
  // Every box that comes up is noted and answered; any other modal dialog is
  // closed as Cancel, so a load that unexpectedly succeeds cannot hang.
  void SetUp() override {
    MainWindowTest::SetUp();
    answerer_.setInterval(0);
    QObject::connect(&answerer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxes.push_back({box->icon(), platform::ui::U(box->text()), box->geometry().center()});
        box->accept();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    });
    answerer_.start();
  }
  void TearDown() override {
    answerer_.stop();
    MainWindowTest::TearDown();
  }

  // The main window shown away from the screen's centre, over a project.
  TFTesslareFirmWare& StartOverProject(int variant) {
    TFTesslareFirmWare& w = Start(variant);
    core::g_project_name = "\\Demo";
    core::g_project_dir = project.path();
    w.set_files();
    w.move(60, 50);
    w.show();
    QCoreApplication::processEvents();
    return w;
  }

  test_support::TempDir project;
  std::vector<ShownBox> boxes;

 private:
  QTimer answerer_;
};

TEST_F(LoadingDialogs, LoadErrorIsCentredOverTheWindowThatAsked) {
  for (const LoadFailure& row : kLoadFailures) {
    for (const bool by_exec : {true, false}) {
      const std::string where = std::string(row.name) + (by_exec ? " exec" : " show");
      TFTesslareFirmWare& w = StartOverProject(row.variant);
      row.break_load();
      LoadingDialog* dialog = row.dialog();
      boxes.clear();
      if (by_exec) {
        EXPECT_EQ(dialog->exec(), QDialog::Rejected) << where;
      } else {
        dialog->show();
        const QDeadlineTimer deadline(10000);
        while (dialog->isVisible() && !deadline.hasExpired()) QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible()) << where;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << where;
      }
      ASSERT_EQ(boxes.size(), 1u) << where;
      EXPECT_EQ(boxes[0].icon, QMessageBox::Critical) << where << ": " << boxes[0].text;
      const QPoint off = boxes[0].centre - w.geometry().center();
      EXPECT_LE(off.manhattanLength(), 4) << where << ": " << boxes[0].text << " off by " << off.x() << ","
                                          << off.y();
      w.hide();
    }
  }
}

}  // namespace
