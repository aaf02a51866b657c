/*
 * Composes the device image for the context's variant and writes it. BuildDeviceImage clears the
 * old buffers, then fills the variant's table image (CANopen for 8, BACnet for 7) so its counts
 * reach the header. It next builds the header, the slave area and, where the variant has one, the
 * offset map. It joins header and slave area into g_image only when the result fits.
 * WriteDeviceImageFiles needs that g_image and writes bank.bin and any bank2.bin together.
 * UpdateDeviceImages runs both and turns their errors into the text to show.
 */
#include "image/device_image.h"

#include <algorithm>
#include <stdexcept>

#include "core/program_state.h"
#include "platform/file_place.h"
#include "platform/files.h"
#include "profibus/def_offset_file.h"

namespace core {
namespace {

// Variants 7 and 8 write a table image as bank2.bin.
bool HasTableImage(int variant) { return variant == 7 || variant == 8; }

// The files a write that stood left, by what they hold: "the old one", "a
// second name of the new one", or both.
std::string WhatStays(const platform::LeftOverFileError& error) {
  using What = platform::LeftOverFile::Holds;
  const auto count = [&](What what) {
    return std::count_if(error.left_over().begin(), error.left_over().end(),
                         [&](const auto& file) { return file.holds == what; });
  };
  std::string text;
  const auto add = [&](const std::string& part) { text += (text.empty() ? "" : " and ") + part; };
  // For example, one old file and two second names give "the old one and second names of the new
  // ones were".
  if (const auto old = count(What::kOldFile)) add(old == 1 ? "the old one" : "the old ones");
  if (const auto names = count(What::kSecondName)) {
    add(names == 1 ? "a second name of the new one" : "second names of the new ones");
  }
  // When neither kind is counted, a generic phrase is used, still followed by "was" or "were".
  if (text.empty()) text = "a file it no longer needs";
  // The verb follows the total number of files left over, not the counts above.
  return text + (error.left_over().size() == 1 ? " was" : " were");
}

// Clears the network read for one composition, also when it stops.
class NetworkScope {
 public:
  // Reset on entry and on exit, so Network() reads the network afresh for each composition and no
  // copy outlives it, even when a CompositionError leaves early.
  explicit NetworkScope(std::optional<StoreNetwork>& network) : network_(network) { network_.reset(); }
  ~NetworkScope() { network_.reset(); }
  NetworkScope(const NetworkScope&) = delete;
  NetworkScope& operator=(const NetworkScope&) = delete;

 private:
  std::optional<StoreNetwork>& network_;
};

}  // namespace

StoreContext ProgramStoreContext(int variant) {
  StoreContext context;
  context.variant = variant;
  context.project_dir = g_project_dir;
  context.bacnet_set_access_file = g_bacnet_set_access_file;
  context.pdo_access_file = g_pdo_access_file;
  context.sdo_client_access_file = g_sdo_client_access_file;
  context.sdo_server_access_file = g_sdo_server_access_file;
  return context;
}

ConfigStore::ConfigStore(StoreContext context) : context_(std::move(context)) {
  // For example, variant -1 or 11 becomes 10.
  if (context_.variant < 0 || context_.variant > 10) context_.variant = 10;  // as core::Variant() does
}

void ConfigStore::BuildDeviceImage() {
  const NetworkScope scope(network_);
  const int v = context_.variant;
  // A composition that stops leaves no buffer that a later write could take.
  g_image.clear();
  g_offset_map.clear();
  g_table_image.clear();

  if (v == 8) {
    LoadProfiDevList();
    ClearCanopenTables();
    LoadCanopenAccess();
    PackCanopenTables();
  } else if (v == 7) {
    ClearBacnetTables();
    LoadBacnetObjects();
    PackBacnetTables();
  } else {
    // Other variants have no CANopen tables; zeroing the counts keeps stale counts out of the
    // header.
    g_canopen_counts.fill(0);
  }
  const int32_t master = BuildImageHeader();  // the counts above go into it
  BuildSlaveArea(static_cast<uint8_t>(master));
  if (profibus::HasDefOffset(v)) BuildOffsetMap();

  std::vector<uint8_t> image;
  image.reserve(g_image_header.size() + g_slave_area.size());
  image.insert(image.end(), g_image_header.begin(), g_image_header.end());
  image.insert(image.end(), g_slave_area.begin(), g_slave_area.end());
  // Variant 10 has the lower limit, 65,535, against 100,001 for the others.
  const std::size_t limit = v == 10 ? kCanImageMaxBytes : kImageMaxBytes;
  if (image.size() > limit) {
    // g_image is already empty from above, so after this throw WriteDeviceImageFiles refuses to
    // run and no partial buffer remains.
    g_offset_map.clear();
    g_table_image.clear();
    throw CompositionError(platform::FilePlace("bank.bin")
                               .Problem("the device image would have " + std::to_string(image.size()) +
                                        " bytes; the device takes at most " + std::to_string(limit)));
  }
  g_image = std::move(image);
}

void ConfigStore::WriteDeviceImageFiles() const {
  // Enforces the order: a BuildDeviceImage that succeeded must come first.
  if (g_image.empty()) throw std::logic_error("WriteDeviceImageFiles before a composition");
  const std::filesystem::path bin = context_.project_dir / "bin";
  std::vector<platform::FileBytes> files;
  const auto bytes = [](const std::vector<uint8_t>& buffer) {
    return std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size());
  };
  files.push_back({bin / "bank.bin", bytes(g_image)});
  const int v = context_.variant;
  if (profibus::HasDefOffset(v) && !g_offset_map.empty()) files.push_back({bin / "bank2.bin", bytes(g_offset_map)});
  // Both buffers are written under the name bank2.bin; which one is added depends on the variant.
  if (HasTableImage(v) && !g_table_image.empty()) files.push_back({bin / "bank2.bin", bytes(g_table_image)});
  // Writes all files as one step: both or neither.
  platform::WriteFilesAtomic(files);
}

std::optional<std::string> UpdateDeviceImages(ConfigStore& store, bool configuration_open) {
  // Without an open configuration there is nothing to compose, and the caller goes on to open the
  // update dialog.
  if (!configuration_open) return std::nullopt;  // firmware only
  try {
    store.BuildDeviceImage();
  } catch (const CompositionError& error) {
    // The composition error already names the file and value; nothing has been written.
    return std::string(error.what());
  }
  try {
    store.WriteDeviceImageFiles();
  } catch (const platform::LeftOverFileError& error) {
    return "The device image was written, but " + WhatStays(error) + " not removed: " + error.what();
  } catch (const platform::PartWrittenFileError& error) {
    // AnyNew chooses between "written only in part" and "not written".
    return std::string(error.AnyNew() ? "The device image was written only in part: "
                                      : "The device image was not written: ") +
           error.what();
  } catch (const platform::FileError& error) {
    return "The device image was not written: " + std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace core
