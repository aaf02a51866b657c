#include "platform/serial_port.h"

// termios2 (any rate, 3,000,000 included) comes from the kernel headers,
// which clash with <termios.h>: this file uses the ioctls only.
#include <asm/termbits.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "platform/int_text.h"
#include "platform/text.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The group that may read and write the node, or "" when none may or it
// cannot be told.
std::string OwningGroup(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) return {};
  struct group entry {};
  struct group* found = nullptr;
  std::array<char, 16384> buffer{};
  if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return found->gr_name;
}

bool PermissionDenied(int error_number, const std::string& step) {
  return step == "open" && (error_number == EACCES || error_number == EPERM);
}

std::string Describe(const std::string& device, int error_number, const std::string& step) {
  std::string text = "Serial port \"" + device + "\": " + step + " failed";
  if (PermissionDenied(error_number, step)) {
    const std::string group = OwningGroup(device);
    return text + ": permission denied; the user must be allowed to use serial devices (for example be a member of " +
           (group.empty() ? std::string("the group that owns the device") : "the group \"" + group + "\"") + ")";
  }
  if (error_number != 0) text += ": " + std::string(std::strerror(error_number));
  return text;
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

SerialError::SerialError(const std::string& device, int error_number, std::string step)
    : std::runtime_error(Describe(device, error_number, step)), error_number_(error_number), step_(std::move(step)) {}

bool SerialError::permission_denied() const { return PermissionDenied(error_number_, step_); }

SerialPort::~SerialPort() { Close(); }

void SerialPort::Open(const std::string& device, const SerialSettings& settings) {
  Close();
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw SerialError(device, errno, "open");
  const auto fail = [&](const char* step) {
    const int err = errno;
    ::close(fd);
    throw SerialError(device, err, step);
  };
  if (!::isatty(fd)) fail("open");
  // flock, not TIOCEXCL: the latter does not stop a privileged second opener.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) fail("lock");
  struct termios2 tio {};
  if (::ioctl(fd, TCGETS2, &tio) != 0) fail("get settings");
  // Raw mode: no echo, no line editing, no CR/LF translation, 8N1, no flow control.
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD);
  tio.c_cflag |= CS8 | CLOCAL | CREAD | BOTHER;
  tio.c_ispeed = settings.baud_rate;
  tio.c_ospeed = settings.baud_rate;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::ioctl(fd, TCSETS2, &tio) != 0) fail("set settings");
  ::ioctl(fd, TCFLSH, TCIOFLUSH);
  fd_ = fd;
  device_ = device;
  settings_ = settings;
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  ::close(fd_);  // drops the lock too
  fd_ = -1;
}

void SerialPort::ApplyRate(uint32_t rate) {
  struct termios2 tio {};
  if (::ioctl(fd_, TCGETS2, &tio) != 0) throw SerialError(device_, errno, "set baud rate");
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD);
  tio.c_cflag |= BOTHER;
  tio.c_ispeed = rate;
  tio.c_ospeed = rate;
  if (::ioctl(fd_, TCSETS2, &tio) != 0) throw SerialError(device_, errno, "set baud rate");
}

void SerialPort::SetBaudRate(uint32_t rate) {
  settings_.baud_rate = rate;
  if (fd_ >= 0) ApplyRate(rate);
}

void SerialPort::Write(std::string_view bytes) {
  if (fd_ < 0) throw SerialError(device_, EBADF, "write");
  const Clock::time_point deadline = Clock::now() + settings_.write_timeout;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) throw SerialError(device_, errno, "write");
    // tcdrain has no time-out: wait for room in the output queue ourselves.
    struct pollfd pfd {fd_, POLLOUT, 0};
    const int ready = ::poll(&pfd, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw SerialError(device_, errno, "write");
    if (ready == 0) throw SerialError(device_, ETIMEDOUT, "write");
    if ((pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (pfd.revents & POLLOUT) == 0)
      throw SerialError(device_, EIO, "write");
  }
  // The write completes once the bytes have left: a purge that follows must
  // not cut a long line short at 19,200 baud.
  for (;;) {
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    if (Clock::now() >= deadline) throw SerialError(device_, ETIMEDOUT, "write");
    const auto drain = std::chrono::microseconds(10'000'000LL * queued / std::max<uint32_t>(settings_.baud_rate, 1));
    std::this_thread::sleep_for(std::clamp(drain, std::chrono::microseconds(50), std::chrono::microseconds(10000)));
  }
}

std::size_t SerialPort::Read(char* buffer, std::size_t count) {
  if (fd_ < 0 || count == 0) return 0;
  const Clock::time_point deadline = Clock::now() + settings_.read_timeout;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, buffer + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) break;  // far side gone
    if (errno == EINTR) continue;
    if (errno != EAGAIN) break;
    struct pollfd pfd {fd_, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (pfd.revents & POLLIN) == 0) break;
  }
  return done;
}

long SerialPort::BytesWaiting() {
  if (fd_ < 0) return -1;
  int waiting = 0;
  if (::ioctl(fd_, FIONREAD, &waiting) != 0) return -1;
  return waiting;
}

// Errors are left to the write that follows, which reports them.
void SerialPort::PurgeInput() {
  if (fd_ >= 0) ::ioctl(fd_, TCFLSH, TCIFLUSH);
}

// Only what is still queued: a write waits until its bytes have left, and
// flushing a pty would take back bytes its reader has not picked up yet.
void SerialPort::PurgeOutput() {
  int queued = 0;
  if (fd_ >= 0 && ::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) ::ioctl(fd_, TCFLSH, TCOFLUSH);
}

void SerialPort::WaitInput(std::chrono::microseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  if (fd_ >= 0) {
    struct pollfd pfd {fd_, POLLIN, 0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const struct timespec wait {
      static_cast<time_t>(seconds.count()),
          static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(timeout - seconds).count())
    };
    // A hung-up port polls ready at once without data: then the rest of
    // the pause is slept below.
    if (::ppoll(&pfd, 1, &wait, nullptr) > 0 && (pfd.revents & POLLIN) != 0 && BytesWaiting() > 0) return;
  }
  const auto left = deadline - Clock::now();
  if (left > Clock::duration::zero()) std::this_thread::sleep_for(left);
}

std::string SerialDevicePath(std::string_view port_name) {
  if (port_name.find('/') != std::string_view::npos) return std::string(port_name);
  return "/dev/" + std::string(port_name);
}

namespace {

// The 8250 driver registers a fixed number of ttyS slots (nr_uarts) whether
// or not a UART answers behind them. The empty ones cannot be told by their
// node, nor by their driver: since Linux 6.5 every port's device is bound to
// serial-base's "port" driver. "type" tells: the UART type the kernel found,
// as TIOCGSERIAL gives it, 0 (PORT_UNKNOWN) for an empty slot. A tty without
// a device is no hardware; a port of a driver outside the serial core (no
// "type") is kept.
bool IsSerialHardware(const std::filesystem::path& class_entry) {
  std::error_code ec;
  if (!std::filesystem::exists(class_entry / "device", ec)) return false;
  std::string type;
  try {
    type = ReadFileBytes(class_entry / "type", 64);
  } catch (const FileError&) {
    return true;
  }
  const std::optional<int32_t> value = ParseDecimalText(Trim(type));
  return !value || *value != 0;
}

}  // namespace

std::vector<std::string> EnumPorts(const std::filesystem::path& dev_folder,
                                   const std::filesystem::path& tty_class_folder) {
  static constexpr std::array<std::string_view, 3> kPrefixes = {"ttyS", "ttyUSB", "ttyACM"};
  struct Found {
    std::size_t prefix;
    std::string number;
    std::string path;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dev_folder, ec)) {
    const std::string name = entry.path().filename().string();
    for (std::size_t p = 0; p < kPrefixes.size(); ++p) {
      const std::string_view prefix = kPrefixes[p];
      if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string number = name.substr(prefix.size());
      if (!IsDigits(number) || number.size() > 9) continue;
      const std::string path = entry.path().string();
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) continue;
      // USB adapters have a node only while they are plugged in.
      if (prefix == "ttyS" && !IsSerialHardware(tty_class_folder / name)) continue;
      found.push_back({p, number, path});
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.number.size() != b.number.size()) return a.number.size() < b.number.size();
    return a.number < b.number;
  });
  std::vector<std::string> paths;
  for (const Found& f : found) paths.push_back(f.path);
  return paths;
}

}  // namespace platform
