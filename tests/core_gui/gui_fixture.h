// A main window of a chosen variant over a fresh program folder, with its
// dialogs, message boxes recorded.
#pragma once

#include <memory>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/forms.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_open.h"
#include "support/temp_dir.h"

class MainWindowFixture : public testing::Test {
 protected:
  void TearDown() override {
    window.reset();
    platform::ui::SetWebOpenerForTests(nullptr);
    core::ResetProgramState();
    core::g_product_variant = saved_variant_;
  }

  TFTesslareFirmWare& Start(int variant) {
    core::ResetProgramState();
    core::g_product_variant = variant;
    window = std::make_unique<TFTesslareFirmWare>(app.path().string());
    core::CreateForms(window.get());
    return *window;
  }

  // Closes the modal dialog that the next action opens (as Cancel) and
  // remembers its class name.
  void CancelNextModal() {
    QTimer::singleShot(0, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        modal_shown = dialog->metaObject()->className();
        dialog->reject();
      }
    });
  }

  test_support::TempDir app;
  std::string modal_shown;
  platform::ui::MessageRecorder messages;
  std::unique_ptr<TFTesslareFirmWare> window;

 private:
  int saved_variant_ = core::g_product_variant;
};
