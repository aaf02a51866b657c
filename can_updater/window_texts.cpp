/*
 * Turns a 1-based CAN rate index into the rate text shown when a device is found.
 */
#include "can_updater/window_texts.h"

namespace can_updater {

std::string STR_Baudrate(int index) {
  static constexpr std::array<std::string_view, 11> kFound = {
      "5 Kbit/s",   "10 Kbit/s",  "20 Kbit/s",  "50 Kbit/s",  "62.5 Kbit/s", "100 Kbit/s",
      "125 Kbit/s", "250 Kbit/s", "500 Kbit/s", "800 Kbit/s", "1 Mbit/s"};
  // Index 1 gives "5 Kbit/s" and 11 gives "1 Mbit/s"; 0, negatives and 12 or more give an empty
  // string.
  if (index < 1 || index > static_cast<int>(kFound.size())) return {};
  return std::string(kFound[static_cast<std::size_t>(index - 1)]);
}

}  // namespace can_updater
