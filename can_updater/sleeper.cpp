/*
 * Implements the steady clock and two stoppable waits on the ISleeper interface. SleepUntilOrStop
 * wakes at least every step to check the stop flag. PumpedPauses chains such waits to deadlines
 * measured from one start and pumps the window's messages after each.
 */
#include "can_updater/sleeper.h"

#include <algorithm>
#include <thread>

namespace can_updater {

ISleeper::TimePoint SteadySleeper::Now() const { return std::chrono::steady_clock::now(); }

void SteadySleeper::SleepFor(std::chrono::microseconds duration) {
  // A zero or negative duration returns at once, with no call to the thread sleep.
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

void SteadySleeper::SleepUntil(TimePoint deadline) { std::this_thread::sleep_until(deadline); }

bool SleepUntilOrStop(ISleeper& sleeper, ISleeper::TimePoint deadline, std::chrono::microseconds step,
                      const std::atomic<bool>& stop) {
  while (!stop.load(std::memory_order_relaxed)) {
    const auto now = sleeper.Now();
    if (now >= deadline) return true;
    // Each step is clamped to the deadline, so the last one wakes on it: with 25 ms left and a 10
    // ms step the sleeps are 10, 10, then 5 ms.
    sleeper.SleepUntil(std::min<ISleeper::TimePoint>(deadline, now + step));
  }
  return false;
}

bool PumpedPauses(ISleeper& sleeper, IMessagePump& pump, int times, std::chrono::microseconds slice,
                  std::chrono::microseconds step, const std::atomic<bool>& stop) {
  const auto start = sleeper.Now();
  for (int i = 1; i <= times; ++i) {
    if (!SleepUntilOrStop(sleeper, start + slice * i, step, stop)) return false;
    pump.ProcessMessages();
  }
  return !stop.load(std::memory_order_relaxed);
}

}  // namespace can_updater
