// The program state of a configurator of a chosen variant over a fresh
// program folder, English texts, message boxes recorded; for the update and
// ping dialogs, which need no main window.
#pragma once

#include <functional>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/program_state.h"
#include "platform/ui/message_box.h"
#include "support/program_state_test.h"
#include "support/temp_dir.h"

class UpdateFixture : public test_support::ProgramStateTest {
 protected:
  void SetUp() override {
    ProgramStateTest::SetUp();
    core::SetAppDir(app.path());
    core::g_project_dir = app.path() / "PROJECTS" / "Demo";
  }

  // Runs look on the next modal dialog that opens, then closes it with OK.
  static void OnNextModal(std::function<void(QDialog*)> look) {
    QTimer::singleShot(0, [look] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      look(dialog);
      if (dialog != nullptr) dialog->accept();
    });
  }

  test_support::TempDir app;
  platform::ui::MessageRecorder messages;
};
