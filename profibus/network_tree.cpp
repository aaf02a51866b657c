/*
 * Builds the network editor's tree texts and checks a slave list for conflicts: the root and slave
 * node labels, a slave's eight detail lines, and the first repeated address, repeated Modbus ID or
 * second broadcast slave. Texts come from the language table by number, and the Modbus ID is shown
 * and checked only in variants 0 and 1.
 */
#include "profibus/network_tree.h"

#include <algorithm>
#include <cstdio>

#include "core/language.h"
#include "core/variants.h"
#include "platform/file_place.h"

namespace profibus {
namespace {

using core::LangText;

bool ShowsModbusId(int variant) { return variant == 0 || variant == 1; }

// Zero-padded upper-case hex of at least `digits` digits: Hex(10, 2) gives "0A" and Hex(0x1234, 2)
// gives "1234", since longer values are not cut; the buffer holds the eight digits of any 32-bit
// value.
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// The first pair i, j (j != i, both in list order) with equal keys.
template <typename Key>
std::optional<std::string> FirstRepeat(const std::vector<Device>& devices, Key key, int first_text, int second_text) {
  // The first i with any match is reported, which makes i < j; equal keys at the second and fourth
  // slaves name the second slave first.
  for (std::size_t i = 0; i < devices.size(); ++i) {
    for (std::size_t j = 0; j < devices.size(); ++j) {
      if (i != j && key(devices[i]) == key(devices[j])) {
        return LangText(first_text) + platform::Quoted(devices[i].Model_N) + LangText(second_text) +
               platform::Quoted(devices[j].Model_N);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string RootText(int variant) {
  return std::string(core::Variant(variant).device_code) + " " + LangText(variant == 3 ? 187 : 186);
}

std::string SlaveNodeText(const std::string& model, const std::string& id, const std::string& id_modbus, int variant) {
  std::string text = model + LangText(174) + id;
  if (ShowsModbusId(variant)) text += LangText(175) + id_modbus;
  return text;
}

std::string SlaveNodeText(const Device& device, int variant) {
  return SlaveNodeText(device.Model_N, std::to_string(device.ID), std::to_string(device.ID_Modbus), variant);
}

std::array<std::string, 8> SlaveDetailTexts(const Device& d) {
  std::string prm;
  // The bytes are joined as "0x01,0x0A" without spaces; an empty list gives an empty text.
  for (std::size_t k = 0; k < d.Prm_Data.size(); ++k) {
    if (k > 0) prm += ",";
    prm += "0x" + Hex(static_cast<uint32_t>(d.Prm_Data[k]), 2);
  }
  return {LangText(176) + d.Model_N,
          LangText(177) + d.Vendor_N,
          LangText(178) + Hex(static_cast<uint32_t>(d.Index_N), 4),
          LangText(179) + std::to_string(d.Prm_Data.size()),
          LangText(180) + prm,
          LangText(181) + std::to_string(d.Num_Inp),
          LangText(182) + std::to_string(d.Num_Out),
          LangText(d.Mod_Conf_readed_from_Slave ? 183 : 184)};
}

std::optional<std::string> CheckIds(const std::vector<Device>& devices, int variant) {
  if (auto failure = FirstRepeat(devices, [](const Device& d) { return d.ID; }, 188, 189)) return failure;
  if (ShowsModbusId(variant)) {
    if (auto failure = FirstRepeat(devices, [](const Device& d) { return d.ID_Modbus; }, 190, 191)) return failure;
  }
  // Checks run in order and only the first failure is returned; none or one broadcast slave
  // passes.
  const auto broadcast = std::count_if(devices.begin(), devices.end(), [](const Device& d) { return d.Send_in_Broadcast; });
  if (broadcast > 1) return LangText(877);
  return std::nullopt;
}

}  // namespace profibus
