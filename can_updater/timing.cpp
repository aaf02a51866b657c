/*
 * Shortened copies the timing and scales each listed pause, rounding to whole microseconds with a
 * floor of 1 us.
 */
#include "can_updater/timing.h"

#include <algorithm>
#include <cmath>

namespace can_updater {

std::chrono::microseconds ScaledDuration(std::chrono::microseconds value, double factor) {
  // For example, 10000 us times 0.00004 gives 0.4, which rounds to 0 and is raised to 1 us.
  return std::chrono::microseconds(
      std::max<long long>(1, std::llround(static_cast<double>(value.count()) * factor)));
}

Timing Timing::Shortened(double factor) const {
  Timing t = *this;
  for (Us* value : {&t.line_pause, &t.frame_pause, &t.boot_request_wait, &t.rate_switch_pause, &t.boot_settle,
                    &t.search_slice, &t.init_pause, &t.read_retry_pause, &t.job_tick, &t.job_pump_pause,
                    &t.protection_pause, &t.project_pause}) {
    *value = ScaledDuration(*value, factor);
  }
  return t;
}

}  // namespace can_updater
