// "BACnet_SetAccess.xml" from outside through its three readers: the
// network-wide view, the objects list and the device table. Each either
// reports the file or gives bounded tables; anything else is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "../support/memory_temp.h"
#include "core/language.h"
#include "image/device_image.h"
#include "gateway/bacnet_set_access_tables.h"
#include "export/bacnet_objects_list.h"
#include "platform/xml.h"

namespace {

namespace fs = std::filesystem;

// The project folder, on tmpfs where there is one, removed at exit.
class FuzzProject {
 public:
  // mkdtemp fills in the X characters of the pattern in place. If no folder can be made, no input
  // can run, so the process aborts.
  FuzzProject() {
    std::string pattern = (test_support::MemoryTempParent() / "bacnet-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    core::LoadDefaultTexts();
  }
  // Removal errors are ignored; the error_code overload keeps the destructor from throwing.
  ~FuzzProject() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// The packed image must have its exact size, and the per-type counts may add up to at most
// kBacnetEntryCount. Every byte after the placed entries must be zero, as must byte 24 of each
// placed entry.
void CheckTable(const core::ConfigStore& store) {
  if (store.g_table_image.size() != core::kBacnetTableBytes) std::abort();
  std::size_t placed = 0;
  for (const uint32_t count : store.g_bacnet_counts) placed += count;
  if (placed > core::kBacnetEntryCount) std::abort();
  for (std::size_t i = placed * core::kBacnetEntryBytes; i < store.g_table_image.size(); ++i) {
    if (store.g_table_image[i] != 0) std::abort();
  }
  for (std::size_t e = 0; e < placed; ++e) {
    if (store.g_table_image[e * core::kBacnetEntryBytes + 24] != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the whole run uses one folder and loads the texts once.
  static const FuzzProject project;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const fs::path file = project.dir() / "BACnet_SetAccess.xml";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
  }
  core::StoreContext context;
  context.variant = 7;
  context.project_dir = project.dir();
  context.bacnet_set_access_file = file;
  core::ConfigStore store(context);
  // Tables are cleared first so that only this input's objects are packed.
  store.ClearBacnetTables();
  // A CompositionError is the store refusing the file; the table is checked only when loading and
  // packing succeed.
  try {
    store.LoadBacnetObjects();
    store.PackBacnetTables();
    CheckTable(store);
  } catch (const core::CompositionError&) {
  }

  platform::XmlDocument document;
  try {
    document = platform::XmlDocument::Parse(bytes, "BACnet_SetAccess.xml");
  } catch (const platform::XmlError&) {
    return 0;
  }
  const gateway::BacnetSetAccessView view = gateway::ReadBacnetSetAccessView(document, "BACnet_SetAccess.xml");
  // Both the read and the write table must stay between kSetAccessRows + 1 and kMaxViewRows + 1
  // rows, whatever the file holds.
  for (const platform::CellTable* table : {&view.tables.read, &view.tables.write}) {
    if (table->RowCount() < gateway::kSetAccessRows + 1 ||
        table->RowCount() > static_cast<int>(gateway::kMaxViewRows) + 1) {
      std::abort();
    }
  }
  try {
    // A list that is read must turn into CSV that begins with the fixed header and ends with CRLF.
    const std::string csv = gateway::BacnetObjectsCsv(gateway::ReadBacnetObjectList(document));
    if (!csv.starts_with(gateway::kBacnetObjectsHeader) || !csv.ends_with("\r\n")) std::abort();
  } catch (const gateway::BacnetObjectsListError&) {
  }
  return 0;
}
