/*
 * Runs one connection's transfers on a worker thread that opens the serial port after a pause,
 * then loops: while idle it blocks on the semaphore, otherwise each pass runs one step of the
 * current job (one block of a file read or write, or a whole single read or internal write). The
 * window-thread start functions check the request, fill the job fields and publish the state with
 * a release store, then post the semaphore. EndJob closes the file, records the result and stores
 * idle with release, so the accessors guarded by Idle() see that job's results. Stop asks, joins
 * the thread and only then closes the port.
 */
#include "can_updater/usb_can.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "can_updater/adapter_lines.h"
#include "can_updater/command_text.h"
#include "can_updater/file_read.h"
#include "can_updater/memory_map.h"
#include "can_updater/read_back.h"

namespace can_updater {
namespace {

constexpr uint32_t kAddressLimit = 0x1000000;  // 6 hex digits in a command text
// Caps NByte and the data span in Write_Internal_Data, and is the count InternalWrite always
// copies from Write_Data, whatever N_PP is.
constexpr int kMaxInternalBytes = 64;

// Loops over short writes and retries EINTR; a zero-byte write or any other error returns false,
// and ReadBlock then fails the job.
bool WriteAll(int fd, const uint8_t* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// The 64-bit product cannot overflow: first 0x10000, end 0x10400, current 0x10200 gives
// 100*512/1024 = 50. A last block that runs past end is clamped to 100, and end <= first returns 0
// without dividing.
int ProgressPercent(uint32_t current, uint32_t first, uint32_t end) {
  if (current <= first || end <= first) return 0;
  const uint64_t percent = 100ull * (current - first) / (end - first);
  return percent > 100 ? 100 : static_cast<int>(percent);
}

// proto_ keeps references to *Comm1, timing_ and stop_; they are declared before proto_, so they
// exist when it is built.
TUSB_CAN::TUSB_CAN(std::unique_ptr<platform::ISerialPort> port, ISleeper& sleeper, IMessagePump& pump,
                   IStatusSink& sink, Timing timing)
    : Comm1(std::move(port)),
      sleeper_(sleeper),
      sink_(sink),
      timing_(timing),
      proto_(*Comm1, sleeper, pump, timing_, stop_) {}

TUSB_CAN::~TUSB_CAN() { Stop(); }

// Nothing here clears stop_, so once a stop was asked this object cannot be started again.
void TUSB_CAN::Start(const std::string& com_port) {
  if (thread_.joinable() || stop_.load()) return;
  Com_Port = com_port;  // before the thread starts
  running_.store(true);
  thread_ = std::thread([this] { Execute(); });
}

// The release wakes a worker blocked in the idle acquire so it rechecks stop_.
void TUSB_CAN::RequestStop() {
  stop_.store(true);
  wake_.release();
}

// Joining before deinit_USB keeps the port open while the worker may still use it; running_ false
// then makes CanStart refuse new jobs.
void TUSB_CAN::Stop() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
  running_.store(false);
  deinit_USB();
}

// The pause is taken in poll steps and abandoned on a stop. open_error_ is a plain string, so it
// must be written before the release store of init_done_ that PortOpened and OpenError acquire.
void TUSB_CAN::init_USB() {
  if (!SleepUntilOrStop(sleeper_, sleeper_.Now() + timing_.init_pause, timing_.poll, stop_)) {
    open_error_ = "stopped before the port opened";
    init_done_.store(true, std::memory_order_release);
    return;
  }
  try {
    Comm1->Open(Com_Port, {kSerialBaud, timing_.port_timeout, timing_.port_timeout});
    res_connessione.store(1);
  } catch (const platform::SerialError& error) {
    open_error_ = error.what();
    res_connessione.store(0);
  }
  init_done_.store(true, std::memory_order_release);
}

void TUSB_CAN::deinit_USB() { Comm1->Close(); }

void TUSB_CAN::Execute() {
  ::prctl(PR_SET_TIMERSLACK, 1UL);  // the pauses are the protocol's floors: no slack on top
  init_USB();
  // Block jobs stay in their state after a step, so the loop calls them again for the next block
  // and checks stop_ between blocks.
  while (!stop_.load()) {
    const int state = stato.load(std::memory_order_acquire);
    switch (state) {
      case kIdle:
        // A permit with no job behind it only costs one extra pass through the loop.
        wake_.acquire();
        break;
      case kReadBlocks:
        ReadBlock();
        break;
      case kWriteBlocks:
        WriteBlock();
        break;
      case kSingleRead:
        SingleRead();
        break;
      case kInternalWrite:
        InternalWrite();
        break;
      default:
        EndJob(JobResult::kFailed);
        break;
    }
  }
  // Asked to stop during a job: it ends after its pass, file closed.
  if (stato.load(std::memory_order_acquire) != kIdle) EndJob(JobResult::kFailed);
}

// A failed close turns a done job into failed, since the written data may not have reached the
// file.
void TUSB_CAN::EndJob(JobResult result) {
  if (FileHandle >= 0) {
    if (::close(FileHandle) != 0 && result == JobResult::kDone) result = JobResult::kFailed;
    FileHandle = -1;
  }
  result_ = result;
  stato.store(kIdle, std::memory_order_release);  // last: the window may start the next job at once
}

void TUSB_CAN::Fail(JobResult result) {
  fErrorLastCommand.store(true);
  EndJob(result);
}

// One attempt per call. A failure leaves the state and address unchanged, so the next pass retries
// the same block after the pause; the job fails after kBlockTries consecutive failures. A success
// writes the whole block, and the job ends once the block just read reaches past
// indice_memoria_end.
void TUSB_CAN::ReadBlock() {
  const uint32_t address = indice_memoria.load(std::memory_order_relaxed);
  bool ok = false;
  try {
    ok = proto_.Write_Read_Command(tipo_memoria, address, kReadMemory, kBlockBytes) &&
         proto_.Wait_Responce_Read_CMD(kBlockBytes);
  } catch (const platform::SerialError&) {
    return Fail(JobResult::kPortError);
  }
  if (!ok) {
    fErrorLastCommand.store(true);
    if (++tries_ >= kBlockTries) return EndJob(JobResult::kFailed);
    sleeper_.SleepFor(timing_.read_retry_pause);
    return;
  }
  if (!WriteAll(FileHandle, proto_.buf_rd.data(), kBlockBytes)) return Fail(JobResult::kFailed);
  tries_ = 0;
  nciclo.fetch_add(1, std::memory_order_relaxed);
  indice_memoria.store(address + kBlockBytes, std::memory_order_relaxed);
  if (address + kBlockBytes > indice_memoria_end.load(std::memory_order_relaxed)) EndJob(JobResult::kDone);
}

void TUSB_CAN::WriteBlock() {
  if (fErrorLastCommand.load()) {
    // A set flag means the last send of this block failed; buf_rd still holds it, so re-reading
    // the file would skip a block and summing again would count it twice.
    fErrorLastCommand.store(false);  // resend buf_rd unchanged, not summed again
  } else {
    // Zero-filling makes a short last block padded with zeros, which add nothing to the byte sum
    // CRC_FW.
    std::fill_n(proto_.buf_rd.begin(), kBlockBytes, uint8_t{0});
    if (!ReadUpTo(FileHandle, proto_.buf_rd.data(), kBlockBytes)) return Fail(JobResult::kFailed);
    for (uint32_t i = 0; i < kBlockBytes; ++i) CRC_FW += proto_.buf_rd[i];
  }
  const uint32_t address = indice_memoria.load(std::memory_order_relaxed);
  bool ok = false;
  try {
    ok = proto_.Write_Write_Command(tipo_memoria, address, kWriteMemory, kBlockBytes) &&
         proto_.Wait_Responce_Write_CMD();
  } catch (const platform::SerialError&) {
    return Fail(JobResult::kPortError);
  }
  if (!ok) {
    fErrorLastCommand.store(true);
    // Unlike ReadBlock there is no pause between write retries.
    if (++tries_ >= kBlockTries) EndJob(JobResult::kFailed);
    return;
  }
  tries_ = 0;
  nciclo.fetch_add(1, std::memory_order_relaxed);
  indice_memoria.store(address + kBlockBytes, std::memory_order_relaxed);
  if (address + kBlockBytes > indice_memoria_end.load(std::memory_order_relaxed)) EndJob(JobResult::kDone);
}

// A single attempt is the whole job. The address picks the target: the first four bytes become
// Protection, or all 16 go to Read_Dati. fReceiveAnswer is set whether or not the device answered.
void TUSB_CAN::SingleRead() {
  const uint32_t address = indice_memoria.load(std::memory_order_relaxed);
  constexpr int kSingleBytes = 16;
  bool ok = false;
  JobResult result = JobResult::kFailed;
  try {
    ok = proto_.Write_Read_Command(tipo_memoria, address, kReadMemory, kSingleBytes) &&
         proto_.Wait_Responce_Read_CMD(kSingleBytes);
  } catch (const platform::SerialError&) {
    result = JobResult::kPortError;
  }
  const auto& bytes = proto_.buf_rd;
  if (ok) {
    if (address == kProtectionAddress) {
      Protection = ProtectionFromBytes(std::span<const uint8_t, 4>(bytes.data(), 4));
    } else if (address == kBankAddress) {
      std::copy_n(bytes.begin(), Read_Dati.size(), Read_Dati.begin());
    }
    result = JobResult::kDone;
  } else {
    fErrorLastCommand.store(true);
  }
  fReceiveAnswer.store(true);
  EndJob(result);
}

void TUSB_CAN::InternalWrite() {
  std::copy_n(Write_Data.begin(), kMaxInternalBytes, proto_.buf_rd.begin());
  // Type_request 1 (the project record) sends the memory-write command; the other types send the
  // internal-data command.
  const uint8_t command = Type_request == 1 ? kWriteMemory : kWriteInternalData;
  bool ok = false;
  JobResult result = JobResult::kFailed;
  try {
    ok = proto_.Write_Write_Command(tipo_memoria, indice_memoria.load(std::memory_order_relaxed), command, N_PP) &&
         proto_.Wait_Responce_Write_CMD();
  } catch (const platform::SerialError&) {
    result = JobResult::kPortError;
  }
  if (ok) {
    result = JobResult::kDone;
  } else {
    fErrorLastCommand.store(true);
  }
  fReceiveAnswer.store(true);
  EndJob(result);
}

bool TUSB_CAN::CanStart() const { return running_.load() && !stop_.load() && Idle(); }

int TUSB_CAN::Refuse(int code) {
  result_ = JobResult::kRefused;
  return code;
}

// Every per-job field is reset before the release store of stato, so the worker sees them once it
// reads the new state.
int TUSB_CAN::BeginJob(int state) {
  tries_ = 0;
  nciclo.store(0, std::memory_order_relaxed);
  result_ = JobResult::kRunning;
  fErrorLastCommand.store(false, std::memory_order_relaxed);
  fReceiveAnswer.store(false, std::memory_order_relaxed);
  stato.store(state, std::memory_order_release);  // last: the job fields are set
  wake_.release();
  return kJobStarted;
}

// The file is opened only after the busy check. Start_Add_FW and Stop_Add_FW are set at the start,
// so LastFileWrite reports the range even after a failure, while CRC_FW grows block by block. An
// empty file still sends one zero-filled block, because the end test follows the send.
int TUSB_CAN::write_mem_prg(uint8_t section, int& Dim, const std::filesystem::path& file) {
  if (!CanStart()) return kJobBusy;
  const Section* target = FindSection(section);
  if (target == nullptr) return Refuse(kJobInvalid);
  // Non-blocking, so a FIFO cannot hold the window thread; only regular files pass.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    return Refuse(kJobNoFile);
  }
  // Blocks past the section's end would overwrite the next region.
  if (st.st_size > static_cast<off_t>(MaxFileBytes(*target))) {
    ::close(fd);
    return Refuse(kJobInvalid);
  }
  const auto size = static_cast<uint32_t>(st.st_size);
  Dim = static_cast<int>(size);
  FileHandle = fd;
  filename = file;
  Start_Add_FW = target->address;
  Stop_Add_FW = target->address + size;
  CRC_FW = 0;
  indice_memoria_start.store(target->address, std::memory_order_relaxed);
  indice_memoria.store(target->address, std::memory_order_relaxed);
  indice_memoria_end.store(target->address + size, std::memory_order_relaxed);
  return BeginJob(kWriteBlocks);
}

// The bound is computed in 64 bits, so a large Dim cannot wrap past kAddressLimit; a negative Dim
// is refused.
int TUSB_CAN::read_mem_prg(uint8_t section, int Dim, const std::filesystem::path& file,
                           std::filesystem::path& created) {
  if (!CanStart()) return kJobBusy;
  const Section* target = FindSection(section);
  if (target == nullptr || Dim < 0 ||
      static_cast<uint64_t>(target->address) + uint64_t{BlockCount(static_cast<uint32_t>(Dim))} * kBlockBytes >
          kAddressLimit) {
    return Refuse(kJobInvalid);
  }
  const int fd = CreateReadBackFile(file, created);
  if (fd < 0) return Refuse(kJobNoFile);
  FileHandle = fd;
  filename = created;
  indice_memoria_start.store(target->address, std::memory_order_relaxed);
  indice_memoria.store(target->address, std::memory_order_relaxed);
  indice_memoria_end.store(target->address + static_cast<uint32_t>(Dim), std::memory_order_relaxed);
  return BeginJob(kReadBlocks);
}

int TUSB_CAN::read_protection() {
  if (!CanStart()) return kJobBusy;
  // Preset so a failed read leaves 0xFFFFFFFF. Start, current and end are equal, so Progress
  // reports 0.
  Protection = 0xFFFFFFFF;
  for (auto* field : {&indice_memoria_start, &indice_memoria, &indice_memoria_end})
    field->store(kProtectionAddress, std::memory_order_relaxed);
  return BeginJob(kSingleRead);
}

int TUSB_CAN::Read_Project() {
  if (!CanStart()) return kJobBusy;
  for (auto* field : {&indice_memoria_start, &indice_memoria, &indice_memoria_end})
    field->store(kBankAddress, std::memory_order_relaxed);
  return BeginJob(kSingleRead);
}

// Write_Data is filled only after the busy check, so a running InternalWrite keeps its buffer.
// Example: Type_data 1 with offset 0x10 writes at kBankAddress + 0x10. Type_data 2 ignores data
// and builds the record from the last file write's fields.
int TUSB_CAN::Write_Internal_Data(int NByte, int offset, int Type_data, std::span<const uint8_t> data) {
  if (!CanStart()) return kJobBusy;
  static constexpr uint32_t kBase[] = {kProtectionAddress, kBankAddress, kFirmwareInfoAddress};
  if (NByte < 0 || NByte > kMaxInternalBytes || offset < 0 || offset >= 0x1000 || Type_data < 0 ||
      Type_data > 2 || data.size() > static_cast<std::size_t>(kMaxInternalBytes)) {
    return Refuse(kJobInvalid);
  }
  if (Type_data == 2) {
    const auto record = FirmwareInfoRecord(Start_Add_FW, Stop_Add_FW, CRC_FW);
    std::copy(record.begin(), record.end(), Write_Data.begin());
  } else {
    Write_Data.fill(0xFF);
    std::copy(data.begin(), data.end(), Write_Data.begin());
  }
  Type_request = Type_data == 1 ? 1 : 0;
  N_PP = NByte;
  const uint32_t address = kBase[Type_data] + static_cast<uint32_t>(offset);
  for (auto* field : {&indice_memoria_start, &indice_memoria, &indice_memoria_end})
    field->store(address, std::memory_order_relaxed);
  return BeginJob(kInternalWrite);
}

// Runs on the calling thread and uses the port directly, so it requires the open attempt to be
// finished and the worker idle.
int TUSB_CAN::Search_Slave(int baud) {
  if (!init_done_.load(std::memory_order_acquire) || stop_.load() || !Idle()) return -1;
  try {
    return proto_.Search_Slave(baud);
  } catch (const platform::SerialError& error) {
    sink_.ShowError(error.what());
    return -1;
  }
}

bool TUSB_CAN::GO_TO_APP() {
  if (!init_done_.load(std::memory_order_acquire) || stop_.load() || !Idle()) return false;
  try {
    proto_.GO_TO_APP();
    return true;
  } catch (const platform::SerialError& error) {
    sink_.ShowError(error.what());
    return false;
  }
}

std::optional<bool> TUSB_CAN::PortOpened() const {
  if (!init_done_.load(std::memory_order_acquire)) return std::nullopt;
  return res_connessione.load() == 1;
}

std::string TUSB_CAN::OpenError() const {
  if (!init_done_.load(std::memory_order_acquire)) return {};
  return open_error_;
}

bool TUSB_CAN::Idle() const { return stato.load(std::memory_order_acquire) == kIdle; }

int TUSB_CAN::State() const { return stato.load(std::memory_order_acquire); }

// result_ is a plain field, valid only after the acquire load of stato sees idle.
JobResult TUSB_CAN::Result() const { return Idle() ? result_ : JobResult::kRunning; }

std::optional<uint32_t> TUSB_CAN::ProtectionWord() const {
  if (!Idle()) return std::nullopt;
  return Protection;
}

std::optional<std::array<uint8_t, 16>> TUSB_CAN::ProjectData() const {
  if (!Idle()) return std::nullopt;
  return Read_Dati;
}

std::optional<TUSB_CAN::FileWrite> TUSB_CAN::LastFileWrite() const {
  if (!Idle()) return std::nullopt;
  return FileWrite{Start_Add_FW, Stop_Add_FW, CRC_FW};
}

// The three relaxed loads can briefly mix values from consecutive jobs; the result only drives a
// progress display.
int TUSB_CAN::Progress() const {
  return ProgressPercent(indice_memoria.load(std::memory_order_relaxed),
                         indice_memoria_start.load(std::memory_order_relaxed),
                         indice_memoria_end.load(std::memory_order_relaxed));
}

}  // namespace can_updater
