// A USB-to-CAN adapter with a gateway behind it, on a Linux pseudo-terminal:
// the updater opens port_path() as its serial port. The adapter takes the
// command lines and "SEND_PACKET=" frames and reports received frames as
// "PR=" lines; the gateway wakes at its own CAN rate, enters its boot loader
// on the guard word and then serves read, write, go and in-boot commands at
// 1 Mbit/s. Its encoding and decoding are written here from the protocol,
// independently of the updater's.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_port.h"
#include "support/pty.h"

namespace test_support {

struct CanSimOptions {
  uint32_t device_rate = 250000;   // the CAN rate at which the gateway can be woken
  bool start_in_boot = false;      // its boot loader already runs
  bool echo_closing = false;       // the adapter also reports the closing frames it sends
  bool ack_lines = true;           // the adapter answers "OK" to command lines
  bool blank_after_pr = false;     // reports read "PR= 220559FF ..."
  int in_boot_reports = 2;         // frames answering the in-boot query
  bool pace_bus = false;           // each frame takes its time on the bus
  std::chrono::microseconds answer_delay{0};  // before each answer: a slow device
  uint32_t protection = 0x12345678;            // at 0x078000, most significant byte first
};

// What the device has taken is read after the fact: the accessors that report
// it (Lines, Commands, Memory, InBoot, counts) first wait, at most kDrainBound,
// until the simulator has handled every byte written through its ports.
class CanDeviceSimulator {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kDrainBound{30};

  enum class Answers { kNormal, kNone, kWrong };

  struct Line {
    std::string text;      // without CR LF; the guard word masked
    uint32_t serial_rate;  // the port's baud rate when it arrived
    Clock::time_point arrived;
  };
  // A command text the boot loader received complete.
  struct Command {
    std::string text;
    Clock::time_point arrived;                   // its first frame
    std::optional<Clock::time_point> answered;   // just before its last report was sent
  };
  // One write into a port of NewPort(), stamped when the updater handed the
  // bytes over, before the pty or this simulator's thread could delay them.
  struct Write {
    std::string text;  // without CR LF; the guard word masked
    Clock::time_point at;
    std::thread::id thread;
  };

  explicit CanDeviceSimulator(CanSimOptions options = {});
  ~CanDeviceSimulator();
  CanDeviceSimulator(const CanDeviceSimulator&) = delete;
  CanDeviceSimulator& operator=(const CanDeviceSimulator&) = delete;

  const std::string& port_path() const { return pty_.path(); }
  // A termios port (platform::SerialPort) whose writes the simulator counts
  // and stamps; it must not outlive the simulator.
  std::unique_ptr<platform::ISerialPort> NewPort();

  // Faults. kNone: the boot loader stays silent; kWrong: it answers from
  // another identifier and refuses writes.
  void SetAnswers(Answers answers);
  void RefuseWriteOnce(uint32_t address);  // one write there answered without "O.K."
  void GarbleReadOnce(uint32_t address);   // one read there answered with a non-hex digit
  void CorruptReads(uint32_t address);     // reads there return one wrong byte, well formed
  void HangUpAfterFrames(int frames);      // the adapter vanishes after that many more frames
  void SetAnswerDelay(std::chrono::microseconds delay);
  // While held, nothing is answered and nothing more is taken.
  void HoldAnswers(bool hold);

  std::vector<uint8_t> Memory(uint32_t address, std::size_t length) const;
  void SetMemory(uint32_t address, std::span<const uint8_t> bytes);
  bool InBoot() const;
  int GoToAppCount() const;
  int BootRequests() const;  // boot requests with the right guard word

  std::vector<Line> Lines() const;
  std::vector<std::string> Commands() const;  // command texts the boot loader received complete
  std::vector<Command> CommandLog() const;
  std::vector<Write> Writes() const;          // at once, no wait
  uint32_t SerialRate() const;                // as the updater set it
  uint32_t AdapterCanRate() const;
  int FramesSent() const;                     // "SEND_PACKET=" lines taken
  int ReportsWritten() const;                 // "PR=" reports of the boot loader
  void ClearLog();

 private:
  struct Frame {
    uint32_t id;
    std::array<uint8_t, 8> data;
  };
  struct Out {
    std::string text;
    std::chrono::microseconds before;
  };
  class TapPort;

  void Run();
  // True when it completed a command text.
  bool HandleLine(const std::string& line, Clock::time_point arrived, std::vector<Out>& out);
  bool HandleFrame(const Frame& frame, Clock::time_point arrived, std::vector<Out>& out);
  void Execute(const std::string& text, std::vector<Out>& out);
  void Answer(const std::vector<std::array<uint8_t, 8>>& payloads, uint32_t id, std::vector<Out>& out);
  std::string Report(uint32_t id, const std::array<uint8_t, 8>& data) const;
  std::chrono::microseconds FrameTime() const;
  void HangUp();
  void Drain() const;
  // A copy of field once every byte written is handled.
  template <typename T>
  T Drained(const T& field) const {
    Drain();
    std::lock_guard lock(mutex_);
    return field;
  }
  void Written(std::string_view bytes, Clock::time_point at);  // from a TapPort

  CanSimOptions options_;
  Pty pty_;  // hung up when the adapter vanishes
  int slave_ = -1;  // held so the master stays readable when the updater closes
  int wake_[2] = {-1, -1};  // ends the blocked reader
  std::thread thread_;
  std::atomic<bool> running_{true};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  uint64_t written_ = 0;  // bytes written through the tap ports
  uint64_t taken_ = 0;    // bytes read and handled, answers sent
  bool hold_ = false;
  std::vector<Write> writes_;
  Clock::time_point text_arrived_{};
  std::vector<uint8_t> memory_;
  bool can_enabled_ = false;
  uint32_t can_rate_ = 0;
  bool in_boot_ = false;
  int wakes_ = 0;
  int boot_requests_ = 0;
  int go_to_app_ = 0;
  std::string text_;  // the command text being received
  Answers answers_ = Answers::kNormal;
  std::vector<uint32_t> refuse_once_;
  std::vector<uint32_t> garble_once_;
  std::vector<uint32_t> corrupt_;
  int hang_up_after_ = -1;
  bool hung_up_ = false;
  std::vector<Line> lines_;
  std::vector<Command> commands_;
  int frames_sent_ = 0;
  int reports_ = 0;
};

}  // namespace test_support
