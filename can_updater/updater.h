// The updater window's operations without the window: the manual buttons and
// the automatic sequence. They run on the window thread with one worker per
// connection, show their results through the sink and let the window process
// its messages through the pump where the waits do so.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "can_updater/command_line.h"
#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/status_sink.h"
#include "can_updater/timing.h"
#include "can_updater/usb_can.h"
#include "can_updater/window_texts.h"
#include "can_updater_config.h"
#include "platform/serial_port.h"

namespace can_updater {

// The window's own pauses; the defaults are the updater's values.
struct SequenceTiming {
  using Us = std::chrono::microseconds;
  Us connect_pause{700000};         // after the worker starts, before its port is looked at
  Us step_pause{500000};            // the automatic sequence's 500 ms pauses
  Us short_pause{100000};           // before "bank2.bin", and each of the 11 after the firmware record
  Us manual_record_pause{1000000};  // Write Firmware, after starting the firmware record
  Us auto_start{300000};            // T_Avvio_Auto

  SequenceTiming Scaled(double factor) const;  // every value times factor, at least 1 us
};

struct UpdaterSettings {
  bool hide_protection = Hide_Protection;
  uint32_t accepted_protection = kAcceptedProtection;
  std::filesystem::path program_dir;  // its "MASTER" folder holds the manual firmware
};

using PortFactory = std::function<std::unique_ptr<platform::ISerialPort>()>;

// Read Project's result for the window's controls.
struct ProjectView {
  std::optional<int> can0_item;  // item of CB_BR_C0; none: not one of the 11 rates
  std::optional<int> can1_item;
  std::string id_text;           // for E_ID_Board
};

// The manual firmware file and its read-back folder.
std::filesystem::path ManualFirmwareFile(const std::filesystem::path& program_dir);

class Updater {
 public:
  Updater(PortFactory ports, ISleeper& sleeper, IMessagePump& pump, IStatusSink& sink, UpdaterSettings settings,
          Timing timing = {}, SequenceTiming sequence = {});
  ~Updater();  // the worker stopped and joined
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // The manual buttons. Each does nothing while another operation runs (a
  // click delivered by one of its message pumps); the device operations also
  // wait for the worker to be idle.
  void Connect(const std::string& port_name);
  void Disconnect();
  void SearchDevice(int rate_index);
  void GoToApplication();
  void WriteProject(const std::string& can0_rate, const std::string& can1_rate, const std::string& board_id);
  std::optional<ProjectView> ReadProject();  // a view when the record was read
  void ReadProtection();
  void WriteProtection(const std::string& word);
  void WriteFirmware(bool read_after_write);

  // The automatic sequence, once.
  void Download_Auto(const CommandLine& line);

  // A close while an operation runs: the worker is asked to stop, so the
  // operation unwinds at its next wait without further pauses.
  void RequestClose();
  // Stops and joins the worker; false (and a RequestClose) while an operation runs.
  bool Shutdown();

  bool Running() const { return running_; }
  bool WorkerBusy() const { return worker_ != nullptr && !worker_->Idle(); }
  const TUSB_CAN* worker() const { return worker_.get(); }

  bool Do_init = false;        // a connection was opened
  bool Protection_OK = false;  // the last protection check accepted the device
  bool PB_Auto = false;        // automatic mode: progress to the automatic panel's bar

 private:
  class Operation;
  enum class StepEnd { kGoOn, kGoToApp, kStop };

  bool CanOperate() const;  // a device operation may start
  // Connected (and the protection accepted, when asked); else the error box.
  bool DeviceReady(bool protection_needed);
  // The number of a box; else the error box naming the text.
  std::optional<uint32_t> NumberOf(const std::string& text);
  // An internal-data write waited for; false, with the error box, unless it completed.
  bool WriteInternal(int n_byte, int type, std::span<const uint8_t> data, std::string_view failure);
  // A port that fails to open, or is not open within the bound, goes to the
  // error box, and its worker is stopped and joined (the port closed).
  void ConnectPort(const std::string& port_name);
  void StopWorker();
  bool ProtectionCheck();
  bool SendGoToApp();
  StepEnd FirmwareStep(const CommandLine& line);
  StepEnd ProjectStep(const CommandLine& line);
  bool WriteImage(uint8_t section, const std::filesystem::path& file);
  // false (label "Error" or "Error After Read") unless the read-back is equal
  bool VerifyImage(uint8_t section, const std::string& prefix, const std::string& image);
  void Show(const AutoLabel& Init, const AutoLabel& Firm, const AutoLabel& Proj);
  void ShowFirm(const AutoLabel& Firm) { Show(init_, Firm, proj_); }
  void ShowProj(const AutoLabel& Proj) { Show(init_, firm_, Proj); }
  void Text(WindowLabel label, std::string_view text);
  void Pause(std::chrono::microseconds duration);

  PortFactory ports_;
  ISleeper& sleeper_;
  IMessagePump& pump_;
  IStatusSink& sink_;
  const UpdaterSettings settings_;
  const Timing timing_;
  const SequenceTiming sequence_;
  std::unique_ptr<TUSB_CAN> worker_;
  bool running_ = false;
  std::atomic<bool> closing_{false};  // a stop request for the pumped pauses
  AutoLabel init_ = kWaiting;
  AutoLabel firm_ = kWaiting;
  AutoLabel proj_ = kWaiting;
};

}  // namespace can_updater
