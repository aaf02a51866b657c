// The slaves' watchdog time from the master's two factors: f1 x f2 x 10 ms.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace profibus {

// The time in ms from the factor texts as typed; nothing for an invalid pair
// (a factor outside 1..255, a text that is not a number, a time below 20 ms).
std::optional<int32_t> WatchdogMs(std::string_view fact1, std::string_view fact2);

}  // namespace profibus
