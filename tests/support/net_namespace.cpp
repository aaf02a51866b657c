/*
 * Moves the calling thread into a fresh network namespace and back, and sets up its loopback and
 * sysctl values. Enter keeps a descriptor of the thread's old namespace, which the destructor uses
 * to setns back before closing it. Each failing step leaves its name and strerror(errno) in why.
 */
#include "support/net_namespace.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace test_support {
namespace {

// Called straight after the failing call, before a close or other call can change errno.
std::string Failed(const std::string& step) { return step + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<PrivateNetwork> PrivateNetwork::Enter(std::string& why) {
  // Opened before unshare, so it still names the namespace the thread came from; thread-self
  // matches unshare, which acts on the calling thread.
  const int previous = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  if (previous < 0) {
    why = Failed("open /proc/thread-self/ns/net");
    return nullptr;
  }
  if (::unshare(CLONE_NEWNET) != 0) {
    why = Failed("unshare(CLONE_NEWNET)");
    ::close(previous);
    return nullptr;
  }
  return std::unique_ptr<PrivateNetwork>(new PrivateNetwork(previous));
}

PrivateNetwork::~PrivateNetwork() {
  ::setns(previous_, CLONE_NEWNET);
  ::close(previous_);
}

bool PrivateNetwork::SetLoopbackUp(std::string& why) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = Failed("socket");
    return false;
  }
  ifreq request{};
  // Copying at most IFNAMSIZ - 1 bytes leaves the zeroed last byte as the terminator.
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  // The flags are read first so that adding IFF_UP keeps all the others.
  bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  if (ok) {
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  }
  if (!ok) why = Failed("lo up");
  ::close(fd);
  return ok;
}

bool PrivateNetwork::WriteSysctl(const std::string& name, const std::string& value, std::string& why) {
  const std::string path = "/proc/sys/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    why = Failed("open " + path);
    return false;
  }
  // A short write counts as a failure, the same as an error.
  const bool ok = ::write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
  if (!ok) why = Failed("write " + path);
  ::close(fd);
  return ok;
}

}  // namespace test_support
