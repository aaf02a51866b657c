// A main window of a chosen variant over a fresh program folder, with its
// dialogs, message boxes recorded.
#pragma once

#include <memory>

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

  test_support::TempDir app;
  platform::ui::MessageRecorder messages;
  std::unique_ptr<TFTesslareFirmWare> window;

 private:
  int saved_variant_ = core::g_product_variant;
};
