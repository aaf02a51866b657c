// Every dialog of every variant, opened as the program opens it, three times:
// each later opening gives the focus where the first did, whether the opening
// before was closed by Cancel or by OK, with the focus moved away from where
// the dialog put it (back by the keys, then onto OK as a click leaves it).
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ping_result_box.h"
#include "app/profinet_file_name_dialog.h"
#include "gateway/bacnet_set_access_dialog.h"
#include "gateway/canopen_access_dialog.h"
#include "gateway/eng_unit_picker_dialog.h"
#include "gui_fixture.h"
#include "profibus/device.h"
#include "profibus/move_module_dialog.h"
#include "profibus/slave_editor.h"
#include "profibus/user_prm_dialog.h"
#include "support/real_keys.h"

namespace {

using test_support::Key;

// Modally, as its caller in the program opens it; returns when it closed.
void OpenAsTheProgramDoes(QDialog* dialog) {
  // Dialogs that the program opens through an editing method are opened through that method, which
  // runs them modally itself. The rest are prepared as their caller prepares them and then exec'd.
  if (dialog == FProfi_Dev) {
    FProfi_Dev->EditSlave(profibus::NewSlavePreset(FProfi_Dev->File_GSD));
  } else if (dialog == FBACnetSetAccess) {
    std::vector<profibus::TBACnet_Rule> read;
    std::vector<profibus::TBACnet_Rule> write;
    // Fresh empty read and write lists at each opening, so no opening starts from rules that an
    // earlier one left in them.
    FBACnetSetAccess->EditRules(4, 4, read, write);
  } else if (dialog == FBACnet_Eng_Unit) {
    FBACnet_Eng_Unit->PickEngUnit("62");
  } else if (auto* canopen = dynamic_cast<TFCanopenAccess*>(dialog)) {
    canopen->Edit({});
  } else if (dialog == FProfinetFileName) {
    FProfinetFileName->Prepare("GSDML-V2.25-x-", "-20260101.xml");
    dialog->exec();
  } else if (dialog == FPing) {
    FPing->Prepare(0, "Ping", "Device found");
    dialog->exec();
  } else if (dialog == FAddUsrPrm) {
    FAddUsrPrm->SetUserPrm({});
    dialog->exec();
  } else if (dialog == FMoveModule) {
    // Cleared first, so each of the three openings offers the same two positions instead of piling
    // up items.
    FMoveModule->CB_Pos->clear();
    FMoveModule->CB_Pos->addItems({"1", "2"});
    dialog->exec();
  } else {
    dialog->exec();
  }
}

// Readable name for failure messages: the class, plus the nearest object name found below the
// window. Returns the class alone when no widget up to the window is named.
std::string Name(const QWidget* widget) {
  if (widget == nullptr) return "(none)";
  std::string name = widget->metaObject()->className();
  for (const QWidget* named = widget; named != nullptr && !named->isWindow(); named = named->parentWidget()) {
    if (!named->objectName().isEmpty()) return name + " in " + named->objectName().toStdString();
  }
  return name;
}

// First visible default push button in findChildren order; nullptr when there is none, and then
// the OK round accepts without moving the focus.
QPushButton* DefaultButton(const QDialog* dialog) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isVisible()) return button;
  }
  return nullptr;
}

class EveryOpening : public MainWindowFixture, public testing::WithParamInterface<int> {};

TEST_P(EveryOpening, OfEveryDialogGivesTheFocusWhereTheFirstDid) {
  const int variant = GetParam();
  TFTesslareFirmWare& main_window = ShowDemoWithSlaves(variant);
  // Only dialogs parented directly on the main window are counted; the program is expected to own
  // 24 of them.
  const QList<QDialog*> dialogs = main_window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
  EXPECT_EQ(dialogs.size(), 24);
  for (QDialog* dialog : dialogs) {
    const std::string where = std::string(dialog->metaObject()->className()) + ", variant " + std::to_string(variant);
    std::vector<QWidget*> focus;  // at each opening
    // Cancel, then OK, then Cancel. The second opening follows a Cancel and the third follows an
    // OK, so both ways of closing are checked.
    for (const bool ok : {false, true, false}) {
      bool ran = false;
      // Runs inside the modal loop that the opening call starts. If the dialog never becomes
      // active, ran stays false and the round fails below.
      QTimer::singleShot(0, dialog, [&] {
        ran = test_support::WaitActive(dialog);
        if (!ran) return;
        focus.push_back(QApplication::focusWidget());
        // Moves the focus off where the dialog put it, so a dialog that merely kept its last focus
        // shows up as a different widget at the next opening.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        if (!ok) {
          dialog->reject();
          return;
        }
        // As a click on OK leaves it, the focus sits on the default button when the dialog is
        // accepted.
        if (QPushButton* button = DefaultButton(dialog)) button->setFocus(Qt::MouseFocusReason);
        dialog->accept();
      });
      OpenAsTheProgramDoes(dialog);
      ASSERT_TRUE(ran) << where << ": did not open";
      // A dialog still shown after the opening call returns is rejected, so the next round opens
      // it from hidden.
      if (dialog->isVisible()) dialog->reject();
    }
    ASSERT_EQ(focus.size(), 3u) << where;
    EXPECT_NE(focus[0], nullptr) << where;
    EXPECT_EQ(Name(focus[1]), Name(focus[0])) << where << ", after Cancel";
    // Names are compared first so that a failure shows readable widgets. The pointer check then
    // catches two distinct widgets that share a name.
    EXPECT_EQ(focus[1], focus[0]) << where << ", after Cancel";
    EXPECT_EQ(Name(focus[2]), Name(focus[0])) << where << ", after OK";
    EXPECT_EQ(focus[2], focus[0]) << where << ", after OK";
  }
}

// One run of the test for each variant, from 0 up to kVariantCount - 1.
INSTANTIATE_TEST_SUITE_P(Variants, EveryOpening, testing::Range(0, core::kVariantCount));

}  // namespace
