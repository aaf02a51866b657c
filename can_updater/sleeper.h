// Clock and pauses of the updater, behind an interface so tests can run the
// waits on a clock of their own.
#pragma once

#include <atomic>
#include <chrono>

#include "can_updater/message_pump.h"

namespace can_updater {

class ISleeper {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~ISleeper() = default;
  virtual TimePoint Now() const = 0;
  virtual void SleepFor(std::chrono::microseconds duration) = 0;
  virtual void SleepUntil(TimePoint deadline) = 0;
};

// The real clock; shared by the window and the worker thread.
class SteadySleeper final : public ISleeper {
 public:
  TimePoint Now() const override;
  void SleepFor(std::chrono::microseconds duration) override;
  void SleepUntil(TimePoint deadline) override;
};

// Sleeps until deadline in steps of at most step, so that a stop request ends
// it at the next step; false once stop is set. The steps end at the deadline,
// so their overshoots do not add up.
bool SleepUntilOrStop(ISleeper& sleeper, ISleeper::TimePoint deadline, std::chrono::microseconds step,
                      const std::atomic<bool>& stop);

// times pauses of slice each, the window's messages processed after each.
// Pause i ends at a deadline of start + i slices, so the pumps' time is not
// added; each sleeps in steps of at most step. A stop request, also one made
// by a pumped handler, ends it; false once stop is set.
bool PumpedPauses(ISleeper& sleeper, IMessagePump& pump, int times, std::chrono::microseconds slice,
                  std::chrono::microseconds step, const std::atomic<bool>& stop);

}  // namespace can_updater
