// From "Update Device" to the device: a fixture project composed by the
// configurator's store, the CAN update dialog starting the real updater
// program, and the device simulator's memory afterwards.
#include <signal.h>
#include <stdlib.h>

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/can_update_dialog.h"
#include "can_updater/updater_rig.h"
#include "can_updater_config.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/start_program.h"
#include "core/variants.h"
#include "image/device_image.h"
#include "support/program_state_test.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using can_test::Bytes;
using test_support::ReadAll;

// Shortens the updater's pauses, not the bounds of its waits; honoured by
// test builds only.
constexpr const char* kTimeScale = "0.2";

// Fixture that stops an updater still running when a test ends and clears the time-scale variable,
// so a failed assertion leaves neither a process nor the setting behind.
class EndToEnd : public test_support::ProgramStateTest {
 protected:
  void TearDown() override {
    // pid_ is set only after a successful start and reset once the test has sent SIGTERM itself,
    // so the process is not signalled twice.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    ::unsetenv("TESSLAR_CAN_TIME_SCALE");
    ProgramStateTest::TearDown();
  }

  pid_t pid_ = -1;
};

TEST_F(EndToEnd, UpdateDeviceWritesFirmwareAndImagesThenStartsTheApplication) {
  test_support::TempDir app;
  core::ResetProgramState();
  core::LoadDefaultTexts();
  core::g_product_variant = 10;
  core::g_product_code = std::string(core::Variant(10).product_code);
  core::SetAppDir(app.path());
  core::g_project_name = "\\Demo";
  core::g_project_dir = core::ProjectDirFor(core::g_projects_root, core::g_project_name);
  fs::create_directories(core::g_project_dir / "bin");
  // The fixture project is copied into the configuration folder, and its expected folder is then
  // removed.
  fs::copy(fs::path(TESSLAR_FIXTURES) / "store/v10_worked_slave", core::g_project_dir, fs::copy_options::recursive);
  fs::remove_all(core::g_project_dir / "expected");
  core::set_files(10);
  // A generated 1000-byte pattern, so its exact bytes can be found in device memory afterwards.
  const std::string firmware = can_test::Pattern(1000, 41);
  app.Write("MASTER/Sim48102.sim", firmware);
  // The symlink places the built updater under the name the dialog launches from the app folder.
  fs::create_symlink(CAN_UPDATER_PROGRAM, app.path() / "CAN_48102_Update");

  // "Update Device": compose and write the images, then the CAN dialog.
  core::ConfigStore store(core::ProgramStoreContext(10));
  // nullopt means the images were composed and written without error.
  ASSERT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  const fs::path bin = core::g_project_dir / "bin";
  const std::string bank = ReadAll(bin / "bank.bin");
  ASSERT_FALSE(bank.empty());
  const std::string bank2 = ReadAll(bin / "bank2.bin");
  ASSERT_FALSE(bank2.empty()) << "variant 10 writes bank2.bin beside bank.bin";

  test_support::CanSimOptions options;
  options.protection = can_updater::kAcceptedProtection;
  test_support::CanDeviceSimulator sim(options);
  ::setenv("TESSLAR_CAN_TIME_SCALE", kTimeScale, 1);

  TFBootCAN dialog;
  dialog.EnumPorts = [&sim] { return std::vector<std::string>{sim.port_path()}; };
  core::StartResult started;
  dialog.start_program = [&](const fs::path& program, const std::vector<std::string>& args) {
    // The real launch; its result is kept for the checks that follow the Update click.
    started = core::StartProgram(program, args, 0, core::StartWait{std::chrono::milliseconds(100)});
  };
  dialog.show();
  dialog.CB_CAN_Search->setCurrentIndex(8);  // 250000, the device's rate
  dialog.Btn_Next->click();
  dialog.Btn_Update->click();
  ASSERT_TRUE(started.started) << started.error_text;
  ASSERT_FALSE(started.ended);  // the updater never ends by itself
  pid_ = started.pid;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  // Polls every 20 ms until the simulator has seen a go-to-application command, 100 s have passed,
  // or kill(pid, 0) reports the process gone.
  while (sim.GoToAppCount() == 0 && std::chrono::steady_clock::now() < deadline && ::kill(pid_, 0) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(sim.GoToAppCount(), 1) << "the updater did not finish its sequence";
  ::kill(pid_, SIGTERM);
  pid_ = -1;

  // Each image must sit in device memory at its own address, over exactly its own length.
  EXPECT_EQ(sim.Memory(0x008000, firmware.size()), Bytes(firmware));
  EXPECT_EQ(sim.Memory(0x068000, bank.size()), Bytes(bank));
  EXPECT_EQ(sim.Memory(0x050000, bank2.size()), Bytes(bank2));
  EXPECT_EQ(sim.Commands().back(), "00000000410000");
  for (const auto& entry : fs::recursive_directory_iterator(app.path()))
    EXPECT_NE(entry.path().extension(), ".b79") << entry.path();  // read-backs removed
}

}  // namespace
