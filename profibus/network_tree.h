// What the network editor shows and checks, without its window: the tree's
// texts and the address checks before a save.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "profibus/device.h"

namespace profibus {

// The master's node: the variant's device code and "PROFIBUS MASTER" (variant 3:
// "PROFIBUS SLAVES SIMULATED").
std::string RootText(int variant);

// A slave's node from the model name and the two address texts; the Modbus
// address is shown in variants 0 and 1 only.
std::string SlaveNodeText(const std::string& model, const std::string& id, const std::string& id_modbus, int variant);
std::string SlaveNodeText(const Device& device, int variant);

// The eight detail lines under a slave's node, in order.
std::array<std::string, 8> SlaveDetailTexts(const Device& device);

// The first reason the network may not be saved (a repeated PROFIBUS address,
// in variants 0 and 1 a repeated Modbus address, two broadcast slaves), as the
// error box shows it; nothing when it may.
std::optional<std::string> CheckIds(const std::vector<Device>& devices, int variant);

}  // namespace profibus
