#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml.h"
#include "profibus/network_files.h"
#include "profibus/network_tree.h"

namespace {

std::string Stored(const std::vector<profibus::Device>& devices) {
  return profibus::NetProfiDocument(devices).ToString() + profibus::BacnetSetAccessDocument(devices).ToString();
}

}  // namespace

// The same bytes as each of the three network files: a file either is refused
// (NetworkFileError, XmlError) or reads; what is written from it reads again,
// and a second trip changes nothing more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::XmlDocument document;
  try {
    document = platform::XmlDocument::Parse(bytes, "Net_Profi.xml");
  } catch (const platform::XmlError&) {
    return 0;
  }
  try {
    (void)profibus::ReadProfiOpt(document);
  } catch (const profibus::NetworkFileError&) {
  }
  std::vector<profibus::Device> devices;
  try {
    devices = profibus::ReadNetProfi(document, 7);
  } catch (const profibus::NetworkFileError&) {
  }
  // Rows need slaves to land on: give the file a few when it holds none.
  if (devices.empty()) {
    devices.resize(3);
    for (int32_t i = 0; i < 3; ++i) {
      devices[i].ID = i;
      devices[i].Nome_GDS = "x.gsd";
    }
  }
  try {
    profibus::ReadBacnetSetAccess(document, devices);
  } catch (const profibus::NetworkFileError&) {
  }
  for (const profibus::Device& device : devices) {
    (void)profibus::SlaveDetailTexts(device);
    (void)profibus::SlaveNodeText(device, 0);
  }
  (void)profibus::CheckIds(devices, 0);

  const auto trip = [](const std::vector<profibus::Device>& from) {
    std::vector<profibus::Device> read =
        profibus::ReadNetProfi(platform::XmlDocument::Parse(profibus::NetProfiDocument(from).ToString()), 7);
    profibus::ReadBacnetSetAccess(platform::XmlDocument::Parse(profibus::BacnetSetAccessDocument(from).ToString()), read);
    return read;
  };
  const std::vector<profibus::Device> once = trip(devices);
  if (Stored(trip(once)) != Stored(once)) std::abort();
  return 0;
}
