// Which nodes the port lists offer, and what a refused open says.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/pty.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::DeniedNode;
using test_support::Pty;
using test_support::TempDir;

// Counts the opens of the watched nodes.
class OpenWatch {
 public:
  OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() { ::close(fd_); }
  bool Add(const std::string& node) { return ::inotify_add_watch(fd_, node.c_str(), IN_OPEN) >= 0; }
  int Opens() {
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_OPEN) != 0) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opens;
  }

 private:
  int fd_;
};

// The lists are made from /dev and /sys alone: ttyS slots without a UART
// behind them stay out, the rest is kept whatever its rights, and no node is
// opened on the way.
TEST(SerialPort, EnumPortsListsSerialHardwareWithoutOpeningIt) {
  TempDir dev;
  TempDir sys;
  std::vector<std::unique_ptr<Pty>> ptys;
  OpenWatch watch;
  const auto node = [&](const std::string& name) {
    ptys.push_back(std::make_unique<Pty>());
    fs::create_symlink(ptys.back()->path(), dev.path() / name);
    EXPECT_TRUE(watch.Add(ptys.back()->path())) << name;
    return ptys.back()->path();
  };
  const auto uart = [&](const std::string& name, const char* type) {
    fs::create_directories(sys.path() / name / "device");
    if (type != nullptr) sys.Write(name + "/type", type);
  };
  node("ttyS1");
  uart("ttyS1", "4\n");  // a 16550A
  node("ttyS0");
  uart("ttyS0", "0\n");  // an 8250 slot with nothing behind it
  node("ttyS2");         // no entry in the tty class
  node("ttyS3");
  sys.Write("ttyS3/type", "4\n");  // no device: no hardware
  node("ttyS7");
  uart("ttyS7", nullptr);  // a driver outside the serial core
  node("ttyUSB10");
  node("ttyUSB2");
  node("ttyACM0");
  const std::string locked = node("ttyUSB4");
  const std::string other = ptys.front()->path();
  fs::create_symlink(other, dev.path() / "ttyXYZ0");   // another kind
  fs::create_symlink(other, dev.path() / "ttyUSB");    // no number
  fs::create_symlink(other, dev.path() / "ttyUSB1a");  // not a number
  fs::create_symlink("/nonexistent", dev.path() / "ttyUSB5");
  dev.Write("ttyUSB3", "a plain file");
  dev.Write("ttyS4", "a plain file");
  uart("ttyS4", "4\n");

  std::vector<std::string> ports;
  {
    const DeniedNode denied(locked);  // not ours to open: listed all the same
    ports = platform::EnumPorts(dev.path(), sys.path());
  }
  const std::string base = dev.path().string();
  EXPECT_EQ(ports, (std::vector<std::string>{base + "/ttyS1", base + "/ttyS7", base + "/ttyUSB2", base + "/ttyUSB4",
                                             base + "/ttyUSB10", base + "/ttyACM0"}));
  EXPECT_EQ(watch.Opens(), 0);
  // The watch sees an open when there is one.
  const int fd = ::open(ptys.back()->path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(watch.Opens(), 1);
}

std::string GroupName(const std::string& node) {
  struct stat st {};
  if (::stat(node.c_str(), &st) != 0) return {};
  const struct group* entry = ::getgrgid(st.st_gid);
  return entry != nullptr ? entry->gr_name : "";
}

// A node the user may not open says so, and who may; other failures keep
// the system's words.
TEST(SerialPort, OpenWithoutRightsSaysWhatTheUserNeeds) {
  Pty pty;
  platform::SerialPort port;
  const std::string prefix = "Serial port \"" + pty.path() + "\": open failed: permission denied; ";
  struct Case {
    mode_t mode;
    std::string text;
  };
  const std::string group = GroupName(pty.path());
  ASSERT_FALSE(group.empty());
  for (const Case& row : {Case{0, prefix + "the user must be allowed to use serial devices (for example be a member "
                                           "of the group that owns the device)"},
                          Case{060, prefix + "the user must be allowed to use serial devices (for example be a member "
                                             "of the group \"" + group + "\")"}}) {
    SCOPED_TRACE(row.mode);
    const DeniedNode denied(pty.path(), row.mode);
    try {
      port.Open(pty.path(), {});
      ADD_FAILURE() << "opened";
    } catch (const platform::SerialError& error) {
      EXPECT_EQ(error.error_number(), EACCES);
      EXPECT_EQ(std::string(error.what()), row.text);
    }
    EXPECT_FALSE(port.IsOpen());
  }
  try {
    port.Open("/nonexistent/ttyUSB0", {});
    ADD_FAILURE() << "opened";
  } catch (const platform::SerialError& error) {
    EXPECT_EQ(std::string(error.what()), "Serial port \"/nonexistent/ttyUSB0\": open failed: No such file or directory");
  }
  port.Open(pty.path(), {});  // the rights are back
  EXPECT_TRUE(port.IsOpen());
}

}  // namespace
