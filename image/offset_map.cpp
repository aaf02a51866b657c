// BuildOffsetMap: "bank2.bin" of variants 4, 5 and 10 from "DefOffset.xml"
// and g_offset_slaves, the k-th `Nodo_DNET` for the k-th slave.
#include <algorithm>

#include "image/device_image.h"
#include "platform/int_text.h"
#include "profibus/def_offset_file.h"

namespace core {
namespace {

constexpr std::size_t kHalfBytes = kOffsetMapBytes / 2;  // input half, then output half
constexpr int32_t kHalfEntries = static_cast<int32_t>(kHalfBytes / 2);

// A position that is missing, "None", not a number, negative or at or above
// the limit places nothing; a position named twice keeps the last byte.
void Place(std::vector<uint8_t>& map, std::size_t half, const std::vector<profibus::DefOffsetRow>& rows, uint8_t id,
           int32_t limit) {
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int32_t pos = platform::ParseIntText(rows[j].Offset).value_or(-1);
    if (pos < 0 || pos >= limit) continue;
    const std::size_t at = half + 2 * static_cast<std::size_t>(pos);
    map[at] = id;
    map[at + 1] = static_cast<uint8_t>(j);
  }
}

}  // namespace

std::vector<uint8_t> OffsetMapFrom(const platform::XmlDocument& def_offset, const std::vector<Offset_Slave>& slaves,
                                   int variant) {
  std::vector<profibus::DefOffsetCounts> counts;
  counts.reserve(slaves.size());
  for (const Offset_Slave& slave : slaves) counts.push_back({slave.Num_Inp, slave.Num_Out});
  std::vector<profibus::DefOffsetNode> nodes;
  try {
    nodes = profibus::ReadDefOffsetNodes(def_offset, counts);
  } catch (const profibus::DefOffsetError& error) {
    throw CompositionError(error.what());
  }
  const int32_t limit = std::min(profibus::OffsetLimit(variant), kHalfEntries);
  std::vector<uint8_t> map(kOffsetMapBytes, 0xFF);
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    Place(map, 0, nodes[k].ByteIN, slaves[k].ID, limit);
    Place(map, kHalfBytes, nodes[k].ByteOUT, slaves[k].ID, limit);
  }
  return map;
}

void ConfigStore::BuildOffsetMap() {
  std::vector<uint8_t> map(kOffsetMapBytes, 0xFF);
  if (const std::optional<platform::XmlDocument> document = LoadStoreFile(ProjectFile(profibus::kDefOffsetFileName))) {
    map = OffsetMapFrom(*document, g_offset_slaves, context_.variant);
  }
  g_offset_map = std::move(map);  // a map that stopped leaves the buffer as it was
}

}  // namespace core
