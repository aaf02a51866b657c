/*
 * Builds what the offsets editor shows: the slaves read from "Net_Profi.xml", the gateway array
 * sizes from "pargen.xml" and the positions a byte can take. Slave reading goes through Required,
 * RequiredInt and ByteCount, which each throw DefOffsetError naming the file, the slave's index
 * and, once it is parsed, its address. Array sizes never throw on a bad value; they fall back to,
 * or are clamped at, OffsetLimit. Both Load functions treat a missing file as empty or default,
 * and only a file that fails to parse throws.
 */
#include "profibus/def_offset_model.h"

#include <algorithm>

#include "platform/file_place.h"
#include "platform/files.h"
#include "platform/int_text.h"
#include "profibus/network_files.h"

namespace profibus {
namespace {

namespace fs = std::filesystem;
using platform::XmlDocument;
using platform::XmlNode;

constexpr const char* kNetProfi = "Net_Profi.xml";

// The place of one key of the slave at position index, with its address when it is already known.
platform::FilePlace SlaveKey(std::size_t index, std::optional<int32_t> address, const char* key) {
  return SlavePlace(platform::FilePlace(kNetProfi), index, address).Element(key);
}

std::string Required(const XmlNode& device, std::size_t index, std::optional<int32_t> address, const char* key) {
  const std::optional<std::string> text = device.ChildText(key);
  // A missing child stops the whole load.
  if (!text) throw DefOffsetError(SlaveKey(index, address, key).Missing());
  return *text;
}

int32_t RequiredInt(const std::string& text, std::size_t index, std::optional<int32_t> address, const char* key) {
  const std::optional<int32_t> value = platform::ParseIntText(text);
  // The rejected text is quoted in the message.
  if (!value) throw DefOffsetError(SlaveKey(index, address, key).NotANumber(text));
  return *value;
}

// Outside 0..244 a count would make tens of thousands of grid rows (-1 as 65,535).
uint16_t ByteCount(const std::string& text, std::size_t index, int32_t address, const char* key) {
  const int32_t value = RequiredInt(text, index, address, key);
  // For example "300" throws "300 is outside 0..244", so the cast below always sees 0..244.
  if (value < 0 || value > kMaxSlaveBytes) {
    throw DefOffsetError(SlaveKey(index, address, key)
                             .Problem(std::to_string(value) + " is outside 0.." + std::to_string(kMaxSlaveBytes)));
  }
  return static_cast<uint16_t>(value);
}

// With limit 455: a missing key, "-3" or "abc" gives 455, "600" gives 455 and "100" gives 100.
int32_t ArraySize(const XmlNode& root, const char* key, int32_t limit) {
  const std::optional<std::string> text = root.ChildText(key);
  if (!text) return limit;
  const std::optional<int32_t> value = platform::ParseIntText(*text);
  if (!value || *value < 0) return limit;
  return std::min(*value, limit);
}

}  // namespace

SlavesDN ReadSlavesDN(const XmlDocument& document) {
  SlavesDN result;
  const std::vector<XmlNode> devices = document.Root().Children();
  for (std::size_t k = 0; k < devices.size(); ++k) {
    const XmlNode& device = devices[k];
    // The ID is read before any address is known, so its errors name only the slave's index.
    const std::string id_text = Required(device, k, std::nullopt, "ID");
    const int32_t address = RequiredInt(id_text, k, std::nullopt, "ID");
    // All four required texts are fetched before the counts are checked, so a missing Model_N
    // stops the load even when the counts are valid.
    SlaveDNRow row = {id_text, Required(device, k, address, "Num_Inp"), Required(device, k, address, "Num_Out"),
                      Required(device, k, address, "Model_N")};
    // For example address 300 gives ID 44.
    const auto id = static_cast<uint8_t>(address);  // its low 8 bits name the slave
    const uint16_t in = ByteCount(row[1], k, address, "Num_Inp");
    const uint16_t out = ByteCount(row[2], k, address, "Num_Out");
    // Slave and row are pushed together, so both lists keep one entry per child in the same order;
    // a throw part-way leaves the caller with no result.
    result.slaves.push_back(NewSlaveDN(id, in, out));
    result.rows.push_back(std::move(row));
  }
  return result;
}

SlavesDN LoadSlavesDN(const fs::path& file) {
  if (platform::IsMissing(file)) return {};
  return ReadSlavesDN(platform::LoadFileAs<DefOffsetError>(file));
}

ArraySizes DefaultArraySizes(int variant) { return {OffsetLimit(variant), OffsetLimit(variant)}; }

ArraySizes ReadArraySizes(const XmlDocument& pargen, int variant) {
  // Variants 5 and 10 read the DeviceNet keys; every other variant reads the plain ones.
  const bool devicenet = variant == 5 || variant == 10;
  const int32_t limit = OffsetLimit(variant);
  const XmlNode root = pargen.Root();
  return {ArraySize(root, devicenet ? "DN_Num_Byte_IN" : "Num_Byte_IN", limit),
          ArraySize(root, devicenet ? "DN_Num_Byte_OUT" : "Num_Byte_OUT", limit)};
}

ArraySizes LoadArraySizes(const fs::path& pargen_file, int variant) {
  if (platform::IsMissing(pargen_file)) return DefaultArraySizes(variant);
  return ReadArraySizes(platform::LoadFileAs<DefOffsetError>(pargen_file), variant);
}

std::vector<std::string> OffsetChoices(int32_t size) {
  std::vector<std::string> choices;
  // A negative size reserves and yields only "None"; size 3 gives "None", "0", "1", "2".
  choices.reserve(static_cast<std::size_t>(std::max(size, 0)) + 1);
  choices.emplace_back(kOffsetNone);
  for (int32_t p = 0; p < size; ++p) choices.push_back(std::to_string(p));
  return choices;
}

}  // namespace profibus
