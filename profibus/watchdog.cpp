/*
 * Parses and range-checks both factors, then multiplies them into the watchdog time.
 */
#include "profibus/watchdog.h"

#include "platform/int_text.h"

namespace profibus {

std::optional<int32_t> WatchdogMs(std::string_view fact1, std::string_view fact2) {
  constexpr int32_t kNotANumber = 1000;  // outside the range, so invalid
  const int32_t f1 = platform::ParseIntText(fact1).value_or(kNotANumber);
  const int32_t f2 = platform::ParseIntText(fact2).value_or(kNotANumber);
  if (f1 < 1 || f1 > 255 || f2 < 1 || f2 > 255) return std::nullopt;
  const int32_t ms = f1 * f2 * 10;
  // Factors 1 and 1 give 10 ms and are refused; factors 1 and 2 give exactly 20 ms and pass.
  if (ms < 20) return std::nullopt;
  return ms;
}

}  // namespace profibus
