/*
 * Tests the updater main window against a CAN device simulator. Make builds a window from a parsed
 * argument list, settings that hide or show the protection group, timings scaled for tests, and a
 * port lister that returns ports. AutoArgs writes firmware and bank images and builds the
 * eight-argument line that switches the window to its automatic panel. RunSequence pumps the Qt
 * event loop until the start timer has fired and the core has stopped, within 60 s. Manual tests
 * click the buttons directly, and message boxes go to the recorder, which also supplies queued
 * answers.
 */
#include "can_updater/updater_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "can_updater/memory_map.h"
#include "can_updater/updater_rig.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "support/temp_dir.h"
#include "support/text_fit.h"

namespace {

namespace fs = std::filesystem;
using can_test::Pattern;
using platform::ui::U;
using test_support::CanDeviceSimulator;
using test_support::CanSimOptions;
using test_support::TempDir;

QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

class UpdaterWindow : public testing::Test {
 protected:
  // hide_protection defaults to true, the layout most tests expect.
  std::unique_ptr<TFMain> Make(const std::vector<std::string>& args, bool hide_protection = true) {
    return std::make_unique<TFMain>(
        can_updater::ParseCommandLine(args),
        can_updater::UpdaterSettings{hide_protection, can_test::kSimProtection, program.path()},
        can_updater::Timing().Scaled(can_test::kScale), can_updater::SequenceTiming().Scaled(can_test::kScale),
        [this] { return ports; });
  }

  // The automatic sequence: from its start timer until it has unwound.
  static void RunSequence(TFMain& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Both conditions are needed: before the start timer fires the core is not yet running, so
    // waiting on Running alone would return at once.
    while ((window.T_Avvio_Auto->isActive() || window.core().Running()) && std::chrono::steady_clock::now() < deadline) {
      // Processing events lets timers and queued signals run on this thread while the loop waits.
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Port, rate index 8, the four write and read flags, the firmware path and the bin folder with a
  // trailing slash; firmware_size lets a test make the write long enough to interrupt.
  std::vector<std::string> AutoArgs(const CanDeviceSimulator& sim, std::size_t firmware_size = 300) {
    const fs::path firmware = files.Write("MASTER/Sim48102.sim", Pattern(firmware_size, 31));
    files.Write("bin/bank.bin", Pattern(200, 32));
    files.Write("bin/bank2.bin", Pattern(100, 33));
    return {sim.port_path(), "8", "FW", "FR", "PW", "PR", firmware.string(), (files.path() / "bin").string() + "/"};
  }

  platform::ui::MessageRecorder messages;
  TempDir program;  // beside the updater: MASTER/Sim48xxx.sim
  TempDir files;
  std::vector<std::string> ports = {"/dev/ttyUSB3", "/dev/ttyUSB4"};
};

TEST_F(UpdaterWindow, ManualLayoutWithAndWithoutTheProtectionGroup) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide);
    const auto window = Make({}, hide);
    window->show();
    EXPECT_FALSE(window->Automatic());
    EXPECT_EQ(U(window->windowTitle()), "KS48102 CAN Update");
    // Showing the protection group makes the window 89 pixels taller: 681 against 592.
    EXPECT_EQ(window->size(), QSize(378, hide ? 592 : 681));
    EXPECT_FALSE(window->Panel_Auto->isVisible());
    EXPECT_EQ(window->G_Protection->isVisible(), !hide);
    EXPECT_EQ(U(window->G_Update->title()), " UPDATE ");
    EXPECT_EQ(U(window->LStatusCOMPort->text()), "Disconnect");
    EXPECT_EQ(U(window->Btn_Search_COMPort->toolTip()), "Search COM Port Avaiable");
    EXPECT_EQ(window->CB_COMPort_List->count(), 2);
    EXPECT_EQ(U(window->CB_COMPort_List->currentText()), "/dev/ttyUSB3");
    EXPECT_EQ(window->CB_CAN_Search->count(), 12);
    EXPECT_EQ(U(window->CB_CAN_Search->currentText()), "Search Baudrate");
    // The channel rate combos hold eleven entries, one fewer than the search combo.
    EXPECT_EQ(window->CB_BR_C0->count(), 11);
    EXPECT_EQ(U(window->CB_BR_C0->currentText()), "250000");
    EXPECT_EQ(U(window->CB_BR_C1->currentText()), "250000");
    EXPECT_EQ(U(window->E_ID_Board->text()), "0x55");
    EXPECT_TRUE(window->CB_Read->isChecked());
    EXPECT_EQ(U(window->Label8->text()), "Protection");
    EXPECT_TRUE(window->E_Protection->text().isEmpty());
    EXPECT_FALSE(window->T_Avvio_Auto->isActive());
  }
}

// The automatic panel is measured hidden, as the code places it.
TEST_F(UpdaterWindow, TextsFitTheirControls) {
  for (const bool hide : {true, false}) {
    const auto window = Make({}, hide);
    window->show();
    // An empty list means no text is clipped on any page; hide is streamed so a failure names the
    // layout.
    EXPECT_EQ(test_support::CutTextsOnEveryPage(window.get()), std::vector<std::string>()) << hide;
  }
}

TEST_F(UpdaterWindow, ArgumentsWithoutWritesGiveTheManualWindow) {
  // Six arguments with neither write requested: the window stays manual and no start timer runs.
  const auto window = Make({"/dev/ttyUSB0", "7", "NO", "FR", "NO", "PR"});
  window->show();
  EXPECT_FALSE(window->Automatic());
  EXPECT_TRUE(window->G_Update->isVisible());
  EXPECT_FALSE(window->Panel_Auto->isVisible());
  EXPECT_FALSE(window->T_Avvio_Auto->isActive());
}

TEST_F(UpdaterWindow, AutomaticPanelRunsTheSequenceOnceAndStaysOpen) {
  struct Case {
    const char* name;
    uint32_t protection;
    const char* text;
    QColor colour;
    int go_to_app;
  };
  // Refused gives the simulator a protection value other than the window's setting, so all three
  // labels end in red PROTECTION and no go-to-application is sent.
  const Case cases[] = {
      {"Updated", can_test::kSimProtection, "OK", QColor(0, 255, 0), 1},
      {"Refused", 0xFFFFFFFF, "PROTECTION", QColor(255, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanSimOptions options;
    options.protection = c.protection;
    CanDeviceSimulator sim(options);
    const auto window = Make(AutoArgs(sim));
    window->show();
    EXPECT_TRUE(window->Automatic());
    EXPECT_EQ(window->size(), QSize(402, 162));
    EXPECT_TRUE(window->Panel_Auto->isVisible());
    EXPECT_FALSE(window->G_Update->isVisible());
    EXPECT_EQ(U(window->LInit->text()), "Waiting...");
    RunSequence(*window);
    for (const QLabel* label : {window->LInit, window->LFirm, window->LProj}) {
      EXPECT_EQ(U(label->text()), c.text);
      EXPECT_EQ(TextColour(label), c.colour);
    }
    // Only a completed sequence advances the automatic panel's bar, while the manual bar GPB stays
    // at 0 in both cases.
    EXPECT_EQ(window->ProgressBar1->value() > 0, c.go_to_app == 1);  // the automatic panel's bar
    EXPECT_EQ(window->GPB->value(), 0);
    EXPECT_EQ(can_test::GoToApps(sim, c.go_to_app), c.go_to_app);
    EXPECT_TRUE(window->isVisible());  // the user closes it
    EXPECT_TRUE(messages.boxes().empty());
  }
}

TEST_F(UpdaterWindow, ManualButtonsWorkTheDeviceAndLockEachOtherOut) {
  CanDeviceSimulator sim;
  // Seeds the bank area so Read Project has content; the rates and board id expected below come
  // from these bytes.
  sim.SetMemory(can_updater::kBankAddress,
                std::vector<uint8_t>{0x90, 0xD0, 0x03, 0, 0x20, 0xA1, 0x07, 0, 5, 0, 0, 0, 0, 0, 0, 0});
  // Gives the manual firmware write a 2000-byte file in the program folder.
  program.Write("MASTER/Sim48xxx.sim", Pattern(2000, 34));
  ports = {sim.port_path()};
  const auto window = Make({});
  window->show();
  window->Btn_Connect->click();
  EXPECT_EQ(U(window->LStatusCOMPort->text()), "COM Port Connected");
  // Index 8 is the rate at which the simulator answers, reported as 250 Kbit/s.
  window->CB_CAN_Search->setCurrentIndex(8);
  window->BtnSearchDevice->click();
  EXPECT_EQ(U(window->Label7->text()), "Device Found (@ 250 Kbit/s)");
  EXPECT_TRUE(window->core().Protection_OK);

  window->LbButton2->click();  // Read Project
  EXPECT_EQ(U(window->Label9->text()), "Project readed correctly");
  EXPECT_EQ(U(window->CB_BR_C0->currentText()), "250000");
  EXPECT_EQ(U(window->CB_BR_C1->currentText()), "500000");
  EXPECT_EQ(U(window->E_ID_Board->text()), "0x05");

  // During the firmware write every button is off, and a click does nothing.
  int buttons_on = -1;
  // The zero-delay timer fires inside the event processing of the write started below, so it
  // counts enabled buttons mid-write and tries Read Project, which must have no effect.
  QTimer::singleShot(0, [&] {
    buttons_on = 0;
    for (QPushButton* button : window->findChildren<QPushButton*>()) buttons_on += button->isEnabled() ? 1 : 0;
    window->LbButton2->click();
  });
  // Yes answers the confirmation the firmware write asks, the only box expected before
  // disconnecting.
  messages.QueueAnswer(platform::ui::Answer::kYes);
  window->LbButton5->click();
  EXPECT_EQ(buttons_on, 0);
  EXPECT_EQ(U(window->Label9->text()), "Project readed correctly");
  EXPECT_EQ(U(window->Label11->text()), "Update Done");
  EXPECT_GT(window->GPB->value(), 0);  // the manual bar
  EXPECT_TRUE(window->LbButton2->isEnabled());
  EXPECT_EQ(messages.boxes().size(), 1u);  // the question only

  window->Btn_Disconnect->click();
  EXPECT_EQ(U(window->LStatusCOMPort->text()), "Disconnect");
  // Once disconnected, Search Device refuses with an error box.
  window->BtnSearchDevice->click();
  ASSERT_EQ(messages.boxes().size(), 2u);
  EXPECT_EQ(messages.boxes()[1].text, "Error! Connect ComPort and Search the device before");
}

TEST_F(UpdaterWindow, CloseDuringTheSequenceWaitsForItToUnwind) {
  CanDeviceSimulator sim;
  // A 20000-byte firmware keeps the write running long enough for the watch to catch it.
  const auto window = Make(AutoArgs(sim, 20000));
  window->show();
  bool visible_after_close = false;
  QTimer watch;
  // Checks every millisecond; once the firmware write shows as in progress, it requests close and
  // records that the window is still visible, since close waits for the sequence to unwind.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (U(window->LFirm->text()) != "Write in Progress...") return;
    watch.stop();
    window->close();
    visible_after_close = window->isVisible();
  });
  watch.start(1);
  RunSequence(*window);
  EXPECT_TRUE(visible_after_close);
  EXPECT_FALSE(window->isVisible());
  // After unwinding the worker is gone, the firmware step reads Error, and no go-to-application
  // was sent.
  EXPECT_EQ(window->core().worker(), nullptr);  // stopped and joined
  EXPECT_EQ(U(window->LFirm->text()), "Error");
  EXPECT_EQ(can_test::GoToApps(sim, 0), 0);
}

}  // namespace
