/*
 * Opens a pseudo-terminal pair and reads its master side. It also provides DeniedNode, which makes
 * a node unopenable for the calling thread by changing the node's mode and dropping the
 * capabilities that bypass file modes, then restores both in its destructor. Failures throw
 * std::runtime_error carrying the step and strerror(errno).
 */
#include "support/pty.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace test_support {
namespace {

[[noreturn]] void Fail(const std::string& step) { throw std::runtime_error(step + ": " + std::strerror(errno)); }

constexpr int kReadBoundMs = 10000;

}  // namespace

Pty::Pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) Fail("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    // errno is saved across close so that Fail reports the grantpt or unlockpt error, not the
    // error from close.
    const int err = errno;
    ::close(master_);
    errno = err;
    Fail("grantpt");
  }
  path_ = ::ptsname(master_);
}

Pty::~Pty() { HangUp(); }

void Pty::HangUp() {
  // Setting master_ to -1 makes a second HangUp, or the destructor after one, do nothing.
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

std::string Pty::ReadMaster(std::size_t count) {
  std::string got;
  while (got.size() < count) {
    struct pollfd pfd {master_, POLLIN, 0};
    // The loop ends after kReadBoundMs (10 s) with nothing to read, on a poll error, or on a read
    // of 0 or less, and returns whatever arrived.
    if (::poll(&pfd, 1, kReadBoundMs) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

uint32_t Pty::Rate() const {
  struct termios2 tio {};
  // TCGETS2 reports the rate as a plain number in c_ospeed rather than as a Bxxx code.
  if (::ioctl(master_, TCGETS2, &tio) != 0) return 0;
  return tio.c_ospeed;
}

DeniedNode::DeniedNode(std::string node, unsigned mode) : node_(std::move(node)) {
  struct stat st {};
  if (::stat(node_.c_str(), &st) != 0) Fail("stat " + node_);
  // Only the permission bits are kept, to hand back to chmod later.
  old_mode_ = st.st_mode & 07777;
  if (::chmod(node_.c_str(), mode) != 0) Fail("chmod " + node_);
  // The raw calls act on the calling thread only, which is what a test wants.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 uses two data words, for capabilities 0-31 and 32-63; both bits dropped here are
  // below 32, so only caps[0] is changed.
  __user_cap_data_struct caps[2]{};
  if (::syscall(SYS_capget, &header, caps) != 0) {
    const int err = errno;
    ::chmod(node_.c_str(), old_mode_);
    errno = err;
    Fail("capget");
  }
  old_effective_[0] = caps[0].effective;
  old_effective_[1] = caps[1].effective;
  caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  if (::syscall(SYS_capset, &header, caps) != 0) {
    const int err = errno;
    ::chmod(node_.c_str(), old_mode_);
    errno = err;
    Fail("capset");
  }
}

DeniedNode::~DeniedNode() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2]{};
  // If capget fails, the capabilities are left as they are; the mode is restored either way.
  if (::syscall(SYS_capget, &header, caps) == 0) {
    caps[0].effective = old_effective_[0];
    caps[1].effective = old_effective_[1];
    ::syscall(SYS_capset, &header, caps);
  }
  ::chmod(node_.c_str(), old_mode_);
}

}  // namespace test_support
