// The same probe without Qt: must compile.
#include <string>

#include "can_updater/usb_can.h"

std::string Probe() { return std::to_string(can_updater::kBlockTries); }
