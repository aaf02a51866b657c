#include "can_updater/sleeper.h"

#include <thread>

namespace can_updater {

std::chrono::steady_clock::time_point SteadySleeper::Now() const { return std::chrono::steady_clock::now(); }

void SteadySleeper::SleepFor(std::chrono::microseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

}  // namespace can_updater
