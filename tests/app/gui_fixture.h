// A main window of a chosen variant over a fresh program folder, with its
// dialogs; MainWindowFixture records the message boxes, MainWindowTest shows
// them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/forms.h"
#include "app/main_window.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_open.h"
#include "profibus/slave_editor_dialog.h"
#include "support/program_state_test.h"
#include "support/temp_dir.h"

class MainWindowTest : public test_support::ProgramStateTest {
 protected:
  void TearDown() override {
    window.reset();
    platform::ui::SetWebOpenerForTests(nullptr);
    ProgramStateTest::TearDown();
  }

  TFTesslareFirmWare& Start(int variant) {
    core::ResetProgramState();
    core::g_product_variant = variant;
    window = std::make_unique<TFTesslareFirmWare>(app.path().string());
    core::CreateForms(window.get());
    return *window;
  }

  // A configuration "Demo" is open, so that the step dialogs load their
  // (absent) files, and the slave editor has a GSD file.
  void OpenDemo(int variant) {
    std::filesystem::create_directories(core::g_projects_root / "Demo");
    core::g_project_name = "\\Demo";
    core::g_project_dir = core::g_projects_root / "Demo";
    core::set_files(variant);
    FProfi_Dev->File_GSD = std::filesystem::path(TESSLAR_FIXTURES) / "gsd" / "modular.gsd";
  }

  // Start and OpenDemo with three slaves in the network, so that the offsets
  // dialog's tables have rows; the main window shown.
  TFTesslareFirmWare& ShowDemoWithSlaves(int variant) {
    TFTesslareFirmWare& main_window = Start(variant);
    OpenDemo(variant);
    std::filesystem::copy_file(std::filesystem::path(TESSLAR_FIXTURES) / "network" / "three_slaves" / "Net_Profi.xml",
                               core::g_project_dir / "Net_Profi.xml");
    main_window.show();
    return main_window;
  }

  // Runs action and closes, as Cancel, the first modal dialog it opens; the
  // dialog's class name, or "" when it opened none. Looks on every turn of
  // the event loop while action runs, so events processed before the dialog
  // opens do not miss it.
  static std::string ModalOpenedBy(const std::function<void()>& action) {
    std::string shown;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown = dialog->metaObject()->className();
        closer.stop();
        dialog->reject();
      }
    });
    closer.start();
    action();
    closer.stop();
    return shown;
  }

  test_support::TempDir app;
  std::unique_ptr<TFTesslareFirmWare> window;
};

class MainWindowFixture : public MainWindowTest {
 protected:
  platform::ui::MessageRecorder messages;
};
