// The serial port of a USB-to-CAN adapter: raw 8N1 without flow control,
// opened exclusively, with bounded reads and writes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A failed open, write or rate change; carries the system error code. An
// open refused for lack of rights says that the user must be allowed to use
// serial devices.
class SerialError : public std::runtime_error {
 public:
  SerialError(const std::string& device, int error_number, std::string step);
  int error_number() const { return error_number_; }
  const std::string& step() const { return step_; }
  // An open refused for lack of rights.
  bool permission_denied() const;

 private:
  int error_number_;
  std::string step_;
};

struct SerialSettings {
  uint32_t baud_rate = 3000000;
  std::chrono::microseconds read_timeout{2000000};
  std::chrono::microseconds write_timeout{2000000};
};

// What the updater needs of a port. The termios class below implements it;
// tests may put a fake in its place.
class ISerialPort {
 public:
  virtual ~ISerialPort() = default;
  // Throws SerialError; an open port is closed first.
  virtual void Open(const std::string& device, const SerialSettings& settings) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // On a closed port the rate is kept for the next open; never throws then.
  virtual void SetBaudRate(uint32_t rate) = 0;
  // The whole buffer, sent out, within the write time-out; or SerialError.
  virtual void Write(std::string_view bytes) = 0;
  // Up to count bytes, waiting at most the read time-out for them.
  virtual std::size_t Read(char* buffer, std::size_t count) = 0;
  // Bytes in the input queue; negative when the port is not open or gone.
  virtual long BytesWaiting() = 0;
  virtual void PurgeInput() = 0;
  virtual void PurgeOutput() = 0;
  // Waits up to timeout, returning early once input is waiting.
  virtual void WaitInput(std::chrono::microseconds timeout) = 0;
};

class SerialPort final : public ISerialPort {
 public:
  SerialPort() = default;
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  void Open(const std::string& device, const SerialSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  void SetBaudRate(uint32_t rate) override;
  void Write(std::string_view bytes) override;
  std::size_t Read(char* buffer, std::size_t count) override;
  long BytesWaiting() override;
  void PurgeInput() override;
  void PurgeOutput() override;
  void WaitInput(std::chrono::microseconds timeout) override;

 private:
  void ApplyRate(uint32_t rate);

  int fd_ = -1;
  std::string device_;
  SerialSettings settings_;
};

// The device to open for a port name: a name with "/" as is, else below /dev.
std::string SerialDevicePath(std::string_view port_name);

// Serial ports, found without opening a node (an open raises the modem lines
// of whatever adapter is attached): the character devices ttyS*, ttyUSB* and
// ttyACM* in dev_folder whatever their permissions, ttyS* only where
// tty_class_folder shows a UART behind it; as device paths, in that order and
// by number.
std::vector<std::string> EnumPorts(const std::filesystem::path& dev_folder = "/dev",
                                   const std::filesystem::path& tty_class_folder = "/sys/class/tty");

}  // namespace platform
