// The transfer worker of one connection: a thread that owns the adapter's
// port and runs one job at a time (file into a section, section into a
// file, a 16-byte single read, an internal-data write). The window thread
// starts jobs and reads results; boot entry and go-to-application run on
// the window thread while the worker is idle.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <semaphore>
#include <span>
#include <string>
#include <thread>

#include "can_updater/boot_protocol.h"
#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/status_sink.h"
#include "can_updater/timing.h"
#include "platform/serial_port.h"

namespace can_updater {

// What the last job came to; separate from the error flag.
enum class JobResult : uint8_t {
  kNone,       // no job yet
  kRunning,
  kDone,
  kRefused,    // the start found no file, too long a file or bad parameters
  kFailed,     // a block given up after kBlockTries, a single job unanswered, or stopped
  kPortError,  // the port did not open or failed during the job
};

// Results of the start operations.
inline constexpr int kJobStarted = 1;
inline constexpr int kJobBusy = -1;
inline constexpr int kJobNoFile = -2;   // cannot be opened or created
inline constexpr int kJobInvalid = -3;  // past its section's end, unknown section, bad counts

inline constexpr int kBlockTries = 5;

// Progress of a block job in percent, 0..100, without overflow.
int ProgressPercent(uint32_t current, uint32_t first, uint32_t end);

class TUSB_CAN {
 public:
  // Job states.
  static constexpr int kIdle = 0;
  static constexpr int kReadBlocks = 5;
  static constexpr int kWriteBlocks = 6;
  static constexpr int kSingleRead = 10;
  static constexpr int kInternalWrite = 11;

  struct FileWrite {
    uint32_t start;  // Start_Add_FW
    uint32_t end;    // Stop_Add_FW
    uint32_t sum;    // CRC_FW
  };

  TUSB_CAN(std::unique_ptr<platform::ISerialPort> port, ISleeper& sleeper, IMessagePump& pump, IStatusSink& sink,
           Timing timing = {});
  ~TUSB_CAN();  // Stop()
  TUSB_CAN(const TUSB_CAN&) = delete;
  TUSB_CAN& operator=(const TUSB_CAN&) = delete;

  // Starts the thread, which opens Com_Port after the init pause.
  void Start(const std::string& Com_Port);
  // Asks the thread to end; every wait ends at its next poll. Safe from a
  // message-pump handler.
  void RequestStop();
  // Disconnect: ask, wait for the thread (a running job ends failed, its file
  // closed), close the port.
  void Stop();

  // nullopt until the thread has tried to open the port (res_connessione).
  std::optional<bool> PortOpened() const;
  std::string OpenError() const;  // why the open failed; valid once PortOpened() is false

  // Start operations (window thread). Each returns kJobBusy and changes
  // nothing while a job runs or when the thread is not running; else it
  // resets the result and both flags before the state store.
  int write_mem_prg(uint8_t section, int& Dim, const std::filesystem::path& file);
  // The read-back file is created exclusively, links not followed; on a
  // clash a counter is added to its name, and created tells the name used.
  int read_mem_prg(uint8_t section, int Dim, const std::filesystem::path& file, std::filesystem::path& created);
  int read_protection();
  int Read_Project();
  // Type_data 0: protection word (0x078000 + offset, command 0x0B); 1: project
  // record (0x068000 + offset, 0x02); 2: firmware information record from the
  // last file write (0x078100 + offset, 0x0B, data not used). data (at most 64
  // bytes) is copied over 0xFF bytes after the busy check.
  int Write_Internal_Data(int NByte, int offset, int Type_data, std::span<const uint8_t> data = {});

  // Window thread, worker idle (not before the port was tried, not after a
  // stop); a port error goes to the sink's error box.
  int Search_Slave(int baud);  // -1 also while busy
  bool GO_TO_APP();            // false: busy or port error

  // Results, valid once the worker is idle (acquire); nullopt before.
  bool Idle() const;
  int State() const;
  JobResult Result() const;  // kRunning while a job runs
  std::optional<uint32_t> ProtectionWord() const;
  std::optional<std::array<uint8_t, 16>> ProjectData() const;
  std::optional<FileWrite> LastFileWrite() const;

  // Any time, for display.
  bool ErrorLastCommand() const { return fErrorLastCommand.load(std::memory_order_relaxed); }
  bool ReceiveAnswer() const { return fReceiveAnswer.load(std::memory_order_relaxed); }
  int Progress() const;
  int BlocksDone() const { return nciclo.load(std::memory_order_relaxed); }

  const Timing& timing() const { return timing_; }

 private:
  void Execute();
  void init_USB();
  void deinit_USB();
  void WriteBlock();
  void ReadBlock();
  void SingleRead();
  void InternalWrite();
  int Refuse(int code);  // a start that fails while idle: result refused
  int BeginJob(int state);
  void EndJob(JobResult result);
  void Fail(JobResult result);  // error flag, then EndJob
  bool CanStart() const;

  std::unique_ptr<platform::ISerialPort> Comm1;
  ISleeper& sleeper_;
  IStatusSink& sink_;
  const Timing timing_;
  std::atomic<bool> stop_{false};
  BootProtocol proto_;
  std::thread thread_;
  std::counting_semaphore<1024> wake_{0};
  std::atomic<bool> running_{false};

  std::atomic<int> res_connessione{0};
  std::atomic<bool> init_done_{false};
  std::string open_error_;
  std::string Com_Port;

  // Hand-over: the window writes the job fields, then stato (release); the
  // worker writes the results, then stato 0 (release).
  std::atomic<int> stato{kIdle};
  std::atomic<bool> fErrorLastCommand{false};
  std::atomic<bool> fReceiveAnswer{false};
  JobResult result_ = JobResult::kNone;
  int tipo_memoria = 0;
  std::atomic<uint32_t> indice_memoria{0};
  std::atomic<uint32_t> indice_memoria_start{0};
  std::atomic<uint32_t> indice_memoria_end{0};
  int FileHandle = -1;
  std::filesystem::path filename;
  std::atomic<int> nciclo{0};
  int N_PP = 0;
  int Type_request = 0;
  std::array<uint8_t, 4096> Write_Data{};
  uint32_t Protection = 0xFFFFFFFF;
  std::array<uint8_t, 16> Read_Dati{};
  uint32_t Start_Add_FW = 0;
  uint32_t Stop_Add_FW = 0;
  uint32_t CRC_FW = 0;
  int tries_ = 0;  // attempts at the current block
};

}  // namespace can_updater
