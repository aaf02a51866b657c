// A private network namespace for the calling thread, so that ICMP tests talk
// only to their own loopback and may change its settings. Needs root.
#pragma once

#include <memory>
#include <string>

namespace test_support {

class PrivateNetwork {
 public:
  // Null when the system does not allow it, with the reason in why.
  static std::unique_ptr<PrivateNetwork> Enter(std::string& why);
  ~PrivateNetwork();  // back to the namespace the thread came from
  PrivateNetwork(const PrivateNetwork&) = delete;
  PrivateNetwork& operator=(const PrivateNetwork&) = delete;

  // The loopback starts down in a fresh namespace.
  bool SetLoopbackUp(std::string& why);
  // name below /proc/sys, such as "net/ipv4/ping_group_range".
  bool WriteSysctl(const std::string& name, const std::string& value, std::string& why);

 private:
  explicit PrivateNetwork(int previous) : previous_(previous) {}
  int previous_;
};

}  // namespace test_support

// Enters a private network or skips the test; under CI (the environment
// variable CI set) a skip is a failure.
#define TESSLAR_ENTER_PRIVATE_NETWORK(net)                           \
  std::string net##_why;                                             \
  const auto net = test_support::PrivateNetwork::Enter(net##_why);   \
  if (!net) {                                                        \
    if (std::getenv("CI") != nullptr) FAIL() << "CI: " << net##_why; \
    GTEST_SKIP() << "no private network namespace: " << net##_why;   \
  }
