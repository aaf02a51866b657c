/*
 * Simulates a CAN device reached through a serial adapter on a pseudo-terminal, for tests of an
 * updater. The updater writes text lines through the port from NewPort; a background thread reads
 * them from the pty master, logs them, and turns SEND_PACKET frames into wake and boot requests or
 * boot-loader commands on an in-memory image, writing answers back as PR reports. A single mutex
 * guards all shared state, and the condition variable changed_ wakes Drain, held answers and
 * shutdown. Written counts the bytes sent and Run counts the bytes it has taken, so the readers
 * that drain first see every line already written.
 */
#include "support/can_device_simulator.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "can_boot_guard.h"

namespace test_support {
namespace {

// Frame identifiers compared in HandleFrame and used for answers; kCommandBase starts a run of 64
// command identifiers spaced 8 apart.
constexpr uint32_t kWake = 0x2FFFFFFF;
constexpr uint32_t kBoot = 0x220559FF;
constexpr uint32_t kCommandBase = 0x22055000;
constexpr uint32_t kLength = 0x220559FE;
constexpr uint32_t kForeign = 0x22055AFF;
constexpr uint32_t kBootRate = 1000000;
constexpr std::size_t kMemorySize = 0x080000;
// FrameTime turns this into a pause: at 1000000 bit/s a frame takes 1000000 * 131 / 1000000 = 131
// us, at 125000 bit/s 1048 us.
constexpr uint32_t kFrameBits = 131;  // extended data frame with 8 bytes, no stuff bits

// Strict upper-case hexadecimal, as the updater must write it.
bool ParseHex(std::string_view text, uint32_t& value) {
  // More than 8 digits would overflow the 32-bit value, and empty text is refused, so a field the
  // wrong size is rejected rather than read as zero.
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return true;
}

// The 16 data digits are two 32-bit words printed in hex, each holding four
// frame bytes with the first in its low byte.
bool DecodeData(std::string_view digits, std::array<uint8_t, 8>& data) {
  // Worked example: "0403020108070605" gives low_word 0x04030201 and high_word 0x08070605, so data
  // is 01 02 03 04 05 06 07 08.
  uint32_t low_word;
  uint32_t high_word;
  if (!ParseHex(digits.substr(0, 8), low_word) || !ParseHex(digits.substr(8, 8), high_word)) return false;
  for (int i = 0; i < 4; ++i) {
    data[i] = static_cast<uint8_t>(low_word >> (8 * i));
    data[4 + i] = static_cast<uint8_t>(high_word >> (8 * i));
  }
  return true;
}

// The inverse of DecodeData: bytes 01..08 print as "0403020108070605".
std::string EncodeData(const std::array<uint8_t, 8>& data) {
  uint32_t words[2] = {0, 0};
  for (int i = 0; i < 8; ++i) words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
  char text[17];
  std::snprintf(text, sizeof text, "%08X%08X", words[0], words[1]);
  return text;
}

// Copies up to 8 characters of text into a payload and leaves the rest zero.
std::array<uint8_t, 8> Chars(std::string_view text) {
  std::array<uint8_t, 8> data{};
  for (std::size_t i = 0; i < data.size() && i < text.size(); ++i) data[i] = static_cast<uint8_t>(text[i]);
  return data;
}

bool Contains(const std::vector<uint32_t>& list, uint32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The value must be present; callers check with Contains first.
void Erase(std::vector<uint32_t>& list, uint32_t value) {
  list.erase(std::find(list.begin(), list.end(), value));
}

// A frame line to the boot loader's identifier carries the guard word: never logged.
std::string Masked(std::string line) {
  // Overwrites the 16 data digits that follow the prefix with '*', only on a line long enough to
  // hold them.
  constexpr std::string_view kGuarded = "SEND_PACKET=220559FF";
  if (line.rfind(kGuarded, 0) == 0 && line.size() >= 36) line.replace(20, 16, 16, '*');
  return line;
}

void SetRaw(int fd) {
  // Clears the input, output and local modes and sets 8-bit characters with no parity; VMIN and
  // VTIME of zero make reads return at once with what is there.
  struct termios2 tio {};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return;
  tio.c_iflag = 0;
  tio.c_oflag = 0;
  tio.c_lflag = 0;
  tio.c_cflag = (tio.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8 | CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::ioctl(fd, TCSETS2, &tio);
}

}  // namespace

// Memory starts as 0xFF, with the protection word stored high byte first at 0x078000 and six
// address bytes right after it.
CanDeviceSimulator::CanDeviceSimulator(CanSimOptions options)
    : options_(options), memory_(kMemorySize, 0xFF), in_boot_(options.start_in_boot) {
  const uint32_t word = options_.protection;
  for (int i = 0; i < 4; ++i) memory_[0x078000 + i] = static_cast<uint8_t>(word >> (24 - 8 * i));
  const uint8_t mac[] = {0x02, 0x00, 0x00, 0x12, 0x34, 0x56};  // locally administered
  std::copy(std::begin(mac), std::end(mac), memory_.begin() + 0x078004);
  // A device that starts in its boot loader already has CAN enabled at the boot rate, so no ENABLE
  // or BAUDRATE line is needed.
  if (in_boot_) {
    can_enabled_ = true;
    can_rate_ = kBootRate;
  }
  slave_ = ::open(pty_.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("pty slave does not open");
  SetRaw(slave_);  // a cooked slave would echo the adapter's reports back to it
  // Writing to this pipe is what ends Run's poll at shutdown.
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  thread_ = std::thread([this] { Run(); });
}

CanDeviceSimulator::~CanDeviceSimulator() {
  {
    std::lock_guard lock(mutex_);
    // Clearing running_ releases Run if it waits on a hold, and the byte written to the pipe below
    // wakes its poll.
    running_ = false;
  }
  changed_.notify_all();
  const char stop = 0;
  (void)!::write(wake_[1], &stop, 1);
  // The thread must end before the descriptors it polls and writes are closed.
  thread_.join();
  if (slave_ >= 0) ::close(slave_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

// A real port on the simulator's pty; every write it completes is stamped and
// counted, so that the simulator knows what it still has to take.
class CanDeviceSimulator::TapPort final : public platform::ISerialPort {
 public:
  explicit TapPort(CanDeviceSimulator& sim) : sim_(sim) {}
  void Open(const std::string& device, const platform::SerialSettings& settings) override {
    port_.Open(device, settings);
  }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  void SetBaudRate(uint32_t rate) override { port_.SetBaudRate(rate); }
  // The time is taken before the write and reported only after it completes, so written_ never
  // counts bytes the pty might not yet hold.
  void Write(std::string_view bytes) override {
    const Clock::time_point at = Clock::now();
    port_.Write(bytes);
    sim_.Written(bytes, at);
  }
  std::size_t Read(char* buffer, std::size_t count) override { return port_.Read(buffer, count); }
  long BytesWaiting() override { return port_.BytesWaiting(); }
  void PurgeInput() override { port_.PurgeInput(); }
  void PurgeOutput() override { port_.PurgeOutput(); }
  void WaitInput(std::chrono::microseconds timeout) override { port_.WaitInput(timeout); }

 private:
  CanDeviceSimulator& sim_;
  platform::SerialPort port_;
};

std::unique_ptr<platform::ISerialPort> CanDeviceSimulator::NewPort() { return std::make_unique<TapPort>(*this); }

void CanDeviceSimulator::Written(std::string_view bytes, Clock::time_point at) {
  // Trailing line ends are stripped only for the log; written_ still counts every byte, matching
  // what Run adds to taken_.
  std::string text(bytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::lock_guard lock(mutex_);
  writes_.push_back({Masked(std::move(text)), at, std::this_thread::get_id()});
  written_ += bytes.size();
}

void CanDeviceSimulator::Drain() const {
  std::unique_lock lock(mutex_);
  // Returns once Run has taken every byte written or the line hung up; on timeout it records a
  // test failure and returns, it does not throw.
  if (!changed_.wait_for(lock, kDrainBound, [this] { return hung_up_ || taken_ >= written_; })) {
    ADD_FAILURE() << "the simulator did not take every byte written within its bound";
  }
}

// Runs on its own thread until the wake pipe fires, the master reports end or error, or a planned
// hang-up.
void CanDeviceSimulator::Run() {
  ::prctl(PR_SET_TIMERSLACK, 1UL);  // bus pacing in steps of about 131 us
  std::string pending;
  char buffer[4096];
  for (;;) {
    // Blocks until the updater writes or the simulator ends.
    struct pollfd fds[2] = {{pty_.master(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Any activity on the wake pipe means the destructor is running.
    if (fds[1].revents != 0) return;
    const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    const Clock::time_point arrived = Clock::now();
    pending.append(buffer, static_cast<std::size_t>(n));
    // Only complete lines are handled; a partial line stays in pending until its newline arrives.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<Out> out;
      const bool executed = HandleLine(line, arrived, out);
      // While a test holds answers, the thread waits here with the line handled but its reply
      // unsent.
      if (!out.empty()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !hold_ || !running_; });
      }
      // Answers go out as one write each, so no pause of the wait splits them.
      std::string chunk;
      Clock::time_point sent{};
      const auto send = [&] {
        sent = Clock::now();
        return ::write(pty_.master(), chunk.data(), chunk.size()) >= 0;
      };
      // A part with a pause flushes what has gathered, sleeps, then starts a new chunk; with [{"",
      // 131 us}, {report, 131 us}] both pauses pass before the single report is written.
      for (const Out& part : out) {
        if (part.before.count() > 0) {
          if (!chunk.empty() && !send()) return;
          chunk.clear();
          std::this_thread::sleep_for(part.before);
        }
        chunk += part.text;
      }
      if (!chunk.empty() && !send()) return;
      bool hang_up = false;
      {
        std::lock_guard lock(mutex_);
        // A command's answer time is the moment its last chunk went out, recorded only when a
        // command was executed and something was sent.
        if (executed && sent != Clock::time_point{} && !commands_.empty()) commands_.back().answered = sent;
        // end + 1 counts the line and its newline, including any carriage return stripped above,
        // so taken_ tracks written_ byte for byte.
        taken_ += end + 1;
        // The countdown set by HangUpAfterFrames reaching zero hangs up after this line's answers
        // have gone out.
        hang_up = hang_up_after_ == 0 && !hung_up_;
      }
      changed_.notify_all();
      if (hang_up) return HangUp();
    }
  }
}

void CanDeviceSimulator::HangUp() {
  {
    std::lock_guard lock(mutex_);
    hung_up_ = true;
    // Hanging up the pty and closing the slave under the lock, then notifying, lets a waiting
    // Drain return at once.
    pty_.HangUp();
    ::close(slave_);
    slave_ = -1;
  }
  changed_.notify_all();
}

std::chrono::microseconds CanDeviceSimulator::FrameTime() const {
  // No pacing when disabled or before any CAN rate is known, which also keeps the division from
  // dividing by zero.
  if (!options_.pace_bus || can_rate_ == 0) return std::chrono::microseconds(0);
  return std::chrono::microseconds(1000000ull * kFrameBits / can_rate_);
}

bool CanDeviceSimulator::HandleLine(const std::string& line, Clock::time_point arrived, std::vector<Out>& out) {
  std::lock_guard lock(mutex_);
  // Returns true only when a length frame completed a command that Execute ran.
  const uint32_t serial_rate = pty_.Rate();
  constexpr std::string_view kSend = "SEND_PACKET=";
  if (line.rfind(kSend, 0) == 0) {
    Frame frame{};
    // A frame line is exactly 12 + 8 + 16 + 2 = 38 characters: identifier, data digits and the
    // length "08".
    const bool good = line.size() == kSend.size() + 26 && ParseHex(line.substr(12, 8), frame.id) &&
                      DecodeData(std::string_view(line).substr(20, 16), frame.data) && line.substr(36) == "08";
    // Malformed frames and frames sent before CAN is enabled are still logged, masked, but reach
    // no device.
    lines_.push_back({Masked(line), serial_rate, arrived});
    if (!good || !can_enabled_) return false;
    ++frames_sent_;
    if (hang_up_after_ > 0) --hang_up_after_;
    const auto frame_time = FrameTime();
    // With echo_closing the closing length frame comes back as a report; otherwise only its bus
    // time is spent before any answer.
    if (options_.echo_closing && frame.id == kLength) out.push_back({Report(frame.id, frame.data), frame_time});
    else if (frame_time.count() > 0) out.push_back({"", frame_time});
    return HandleFrame(frame, arrived, out);
  }
  lines_.push_back({line, serial_rate, arrived});
  uint32_t rate;
  // 21 = 13 characters of prefix plus 8 hex digits of rate.
  if (line.rfind("BAUDRATE_CAN=", 0) == 0 && line.size() == 21 && ParseHex(line.substr(13), rate)) {
    can_rate_ = rate;
  } else if (line == "ENABLE CAN RXTX") {
    can_enabled_ = true;
  }
  // Every non-frame line is acknowledged when ack_lines is set, including lines it did not
  // recognise.
  if (options_.ack_lines) out.push_back({"OK\r\n", std::chrono::microseconds(0)});
  return false;
}

bool CanDeviceSimulator::HandleFrame(const Frame& frame, Clock::time_point arrived, std::vector<Out>& out) {
  const uint32_t listening = in_boot_ ? kBootRate : options_.device_rate;
  // A frame sent at any rate other than the one the device currently listens at is ignored.
  if (can_rate_ != listening) return false;  // not heard at this rate
  if (!in_boot_) {
    // Wakes accumulate and are not reset by other frames; the boot request needs at least three
    // before it and the guard payload.
    if (frame.id == kWake && frame.data == std::array<uint8_t, 8>{}) {
      ++wakes_;
    } else if (frame.id == kBoot && wakes_ >= 3 && frame.data == can_updater::kBootGuard) {
      ++boot_requests_;
      in_boot_ = true;
      wakes_ = 0;
      text_.clear();
    }
    return false;
  }
  // Each of the 64 command identifiers carries 8 characters at its offset: kCommandBase + 16 fills
  // text_[16..23], and gaps are padded with spaces.
  if (frame.id >= kCommandBase && frame.id < kCommandBase + 8 * 64 && (frame.id - kCommandBase) % 8 == 0) {
    const std::size_t at = frame.id - kCommandBase;
    if (text_.empty()) text_arrived_ = arrived;
    if (text_.size() < at + 8) text_.resize(at + 8, ' ');
    for (int i = 0; i < 8; ++i) text_[at + i] = static_cast<char>(frame.data[i]);
    return false;
  }
  if (frame.id != kLength) return false;
  const auto digit = [&](int i) { return frame.data[i] >= '0' && frame.data[i] <= '9' ? frame.data[i] - '0' : -1; };
  // The first three data bytes are decimal digits of the length and the other five must be '0':
  // "01400000" means 14 characters.
  const int length = digit(0) < 0 || digit(1) < 0 || digit(2) < 0 ? -1 : digit(0) * 100 + digit(1) * 10 + digit(2);
  const bool filled = std::all_of(frame.data.begin() + 3, frame.data.end(), [](uint8_t c) { return c == '0'; });
  std::string text = length >= 0 && filled && static_cast<std::size_t>(length) <= text_.size()
                         ? text_.substr(0, static_cast<std::size_t>(length))
                         : std::string();
  // The gathered text is dropped whether or not the length was valid, so the next command starts
  // clean.
  text_.clear();
  if (text.empty()) return false;
  Execute(text, out);
  return true;
}

void CanDeviceSimulator::Execute(const std::string& text, std::vector<Out>& out) {
  // Every command is logged, even when answers are off or it is refused below.
  commands_.push_back({text, text_arrived_, std::nullopt});
  if (answers_ == Answers::kNone) return;
  const uint32_t id = answers_ == Answers::kWrong ? kForeign : kBoot;
  uint32_t type, address, code, count;
  // The header is 2 hex digits of type, which must be 0, 6 of address, 2 of code and 4 of byte
  // count, 14 characters in all.
  if (text.size() < 14 || !ParseHex(text.substr(0, 2), type) || !ParseHex(text.substr(2, 6), address) ||
      !ParseHex(text.substr(8, 2), code) || !ParseHex(text.substr(10, 4), count) || type != 0) {
    return Answer({Chars("ERR.")}, id, out);
  }
  if (code == 0x03) {
    // A read of count bytes answers with count / 4 reports, each 4 bytes printed as 8 hex
    // characters: count 8 gives two reports.
    if (text.size() != 14 || count % 4 != 0 || address + count > kMemorySize) return Answer({Chars("ERR.")}, id, out);
    std::vector<uint8_t> bytes(memory_.begin() + address, memory_.begin() + address + count);
    // A corrupt address flips the low bit of the middle byte on every read, while a garbled one
    // breaks the first character of one read only.
    if (Contains(corrupt_, address) && !bytes.empty()) bytes[bytes.size() / 2] ^= 0x01;
    const bool garble = Contains(garble_once_, address);
    if (garble) Erase(garble_once_, address);
    std::vector<std::array<uint8_t, 8>> payloads;
    for (std::size_t k = 0; k < count; k += 4) {
      char chars[9];
      std::snprintf(chars, sizeof chars, "%02X%02X%02X%02X", bytes[k], bytes[k + 1], bytes[k + 2], bytes[k + 3]);
      payloads.push_back(Chars(chars));
    }
    if (garble) payloads.front()[0] = 'G';
    return Answer(payloads, id, out);
  }
  if (code == 0x02 || code == 0x0B) {
    uint8_t check = 0;
    std::vector<uint8_t> bytes;
    // A write carries 2 hex digits per byte and then a 2-digit XOR check of all bytes: bytes 12 34
    // need check 26, 16 + 2 * 2 = 20 characters.
    bool good = text.size() == 16 + 2 * count && address + count <= kMemorySize;
    for (std::size_t k = 0; good && k < count; ++k) {
      uint32_t byte = 0;
      good = ParseHex(text.substr(14 + 2 * k, 2), byte);
      bytes.push_back(static_cast<uint8_t>(byte));
      check ^= static_cast<uint8_t>(byte);
    }
    uint32_t sent_check = 0;
    good = good && ParseHex(text.substr(14 + 2 * count, 2), sent_check) && sent_check == check;
    // A refusal is spent only on a write that would otherwise succeed.
    if (good && Contains(refuse_once_, address)) {
      Erase(refuse_once_, address);
      good = false;
    }
    if (answers_ == Answers::kWrong) good = false;
    if (good) std::copy(bytes.begin(), bytes.end(), memory_.begin() + address);
    std::array<uint8_t, 8> answer = Chars(good ? "O.K." : "ERR.");
    return Answer({answer}, id, out);
  }
  // Leaving the boot loader sends no answer.
  if (code == 0x41 && text.size() == 14) {
    ++go_to_app_;
    in_boot_ = false;
    return;
  }
  if (code == 0x50 && text.size() == 14) {
    std::vector<std::array<uint8_t, 8>> payloads;
    // The first report is "BOOT 1.0", each further one "READY   ".
    for (int i = 0; i < options_.in_boot_reports; ++i) payloads.push_back(Chars(i == 0 ? "BOOT 1.0" : "READY   "));
    return Answer(payloads, id, out);
  }
  Answer({Chars("ERR.")}, id, out);
}

void CanDeviceSimulator::Answer(const std::vector<std::array<uint8_t, 8>>& payloads, uint32_t id,
                                std::vector<Out>& out) {
  for (std::size_t i = 0; i < payloads.size(); ++i) {
    // The answer delay comes before the first report only; each report also spends one frame time.
    const auto before = (i == 0 ? options_.answer_delay : std::chrono::microseconds(0)) + FrameTime();
    out.push_back({Report(id, payloads[i]), before});
    ++reports_;
  }
}

std::string CanDeviceSimulator::Report(uint32_t id, const std::array<uint8_t, 8>& data) const {
  char head[16];
  // The head is "PR=", an optional blank, the 8-digit identifier and a space; the report then
  // carries the 16 data digits and " 8".
  std::snprintf(head, sizeof head, "PR=%s%08X ", options_.blank_after_pr ? " " : "", id);
  return head + EncodeData(data) + " 8\r\n";
}

void CanDeviceSimulator::SetAnswers(Answers answers) {
  std::lock_guard lock(mutex_);
  answers_ = answers;
}

void CanDeviceSimulator::RefuseWriteOnce(uint32_t address) {
  std::lock_guard lock(mutex_);
  refuse_once_.push_back(address);
}

void CanDeviceSimulator::GarbleReadOnce(uint32_t address) {
  std::lock_guard lock(mutex_);
  garble_once_.push_back(address);
}

void CanDeviceSimulator::CorruptReads(uint32_t address) {
  std::lock_guard lock(mutex_);
  corrupt_.push_back(address);
}

void CanDeviceSimulator::HangUpAfterFrames(int frames) {
  std::lock_guard lock(mutex_);
  hang_up_after_ = frames;
}

void CanDeviceSimulator::SetAnswerDelay(std::chrono::microseconds delay) {
  std::lock_guard lock(mutex_);
  options_.answer_delay = delay;
}

void CanDeviceSimulator::HoldAnswers(bool hold) {
  {
    std::lock_guard lock(mutex_);
    hold_ = hold;
  }
  changed_.notify_all();
}

std::vector<uint8_t> CanDeviceSimulator::Memory(uint32_t address, std::size_t length) const {
  // Draining first lets writes already sent land in memory before it is read.
  Drain();
  std::lock_guard lock(mutex_);
  // Written as a subtraction so that a large address plus length cannot wrap; an out-of-range
  // request returns an empty vector.
  if (address > memory_.size() || length > memory_.size() - address) return {};
  return std::vector<uint8_t>(memory_.begin() + address, memory_.begin() + address + length);
}

void CanDeviceSimulator::SetMemory(uint32_t address, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  // Out-of-range writes are ignored, and unlike Memory this does not wait for pending lines.
  if (address > memory_.size() || bytes.size() > memory_.size() - address) return;
  std::copy(bytes.begin(), bytes.end(), memory_.begin() + address);
}

bool CanDeviceSimulator::InBoot() const { return Drained(in_boot_); }

int CanDeviceSimulator::GoToAppCount() const { return Drained(go_to_app_); }

int CanDeviceSimulator::BootRequests() const { return Drained(boot_requests_); }

std::vector<CanDeviceSimulator::Line> CanDeviceSimulator::Lines() const { return Drained(lines_); }

std::vector<std::string> CanDeviceSimulator::Commands() const {
  std::vector<std::string> texts;
  for (const Command& command : CommandLog()) texts.push_back(command.text);
  return texts;
}

std::vector<CanDeviceSimulator::Command> CanDeviceSimulator::CommandLog() const { return Drained(commands_); }

// Writes and SerialRate do not drain; they report what has reached the port so far.
std::vector<CanDeviceSimulator::Write> CanDeviceSimulator::Writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

uint32_t CanDeviceSimulator::SerialRate() const {
  std::lock_guard lock(mutex_);
  return pty_.Rate();
}

uint32_t CanDeviceSimulator::AdapterCanRate() const { return Drained(can_rate_); }

int CanDeviceSimulator::FramesSent() const { return Drained(frames_sent_); }

int CanDeviceSimulator::ReportsWritten() const { return Drained(reports_); }

void CanDeviceSimulator::ClearLog() {
  // Draining first keeps lines still in flight from landing in the log after it is cleared;
  // counters and memory are kept.
  Drain();
  std::lock_guard lock(mutex_);
  lines_.clear();
  commands_.clear();
  writes_.clear();
}

}  // namespace test_support
