#include "can_updater/timing.h"

#include <algorithm>
#include <cmath>

namespace can_updater {

Timing Timing::Scaled(double factor) const {
  const auto scale = [factor](Us value) {
    return Us(std::max<long long>(1, std::llround(static_cast<double>(value.count()) * factor)));
  };
  Timing t = *this;
  for (Us* value : {&t.poll, &t.line_pause, &t.frame_pause, &t.boot_request_wait, &t.rate_switch_pause,
                    &t.boot_settle, &t.search_slice, &t.init_pause, &t.read_retry_pause, &t.port_timeout,
                    &t.job_tick, &t.job_pump_pause, &t.protection_pause, &t.project_pause}) {
    *value = scale(*value);
  }
  return t;
}

}  // namespace can_updater
