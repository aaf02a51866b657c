/*
 * Runs the updater window's operations against one TUSB_CAN worker at a time. Each public
 * operation first takes an Operation guard, so a click delivered by a message pump cannot start a
 * second one. It then checks the connection and protection flags, starts a worker job, waits for
 * it, and reports through the sink's labels or error box. The automatic sequence chains connect,
 * rate search, protection check, firmware step and project step, and each StepEnd decides whether
 * to go on, send go-to-application or stop without it. Do_init and Protection_OK are cleared
 * whenever the worker is replaced or stopped, and closing_ cuts every Pause short.
 */
#include "can_updater/updater.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "can_updater/adapter_lines.h"
#include "can_updater/job_waits.h"
#include "can_updater/memory_map.h"
#include "can_updater/read_back.h"
#include "platform/int_text.h"

namespace can_updater {
namespace fs = std::filesystem;
namespace {

// The number of pumped short pauses after the automatic firmware record is started; with the
// default 100 ms short pause they total about 1.1 s.
constexpr int kRecordPauses = 11;

// Files named by the command line: an empty name is a missing file.
bool Exists(const fs::path& file) {
  // The error_code overload keeps a failing lookup from throwing; such a file counts as missing.
  std::error_code ec;
  return !file.empty() && fs::exists(file, ec);
}

// An edit or list text as a 32-bit value: the shared integer rule, 0..0xFFFFFFFF.
std::optional<uint32_t> Word(const std::string& text) {
  const std::optional<int64_t> value = platform::ParseIntText64(text);
  // Values below 0 or above 0xFFFFFFFF are refused, so 4294967296 gives nullopt instead of
  // wrapping to 0.
  if (!value || *value < 0 || *value > 0xFFFFFFFFLL) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<int> RateItem(uint32_t rate) {
  // The position in kCanRates is returned as the list item; a rate not in the table gives nullopt,
  // which ReadProject reports as a bad rate.
  for (std::size_t i = 0; i < kCanRates.size(); ++i) {
    if (kCanRates[i].bits_per_second == rate) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string Hex(uint32_t value, int digits) {
  char text[16];
  // The width comes from digits and the value is padded with zeros: Hex(0x5, 2) gives "05" and
  // Hex(0xFFFFFFFF, 8) gives "FFFFFFFF".
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

}  // namespace

SequenceTiming SequenceTiming::Scaled(double factor) const {
  SequenceTiming t = *this;
  // Each window pause is scaled with the same 1 us floor that Timing::Shortened uses.
  for (Us* value : {&t.connect_pause, &t.step_pause, &t.short_pause, &t.manual_record_pause, &t.auto_start})
    *value = ScaledDuration(*value, factor);
  return t;
}

fs::path ManualFirmwareFile(const fs::path& program_dir) { return program_dir / "MASTER" / "Sim48xxx.sim"; }

// Marks an operation as running for its lifetime; a second one is refused.
class Updater::Operation {
 public:
  // owner_ is fixed here, and only the guard that found running_ false clears it again, so a
  // refused nested guard leaves the outer operation marked as running.
  explicit Operation(Updater& updater) : updater_(updater), owner_(!updater.running_) {
    if (owner_) updater_.running_ = true;
  }
  ~Operation() {
    if (owner_) updater_.running_ = false;
  }
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  // Each operation tests this right after construction; false means another operation is running,
  // and the call returns at once.
  explicit operator bool() const { return owner_; }

 private:
  Updater& updater_;
  const bool owner_;
};

Updater::Updater(PortFactory ports, ISleeper& sleeper, IMessagePump& pump, IStatusSink& sink,
                 UpdaterSettings settings, Timing timing, SequenceTiming sequence)
    : ports_(std::move(ports)),
      sleeper_(sleeper),
      pump_(pump),
      sink_(sink),
      settings_(std::move(settings)),
      timing_(timing),
      sequence_(sequence) {}

Updater::~Updater() { StopWorker(); }

void Updater::Pause(std::chrono::microseconds duration) {
  // Once a close is requested, every pause made through this helper returns at once so the
  // operation unwinds quickly; direct sleeper calls still sleep.
  if (!closing_) sleeper_.SleepFor(duration);
}

void Updater::Text(WindowLabel label, std::string_view text) { sink_.ShowText(label, std::string(text)); }

void Updater::Show(const AutoLabel& Init, const AutoLabel& Firm, const AutoLabel& Proj) {
  init_ = Init;
  firm_ = Firm;
  proj_ = Proj;
  // The three labels are stored so that ShowFirm and ShowProj can repaint one of them and pass the
  // other two unchanged.
  sink_.AggiornaLabel(init_, firm_, proj_);
  // Pumping lets the window repaint during a blocking sequence; a click delivered here is refused
  // by the Operation guard.
  pump_.ProcessMessages();
}

bool Updater::CanOperate() const { return !running_ && !WorkerBusy(); }

void Updater::StopWorker() {
  // With no worker there is nothing to do. Otherwise the worker is stopped and released, and
  // worker_ is left null so WorkerBusy reads false.
  if (worker_ == nullptr) return;
  worker_->Stop();
  worker_.reset();
}

void Updater::RequestClose() {
  // The worker is only asked to stop here; Shutdown and the destructor are the places that call
  // Stop.
  closing_ = true;
  if (worker_ != nullptr) worker_->RequestStop();
}

bool Updater::Shutdown() {
  // While an operation runs, the worker is still in use, so the close is only requested and the
  // caller must try again after the operation returns; TFMain does this through close_pending_.
  if (running_) {
    RequestClose();
    return false;
  }
  StopWorker();
  Do_init = false;
  Protection_OK = false;
  return true;
}

void Updater::ConnectPort(const std::string& port_name) {
  StopWorker();  // two workers never hold the port
  // The flags are cleared first, so a failed or cancelled connect leaves the updater disconnected.
  Do_init = false;
  Protection_OK = false;
  // A close already requested leaves no worker behind.
  if (closing_) return;
  const std::string device = platform::SerialDevicePath(port_name);
  // Each worker gets a fresh port from the factory.
  worker_ = std::make_unique<TUSB_CAN>(ports_(), sleeper_, pump_, sink_, timing_);
  worker_->Start(device);
  Pause(sequence_.connect_pause);
  // An open that takes longer than the pause is waited for, bounded.
  const auto deadline = sleeper_.Now() + timing_.init_pause + timing_.port_timeout;
  // PortOpened stays empty until the worker has tried to open the port. The loop polls every poll
  // interval until it has a result, a close is requested, or init_pause plus port_timeout (2.2 s
  // by default) has passed after the connect pause.
  while (!closing_ && !worker_->PortOpened().has_value() && sleeper_.Now() < deadline)
    sleeper_.SleepFor(timing_.poll);
  const std::optional<bool> opened = worker_->PortOpened();
  // An empty result counts as not opened.
  Do_init = opened.value_or(false);
  if (Do_init) {
    Text(WindowLabel::LStatusCOMPort, kStatusConnected);
    return;
  }
  // Failed or still not open: no worker is left to open the port later.
  const std::string error = opened.has_value() ? worker_->OpenError()
                                               : platform::SerialError(device, ETIMEDOUT, "open").what();
  StopWorker();
  Text(WindowLabel::LStatusCOMPort, kStatusError);
  // No error box is shown during a close.
  if (!closing_) sink_.ShowError(error);
}

void Updater::Connect(const std::string& port_name) {
  const Operation operation(*this);
  if (!operation) return;
  ConnectPort(port_name);
}

void Updater::Disconnect() {
  const Operation operation(*this);
  if (!operation) return;
  StopWorker();
  Text(WindowLabel::LStatusCOMPort, kStatusDisconnected);
  Do_init = false;
  Protection_OK = false;
}

bool Updater::DeviceReady(bool protection_needed) {
  // The connection is checked first, so an unconnected device reports "not connected" even when
  // the protection is also missing.
  if (!Do_init) {
    sink_.ShowError(std::string(kNotConnected));
    return false;
  }
  if (protection_needed && !Protection_OK) {
    sink_.ShowError(std::string(kProtectionNotCorrect));
    return false;
  }
  return true;
}

std::optional<uint32_t> Updater::NumberOf(const std::string& text) {
  const auto value = Word(text);
  // The error box quotes the rejected text.
  if (!value) sink_.ShowError(std::string(kNotANumber) + "\"" + text + "\"");
  return value;
}

bool Updater::WriteInternal(int n_byte, int type, std::span<const uint8_t> data, std::string_view failure) {
  // The wait runs only if the job started, and any result other than kDone, including a job still
  // running, counts as a failure.
  const bool done = worker_->Write_Internal_Data(n_byte, 0, type, data) == kJobStarted &&
                    WaitSingleJob(*worker_, sleeper_, std::chrono::microseconds(0)) == JobResult::kDone;
  if (!done) sink_.ShowError(std::string(failure));
  return done;
}

bool Updater::ProtectionCheck() {
  if (!DeviceReady(false)) return false;
  if (worker_->read_protection() != kJobStarted) return Protection_OK;  // as a failed read
  const JobResult result = WaitSingleJob(*worker_, sleeper_, timing_.protection_pause);
  // A read still running after the wait counts as refused, so no protected operation can start on
  // an unknown word.
  if (result == JobResult::kRunning) {
    Protection_OK = false;
    return false;
  }
  if (result != JobResult::kDone) return Protection_OK;  // a failed read changes nothing
  // A missing word becomes 0xFFFFFFFF, which passes only if that is the accepted value.
  const uint32_t word = worker_->ProtectionWord().value_or(0xFFFFFFFF);
  Protection_OK = word == settings_.accepted_protection;
  Text(WindowLabel::Label8,
       std::string(kProtectionCaption) + " 0x" + Hex(word, 8) + (Protection_OK ? " OK" : " refused"));
  return Protection_OK;
}

void Updater::ReadProtection() {
  const Operation operation(*this);
  if (!operation || WorkerBusy()) return;
  ProtectionCheck();
}

void Updater::SearchDevice(int rate_index) {
  const Operation operation(*this);
  if (!operation || WorkerBusy()) return;
  if (!DeviceReady(false)) return;
  // Protection must be checked again after each search: here only when hide_protection is set,
  // otherwise through Read Protection.
  Protection_OK = false;
  Text(WindowLabel::Label7, kSearching);
  pump_.ProcessMessages();
  // A result of zero or less means no device answered; a positive result is shown through
  // STR_Baudrate.
  const int found = worker_->Search_Slave(rate_index);
  if (found <= 0) {
    Text(WindowLabel::Label7, kSearchNotFound);
    return;
  }
  Text(WindowLabel::Label7, std::string(kSearchFoundPrefix) + STR_Baudrate(found) + ")");
  // With the protection group hidden there is no button to read it, so the check runs here.
  if (settings_.hide_protection) ProtectionCheck();
}

bool Updater::SendGoToApp() {
  const bool sent = worker_->GO_TO_APP();
  Protection_OK = false;  // the device has left its boot loader
  return sent;
}

void Updater::GoToApplication() {
  const Operation operation(*this);
  if (!operation || WorkerBusy()) return;
  if (!DeviceReady(true)) return;
  SendGoToApp();
}

void Updater::WriteProject(const std::string& can0_rate, const std::string& can1_rate, const std::string& board_id) {
  const Operation operation(*this);
  if (!operation || WorkerBusy()) return;
  if (!DeviceReady(true)) return;
  Text(WindowLabel::Label9, "");
  const auto can0 = NumberOf(can0_rate);
  // Each box is parsed only if the one before it parsed, so at most one error box appears, and id
  // holds a value only when all three did.
  const auto can1 = can0 ? NumberOf(can1_rate) : std::nullopt;
  const auto id = can1 ? NumberOf(board_id) : std::nullopt;
  if (!id) return;
  const auto record = EncodeProjectRecord({*can0, *can1, *id});
  // The project record is written as internal data of type 1; the protection word uses type 0 and
  // the firmware record type 2.
  WriteInternal(static_cast<int>(record.size()), 1, record, kWriteProjectFailed);
}

std::optional<ProjectView> Updater::ReadProject() {
  const Operation operation(*this);
  if (!operation || WorkerBusy()) return std::nullopt;
  // Label9 is cleared before the ready check, so a refused click leaves it empty instead of
  // showing an earlier result.
  Text(WindowLabel::Label9, "");
  if (!DeviceReady(true)) return std::nullopt;
  Text(WindowLabel::Label9, kReadingProject);
  const bool started = worker_->Read_Project() == kJobStarted;
  if (!started || WaitSingleJob(*worker_, sleeper_, timing_.project_pause) != JobResult::kDone) {
    Text(WindowLabel::Label9, kReadProjectError);
    return std::nullopt;
  }
  // A missing record is decoded from 16 zero bytes.
  const auto bytes = worker_->ProjectData().value_or(std::array<uint8_t, 16>{});
  const ProjectRecord record = DecodeProjectRecord(bytes);
  // A rate outside the table leaves its item empty, and the caller then keeps that list's
  // selection; a board id of 85 is shown as "0x55".
  ProjectView view{RateItem(record.can0_rate), RateItem(record.can1_rate), "0x" + Hex(record.board_id, 2)};
  std::string notes;
  // Both bad-rate notes can follow the one prefix.
  if (!view.can0_item) notes += kBadCan0Rate;
  if (!view.can1_item) notes += kBadCan1Rate;
  Text(WindowLabel::Label9, notes.empty() ? std::string(kProjectReadOk) : std::string(kProjectErrorPrefix) + notes);
  return view;
}

void Updater::WriteProtection(const std::string& word) {
  const Operation operation(*this);
  if (!operation || WorkerBusy()) return;
  if (!DeviceReady(false)) return;
  const auto value = NumberOf(word);
  if (!value) return;
  WriteInternal(4, 0, ProtectionBytes(*value), kWriteProtectionFailed);
}

void Updater::WriteFirmware(bool read_after_write) {
  const Operation operation(*this);
  if (!operation || WorkerBusy()) return;
  if (!DeviceReady(true)) return;
  if (!sink_.AskYesNo(std::string(kConfirmFirmware))) return;
  const fs::path file = ManualFirmwareFile(settings_.program_dir);
  // size is passed by reference; this function does not use its value after the call.
  int size = 0;
  if (worker_->write_mem_prg(0, size, file) != kJobStarted) {
    Text(WindowLabel::Label11, kWriteFirmwareError);
    return;
  }
  Text(WindowLabel::Label11, kWritingFirmware);
  // Three steps in order: the block job writes the file, then an internal-data record of type 2
  // and n_byte 12 is started and waited for up to manual_record_pause. Any failure ends with the
  // error label.
  if (WaitBlockJob(*worker_, pump_, sleeper_, sink_) != JobResult::kDone ||
      worker_->Write_Internal_Data(12, 0, 2) != kJobStarted ||
      WaitSingleJob(*worker_, sleeper_, sequence_.manual_record_pause) != JobResult::kDone) {
    Text(WindowLabel::Label11, kWriteFirmwareError);
    return;
  }
  if (!read_after_write) {
    Text(WindowLabel::Label11, kUpdateDone);
    return;
  }
  const fs::path read_back = ManualFirmwareReadBackPath(settings_.program_dir, ReadBackTimestampNow());
  const ReadBackOutcome outcome = ReadBackStep(*worker_, 0, file, read_back, pump_, sleeper_, sink_,
                                               [this] { Text(WindowLabel::Label11, kReadingFirmware); });
  // Any outcome other than equal or different, such as a failed read, gets the read-error label.
  switch (outcome) {
    case ReadBackOutcome::kEqual:
      Text(WindowLabel::Label11, kUpdateDone);
      break;
    case ReadBackOutcome::kDifferent:
      Text(WindowLabel::Label11, kErrorAfterReadManual);
      break;
    default:
      Text(WindowLabel::Label11, kReadFirmwareError);
      break;
  }
}

Updater::StepEnd Updater::FirmwareStep(const CommandLine& line) {
  const fs::path file = line.Firm_File;
  // A missing firmware file still sends go-to-application in Download_Auto, and the project step
  // is skipped.
  if (!Exists(file)) {
    ShowFirm(kFirmwareNotFound);
    return StepEnd::kGoToApp;
  }
  int size = 0;
  if (worker_->write_mem_prg(0, size, file) != kJobStarted) {
    ShowFirm(kLabelError);
    return StepEnd::kGoToApp;  // nothing was sent
  }
  ShowFirm(kWriteInProgress);
  if (WaitBlockJob(*worker_, pump_, sleeper_, sink_) != JobResult::kDone) {
    ShowFirm(kLabelError);
    return StepEnd::kStop;  // a half-written firmware is not started
  }
  Pause(sequence_.step_pause);
  bool recorded = worker_->Write_Internal_Data(12, 0, 2) == kJobStarted;
  // Eleven pumped short pauses give the record time to finish while the window stays responsive; a
  // close cuts them short. Their result is ignored, and only the job's result decides.
  if (recorded) PumpedPauses(sleeper_, pump_, kRecordPauses, sequence_.short_pause, timing_.poll, closing_);
  recorded = recorded && WaitSingleJob(*worker_, sleeper_, std::chrono::microseconds(0)) == JobResult::kDone;
  if (!recorded) {
    ShowFirm(kLabelError);
    return StepEnd::kStop;  // the record does not describe the firmware written
  }
  // Without read-back, the written firmware counts as good and the sequence goes on to the
  // project.
  if (!line.PRFirm) {
    ShowFirm(kLabelOk);
    return StepEnd::kGoOn;
  }
  const ReadBackOutcome outcome =
      ReadBackStep(*worker_, 0, file, FirmwareReadBackPath(file, ReadBackTimestampNow()), pump_, sleeper_, sink_,
                   [this] { ShowFirm(kReadInProgress); });
  switch (outcome) {
    case ReadBackOutcome::kEqual:
      ShowFirm(kLabelOk);
      return StepEnd::kGoOn;
    // A firmware that reads back differently is not treated as kStop: the device is still sent to
    // its application.
    case ReadBackOutcome::kDifferent:
      ShowFirm(kErrorAfterRead);
      return StepEnd::kGoToApp;
    default:
      ShowFirm(kLabelError);
      return StepEnd::kGoToApp;
  }
}

bool Updater::WriteImage(uint8_t section, const fs::path& file) {
  int size = 0;
  if (worker_->write_mem_prg(section, size, file) != kJobStarted) {
    ShowProj(kLabelError);
    return false;
  }
  ShowProj(kWriteInProgress);
  if (WaitBlockJob(*worker_, pump_, sleeper_, sink_) != JobResult::kDone) {
    ShowProj(kLabelError);
    return false;
  }
  return true;
}

bool Updater::VerifyImage(uint8_t section, const std::string& prefix, const std::string& image) {
  // The prefix is concatenated, not joined with a separator: "proj/" plus "bank.bin" gives
  // "proj/bank.bin".
  const fs::path file = prefix + image;
  const ReadBackOutcome outcome =
      ReadBackStep(*worker_, section, file, ImageReadBackPath(prefix, image, ReadBackTimestampNow()), pump_,
                   sleeper_, sink_, [this] { ShowProj(kReadInProgress); });
  if (outcome == ReadBackOutcome::kEqual) return true;
  // A differing read-back gets its own label; any other failure gets the plain error label.
  ShowProj(outcome == ReadBackOutcome::kDifferent ? kErrorAfterRead : kLabelError);
  return false;
}

Updater::StepEnd Updater::ProjectStep(const CommandLine& line) {
  // "bank.bin" and "bank2.bin" are appended to the Proj_File prefix; an empty prefix gives empty
  // paths, which Exists treats as missing.
  const fs::path bank = line.Proj_File.empty() ? fs::path() : fs::path(line.Proj_File + "bank.bin");
  const fs::path bank2 = line.Proj_File.empty() ? fs::path() : fs::path(line.Proj_File + "bank2.bin");
  // Both images must exist before either is written; if one is missing, the project is skipped but
  // go-to-application is still sent.
  if (!Exists(bank) || !Exists(bank2)) {
    ShowProj(kProjectNotFound);
    return StepEnd::kGoToApp;
  }
  // bank.bin is written to section 1 and bank2.bin to section 2. A failed write or verify stops
  // without go-to-application.
  if (!WriteImage(1, bank)) return StepEnd::kStop;
  Pause(sequence_.step_pause);
  if (line.PRProj && !VerifyImage(1, line.Proj_File, "bank.bin")) return StepEnd::kStop;
  Pause(sequence_.short_pause);
  if (!WriteImage(2, bank2)) return StepEnd::kStop;
  if (line.PRProj) {
    Pause(sequence_.step_pause);
    // The OK label is shown before the second verify and again after it, and the read-back may
    // replace it with an error in between.
    ShowProj(kLabelOk);
    if (!VerifyImage(2, line.Proj_File, "bank2.bin")) return StepEnd::kStop;
  }
  ShowProj(kLabelOk);
  return StepEnd::kGoToApp;
}

void Updater::Download_Auto(const CommandLine& line) {
  const Operation operation(*this);
  if (!operation) return;
  // Parts not asked for are labelled "not used" from the start.
  Show(kWaiting, line.PFirm ? kWaiting : kNotUsed, line.PProj ? kWaiting : kNotUsed);
  ConnectPort(line.Com_Port);  // a port that did not open is in the error box
  if (closing_) return;
  // The search runs only on an open connection; -1 makes a failed open end as "device not found".
  const int found = Do_init ? worker_->Search_Slave(line.CAN_Baud) : -1;
  if (found <= 0) {
    Show(kDeviceNotFound, firm_, proj_);
    return;
  }
  if (!ProtectionCheck()) {
    // A refused or unreadable protection marks all three labels, and nothing is written.
    Show(kProtectionLabel, kProtectionLabel, kProtectionLabel);
    return;
  }
  Show(kLabelOk, firm_, proj_);
  Pause(sequence_.step_pause);
  // Without a firmware part the step counts as kGoOn, so the project part follows.
  const StepEnd firmware = line.PFirm ? FirmwareStep(line) : StepEnd::kGoOn;
  if (firmware == StepEnd::kStop) return;
  Pause(sequence_.step_pause);
  // When the firmware step ends with go-to-application, there is an extra pause, the device is
  // sent to its application, and the project part is skipped.
  if (firmware == StepEnd::kGoToApp) {
    Pause(sequence_.step_pause);
    SendGoToApp();
    return;
  }
  // With the firmware written and no project part, no go-to-application is sent.
  if (!line.PProj) return;
  // kGoToApp comes from a project that was written (and verified, when asked) and also from
  // missing project files; kStop returns here.
  if (ProjectStep(line) != StepEnd::kGoToApp) return;
  Pause(sequence_.step_pause);
  SendGoToApp();
}

}  // namespace can_updater
