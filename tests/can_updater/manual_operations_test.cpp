// The manual window's buttons against the device simulator: preconditions,
// results and what reaches the device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "can_updater/memory_map.h"
#include "support/temp_dir.h"
#include "updater_rig.h"

namespace {

namespace fs = std::filesystem;
using can_test::Bytes;
using can_test::CommandsAt;
using can_test::Pattern;
using can_test::UpdaterRig;
using can_updater::Updater;
using can_updater::WindowLabel;
using test_support::CanDeviceSimulator;
using test_support::TempDir;

// The only error expected when any button in kButtons is pressed before the updater has connected
// to a port.
constexpr const char* kNotConnected = "Error! Connect ComPort and Search the device before";
// Expected when a button that needs the protection word is pressed after a search whose protection
// check did not accept the device's word.
constexpr const char* kNotAccepted = "Error! Protection isn't correct";

// One manual button: its name for the trace, a function that presses it with fixed arguments, and
// whether it also needs an accepted protection word, which selects the second half of the loop
// below.
struct Precondition {
  const char* name;
  void (*press)(Updater&);
  bool needs_protection;
};

// Search Device, Read Protection and Write Protection need only a connection; the other four also
// need Protection_OK.
const Precondition kButtons[] = {
    {"SearchDevice", [](Updater& u) { u.SearchDevice(8); }, false},
    {"GoToApplication", [](Updater& u) { u.GoToApplication(); }, true},
    {"WriteProject", [](Updater& u) { u.WriteProject("250000", "250000", "0x55"); }, true},
    {"ReadProject", [](Updater& u) { u.ReadProject(); }, true},
    {"ReadProtection", [](Updater& u) { u.ReadProtection(); }, false},
    {"WriteProtection", [](Updater& u) { u.WriteProtection("0x12345678"); }, false},
    {"WriteFirmware", [](Updater& u) { u.WriteFirmware(true); }, true},
};

// Each button gets a fresh rig, so one press cannot leave state for the next. When unconnected,
// every button must report kNotConnected alone. Buttons that need protection are pressed again
// after a search that finds the device but refuses its word 0x11111111, and must stop at
// kNotAccepted before any command or question.
TEST(ManualButtons, PreconditionsInOrderAndNothingSent) {
  for (const Precondition& b : kButtons) {
    SCOPED_TRACE(b.name);
    test_support::CanSimOptions options;
    options.start_in_boot = true;
    options.protection = 0x11111111;  // found, but not accepted
    UpdaterRig rig(options);
    b.press(rig.updater);
    EXPECT_EQ(rig.sink.errors, std::vector<std::string>{kNotConnected});
    if (!b.needs_protection) continue;
    rig.updater.Connect(rig.sim.port_path());
    rig.updater.SearchDevice(8);  // with the check: refused
    ASSERT_FALSE(rig.updater.Protection_OK);
    // The log and errors are emptied so the checks below see only the second press, not the
    // search's own traffic.
    rig.sim.ClearLog();
    rig.sink.errors.clear();
    b.press(rig.updater);
    EXPECT_EQ(rig.sink.errors, std::vector<std::string>{kNotAccepted});
    EXPECT_TRUE(rig.sim.Commands().empty());
    EXPECT_TRUE(rig.sink.questions.empty());
  }
}

// A failed open leaves Do_init false and no worker. Two connects in a row both succeed. Disconnect
// clears Do_init, Protection_OK and the worker, and a second Disconnect reports nothing.
TEST(ManualButtons, ConnectDisconnectAndAConnectOverAnOldWorker) {
  UpdaterRig rig;
  rig.updater.Connect("/nonexistent/ttyUSB9");
  EXPECT_EQ(rig.sink.Last(WindowLabel::LStatusCOMPort), "Error!!");
  EXPECT_FALSE(rig.updater.Do_init);
  // The open's own error, naming the port; no worker is left behind it.
  EXPECT_EQ(rig.sink.errors,
            std::vector<std::string>{"Serial port \"/nonexistent/ttyUSB9\": open failed: No such file or directory"});
  EXPECT_EQ(rig.updater.worker(), nullptr);
  rig.sink.errors.clear();
  // Each connect gets the port, so no earlier worker still holds it.
  for (int i = 0; i < 2; ++i) {
    rig.updater.Connect(rig.sim.port_path());
    EXPECT_EQ(rig.sink.Last(WindowLabel::LStatusCOMPort), "COM Port Connected");
    EXPECT_TRUE(rig.updater.Do_init);
  }
  // The search sets Protection_OK first, so the Disconnect below is seen to clear a flag that was
  // really set.
  rig.updater.SearchDevice(8);
  EXPECT_TRUE(rig.updater.Protection_OK);
  rig.updater.Disconnect();
  EXPECT_EQ(rig.sink.Last(WindowLabel::LStatusCOMPort), "Disconnect");
  EXPECT_FALSE(rig.updater.Do_init);
  EXPECT_FALSE(rig.updater.Protection_OK);
  EXPECT_EQ(rig.updater.worker(), nullptr);
  rig.updater.Disconnect();  // nothing to stop
  // Neither the repeated connect, the search nor the idle second Disconnect raised an error.
  EXPECT_TRUE(rig.sink.errors.empty());
}

// A port that takes long to open, as a stuck driver or a starved worker thread would.
class SlowOpeningPort final : public platform::ISerialPort {
 public:
  // The counters belong to the test and are held by reference, so they can still be read after the
  // updater and its ports are gone.
  SlowOpeningPort(std::chrono::milliseconds delay, std::atomic<int>& opened, std::atomic<int>& closed)
      : delay_(delay), opened_(opened), closed_(closed) {}
  // Sleeps the full delay before marking itself open, so a worker blocked here is still inside
  // Open when Connect's timeout runs out.
  void Open(const std::string&, const platform::SerialSettings&) override {
    std::this_thread::sleep_for(delay_);
    open_ = true;
    ++opened_;
  }
  // Counts only the close of an open port, so closed equals opened exactly when each open that
  // finished was closed again.
  void Close() override {
    if (open_) ++closed_;
    open_ = false;
  }
  bool IsOpen() const override { return open_; }
  void SetBaudRate(uint32_t) override {}
  void Write(std::string_view) override {}
  std::size_t Read(char*, std::size_t) override { return 0; }
  // Returns -1 when closed and 0 when open: this port never has input.
  long BytesWaiting() override { return open_ ? 0 : -1; }
  void PurgeInput() override {}
  void PurgeOutput() override {}
  void WaitInput(std::chrono::microseconds) override {}

 private:
  const std::chrono::milliseconds delay_;
  std::atomic<int>& opened_;
  std::atomic<int>& closed_;
  bool open_ = false;
};

// The port takes 2 s to open against a 100 ms port timeout. Connect must give up, report the
// timeout, stop and join the worker, and close any open that finished late.
TEST(ManualButtons, ConnectThatGivesUpStopsTheWorkerAndReleasesThePort) {
  can_updater::Timing timing = can_test::PtyTiming();
  timing.port_timeout = std::chrono::milliseconds(100);  // Connect gives up after about 120 ms
  std::atomic<int> opened{0};
  std::atomic<int> closed{0};
  can_updater::SteadySleeper sleeper;
  can_test::CountingPump pump;
  can_test::UpdaterSink sink;
  {
    // The factory builds a fresh SlowOpeningPort on each call; all of them share the two counters.
    Updater updater([&] { return std::make_unique<SlowOpeningPort>(std::chrono::seconds(2), opened, closed); },
                    sleeper, pump, sink, can_updater::UpdaterSettings{}, timing, can_test::PtySequence());
    updater.Connect("ttyUSB7");
    EXPECT_EQ(sink.Last(WindowLabel::LStatusCOMPort), "Error!!");
    // The bare name is reported under /dev, and the error carries the timeout's system message.
    EXPECT_EQ(sink.errors, std::vector<std::string>{"Serial port \"/dev/ttyUSB7\": open failed: Connection timed out"});
    EXPECT_FALSE(updater.Do_init);
    // Stopped and joined there: a late open (a worker that starts late may not
    // reach it at all) was closed again at once.
    EXPECT_EQ(updater.worker(), nullptr);
    EXPECT_LE(opened.load(), 1);
    EXPECT_EQ(closed.load(), opened.load());
    // With no worker left, a later button is refused as not connected rather than using a late
    // port.
    updater.SearchDevice(8);
    EXPECT_EQ(sink.errors.back(), kNotConnected);
  }
  // Destroying the updater at the end of the scope starts no further open.
  EXPECT_LE(opened.load(), 1);
}

// Index 8 finds a device at 250000 and shows that rate. Index 0 still finds a device at 125000.
// Index 7 against a 250000 device fails. With the protection hidden (true), a successful search
// reads the protection address once and shows the result in Label8; with it shown (false), nothing
// is read and Label8 stays empty.
TEST(ManualButtons, SearchDeviceShowsTheRateAndChecksTheProtection) {
  struct Case {
    const char* name;
    bool hide_protection;
    int index;
    uint32_t device_rate;
    const char* label7;
    const char* label8;  // "" : no protection check
  };
  const Case cases[] = {
      {"Found", true, 8, 250000, "Device Found (@ 250 Kbit/s)", "Protection 0x12345678 OK"},
      {"Searched", true, 0, 125000, "Device Found (@ 125 Kbit/s)", "Protection 0x12345678 OK"},
      {"ProtectionShown", false, 8, 250000, "Device Found (@ 250 Kbit/s)", ""},
      {"NotFound", true, 7, 250000, "Error! Device Not Found", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::CanSimOptions options;
    options.device_rate = c.device_rate;
    UpdaterRig rig(options, {}, c.hide_protection);
    rig.updater.Connect(rig.sim.port_path());
    rig.updater.SearchDevice(c.index);
    EXPECT_EQ(rig.sink.texts[WindowLabel::Label7], (std::vector<std::string>{"Searching...", c.label7}));
    EXPECT_EQ(rig.sink.Last(WindowLabel::Label8), c.label8);
    // Protection_OK must be true exactly when Label8 ends in " OK"; an empty Label8 means false.
    EXPECT_EQ(rig.updater.Protection_OK, std::string(c.label8).ends_with(" OK"));
    // Command "03" at the protection address goes out once when Label8 is expected to change, and
    // never otherwise.
    EXPECT_EQ(CommandsAt(rig.sim, "03", can_updater::kProtectionAddress).size(), *c.label8 != '\0' ? 1u : 0u);
  }
}

// One updater reads the protection in turn: an accepted word, a garbled read, a refused word and
// an accepted word again. A search that fails comes last.
TEST(ManualButtons, ProtectionCheckOutcomes) {
  test_support::CanSimOptions options;
  options.start_in_boot = true;
  // The protection is shown here (false), so ReadProtection is the only thing that reads it.
  UpdaterRig rig(options, {}, false);
  rig.updater.Connect(rig.sim.port_path());
  rig.updater.ReadProtection();
  EXPECT_TRUE(rig.updater.Protection_OK);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label8), "Protection 0x12345678 OK");

  // A read that fails changes nothing.
  rig.sim.GarbleReadOnce(can_updater::kProtectionAddress);
  rig.updater.ReadProtection();
  EXPECT_TRUE(rig.updater.Protection_OK);
  // Label8 still holds only its first text: a failed read neither sets a new label nor clears
  // Protection_OK.
  EXPECT_EQ(rig.sink.texts[WindowLabel::Label8].size(), 1u);

  // Another word is refused and shown.
  rig.sim.SetMemory(can_updater::kProtectionAddress, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF});
  rig.updater.ReadProtection();
  EXPECT_FALSE(rig.updater.Protection_OK);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label8), "Protection 0xFFFFFFFF refused");

  // Search Device clears it before it looks.
  rig.sim.SetMemory(can_updater::kProtectionAddress, std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78});
  rig.updater.ReadProtection();
  ASSERT_TRUE(rig.updater.Protection_OK);
  // The silenced device cannot be found, so the flag drops with no new protection read.
  rig.sim.SetAnswers(CanDeviceSimulator::Answers::kNone);
  rig.updater.SearchDevice(8);
  EXPECT_FALSE(rig.updater.Protection_OK);
}

// One GoToApplication reaches the device and clears Protection_OK. A second press is therefore
// refused as kNotAccepted, and the device's count stays at 1.
TEST(ManualButtons, GoToApplicationSendsOnceAndClearsTheProtection) {
  UpdaterRig rig;
  rig.Ready();
  ASSERT_TRUE(rig.updater.Protection_OK);
  rig.updater.GoToApplication();
  EXPECT_EQ(rig.sim.GoToAppCount(), 1);
  EXPECT_FALSE(rig.updater.Protection_OK);
  rig.updater.GoToApplication();  // the device has left its boot loader
  EXPECT_EQ(rig.sink.errors, std::vector<std::string>{kNotAccepted});
  EXPECT_EQ(rig.sim.GoToAppCount(), 1);
}

// Write Project encodes two rates and an id into a 16-byte record at kBankAddress and sends it as
// one command "02". Bad ids are refused before sending, and a wrong reply is reported.
TEST(ManualButtons, WriteProjectSendsTheRecordOrNothing) {
  UpdaterRig rig;
  rig.Ready();
  rig.updater.WriteProject("250000", "125000", "0x1A");
  while (rig.updater.WorkerBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(CommandsAt(rig.sim, "02", can_updater::kBankAddress),
            std::vector<std::string>{"0006800002001090D0030048E801001A00000000000000F8"});
  // 250000 is 0x0003D090 and 125000 is 0x0001E848, each stored least significant byte first in
  // bytes 0-3 and 4-7. The id 0x1A is byte 8, and the rest stays zero.
  EXPECT_EQ(rig.sim.Memory(can_updater::kBankAddress, 16),
            (std::vector<uint8_t>{0x90, 0xD0, 0x03, 0x00, 0x48, 0xE8, 0x01, 0x00, 0x1A, 0, 0, 0, 0, 0, 0, 0}));
  // Label9 was only cleared; it shows no result text.
  EXPECT_EQ(rig.sink.texts[WindowLabel::Label9], std::vector<std::string>{""});

  EXPECT_TRUE(rig.sink.errors.empty());

  // A box that holds no number sends nothing and says so.
  rig.sim.ClearLog();
  // A non-hex digit, an empty box, a negative number and 0x100000000 (one past the largest 32-bit
  // value) are each refused, and each error quotes the text as typed.
  for (const char* id : {"0x1G", "", "-1", "0x100000000"}) rig.updater.WriteProject("250000", "125000", id);
  EXPECT_TRUE(rig.sim.Commands().empty());
  EXPECT_EQ(rig.sink.errors, (std::vector<std::string>{std::string(can_updater::kNotANumber) + "\"0x1G\"",
                                                        std::string(can_updater::kNotANumber) + "\"\"",
                                                        std::string(can_updater::kNotANumber) + "\"-1\"",
                                                        std::string(can_updater::kNotANumber) + "\"0x100000000\""}));

  // A device that does not take the write is reported, not passed over.
  rig.sink.errors.clear();
  // kWrong makes the device answer with something other than an acknowledgement.
  rig.sim.SetAnswers(test_support::CanDeviceSimulator::Answers::kWrong);
  rig.updater.WriteProject("250000", "125000", "0x1B");
  EXPECT_EQ(rig.sink.errors, std::vector<std::string>{std::string(can_updater::kWriteProjectFailed)});
}

// Each case stores a record at kBankAddress before Ready and reads it back. A rate of 250000
// selects item 7 and 500000 (0x0007A120) selects item 8. A zero rate gives no item and adds that
// channel's error to Label9. The id shows in hex: 0x55, 0x05 padded to two digits, and in the
// image the serial rate 1200 sits where the id is read, giving 0x4B0.
TEST(ManualButtons, ReadProjectShowsWhatTheRecordHolds) {
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    std::optional<int> can0, can1;
    const char* id;
    const char* label9;
  };
  // A variant-10 "bank.bin" as the composer writes it: its header starts with
  // the DeviceNet rate, 0, the serial rate 1,200 and parity 0.
  const std::string image = test_support::ReadAll(fs::path(TESSLAR_FIXTURES) / "store/v10_worked_slave/expected/bank.bin");
  // The record is the image's first 16 bytes, so a shorter fixture could not fill it.
  ASSERT_GE(image.size(), 16u);
  const Case cases[] = {
      {"Zeros", {0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0, 0, 0, 0, 0, 0, 0}, std::nullopt, std::nullopt, "0x55",
       "Project error - Error Baud CAN 0 Error Baud CAN 1 "},
      {"BothRates", {0x90, 0xD0, 0x03, 0, 0x20, 0xA1, 0x07, 0, 5, 0, 0, 0, 0, 0, 0, 0}, 7, 8, "0x05",
       "Project readed correctly"},
      {"Variant10Image", Bytes(image.substr(0, 16)), 8, std::nullopt, "0x4B0", "Project error - Error Baud CAN 1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdaterRig rig;
    rig.sim.SetMemory(can_updater::kBankAddress, c.record);
    rig.Ready();
    const auto view = rig.updater.ReadProject();
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->can0_item, c.can0);
    EXPECT_EQ(view->can1_item, c.can1);
    EXPECT_EQ(view->id_text, c.id);
    // Label9 is cleared, then shows the reading text, then the verdict, in that order.
    EXPECT_EQ(rig.sink.texts[WindowLabel::Label9], (std::vector<std::string>{"", "Reading project...", c.label9}));
  }
  UpdaterRig rig;
  rig.Ready();
  // A device that stops answering makes ReadProject return nothing and show the read error.
  rig.sim.SetAnswers(CanDeviceSimulator::Answers::kNone);
  EXPECT_FALSE(rig.updater.ReadProject().has_value());
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label9), "Error on Read Project data");
}

// A text that is not a number is refused with kNotANumber. 0x12345678 then goes out as one command
// "0B" at the protection address, carrying the bytes 12 34 56 78 in that order.
TEST(ManualButtons, WriteProtectionSendsTheWordMostSignificantFirst) {
  test_support::CanSimOptions options;
  options.start_in_boot = true;
  UpdaterRig rig(options, {}, false);
  rig.updater.Connect(rig.sim.port_path());
  rig.updater.WriteProtection("zz");
  EXPECT_EQ(rig.sink.errors, std::vector<std::string>{std::string(can_updater::kNotANumber) + "\"zz\""});
  rig.sink.errors.clear();
  rig.updater.WriteProtection("0x12345678");
  while (rig.updater.WorkerBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(CommandsAt(rig.sim, "0B", can_updater::kProtectionAddress),
            std::vector<std::string>{"000780000B00041234567808"});
  EXPECT_TRUE(rig.sink.errors.empty());
}

// The manual firmware is read from MASTER/Sim48xxx.sim under the application folder. Its 200 bytes
// span several 64-byte blocks from 0x008000.
TEST(ManualButtons, WriteFirmwareUsesTheManualFileAndReadsItBack) {
  TempDir app;
  const std::string firmware = Pattern(200, 9);
  const fs::path file = app.Write("MASTER/Sim48xxx.sim", firmware);
  UpdaterRig rig({}, app.path());
  rig.Ready();

  // A "no" to the question must stop before any command is sent.
  rig.sink.answer_yes = false;
  rig.sim.ClearLog();
  rig.updater.WriteFirmware(true);
  EXPECT_EQ(rig.sink.questions, std::vector<std::string>{"Do you really want to update the firmware?"});
  EXPECT_TRUE(rig.sim.Commands().empty());

  rig.sink.answer_yes = true;
  rig.updater.WriteFirmware(true);
  // After a "yes", the label goes from writing to reading to done. Device memory from 0x008000
  // then holds the file, one record "0B" is written at kFirmwareInfoAddress, and the read-back
  // leaves no file in the folder.
  EXPECT_EQ(rig.sink.texts[WindowLabel::Label11],
            (std::vector<std::string>{"Write Firmware", "Read Firmware", "Update Done"}));
  EXPECT_EQ(rig.sim.Memory(0x008000, firmware.size()), Bytes(firmware));
  EXPECT_EQ(CommandsAt(rig.sim, "0B", can_updater::kFirmwareInfoAddress).size(), 1u);
  EXPECT_EQ(can_test::FilesBelow(app.path()), std::vector<std::string>{"MASTER/Sim48xxx.sim"});

  // Reads from 0x008000 return wrong data, so the comparison after the write fails; still no
  // read-back file is left behind.
  rig.sim.CorruptReads(0x008000);
  rig.updater.WriteFirmware(true);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label11), "Error after read");
  EXPECT_EQ(can_test::FilesBelow(app.path()), std::vector<std::string>{"MASTER/Sim48xxx.sim"});

  // The record refused: no "Update Done" for firmware the device would not describe.
  rig.sim.RefuseWriteOnce(can_updater::kFirmwareInfoAddress);
  rig.updater.WriteFirmware(false);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label11), "Error in Write Firmware");

  // A block given up: not "Update Done" either.
  for (int i = 0; i < can_updater::kBlockTries; ++i) rig.sim.RefuseWriteOnce(0x008040);
  rig.updater.WriteFirmware(false);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label11), "Error in Write Firmware");

  // The queued refusals have all been used, so the same call succeeds again.
  rig.updater.WriteFirmware(false);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label11), "Update Done");

  // Without the file nothing is sent.
  fs::remove(file);
  rig.sim.ClearLog();
  rig.updater.WriteFirmware(true);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label11), "Error in Write Firmware");
  EXPECT_TRUE(rig.sim.Commands().empty());
}

// The pump callback runs while WriteFirmware waits. On its first call only, it presses Read
// Protection, Disconnect and Connect. None of these may act: the firmware still completes, no
// protection read is sent, and the updater stays connected.
TEST(ManualButtons, AClickInsideARunningOperationIsNotActedOn) {
  TempDir app;
  app.Write("MASTER/Sim48xxx.sim", Pattern(400, 2));
  UpdaterRig rig({}, app.path());
  rig.Ready();
  int inner = 0;
  rig.pump.on_pump = [&] {
    // inner counts the calls so the presses happen once; later pumps, including any the nested
    // presses cause, return at once.
    if (inner++ > 0) return;
    rig.updater.ReadProtection();
    rig.updater.Disconnect();
    rig.updater.Connect(rig.sim.port_path());
  };
  rig.sim.ClearLog();
  rig.updater.WriteFirmware(false);
  EXPECT_EQ(rig.sink.Last(WindowLabel::Label11), "Update Done");
  EXPECT_TRUE(CommandsAt(rig.sim, "03", can_updater::kProtectionAddress).empty());
  EXPECT_TRUE(rig.updater.Do_init);
}

}  // namespace
