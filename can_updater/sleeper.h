// Clock and pauses of the updater, behind an interface so tests can run the
// waits on a clock of their own.
#pragma once

#include <chrono>

namespace can_updater {

class ISleeper {
 public:
  virtual ~ISleeper() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
  virtual void SleepFor(std::chrono::microseconds duration) = 0;
};

// The real clock; shared by the window and the worker thread.
class SteadySleeper final : public ISleeper {
 public:
  std::chrono::steady_clock::time_point Now() const override;
  void SleepFor(std::chrono::microseconds duration) override;
};

}  // namespace can_updater
