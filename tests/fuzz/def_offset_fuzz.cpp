#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "image/device_image.h"
#include "platform/xml.h"
#include "profibus/def_offset_check.h"
#include "profibus/def_offset_file.h"
#include "profibus/def_offset_model.h"

// The bytes as "DefOffset.xml" (and, for the editor's slave reader, as
// "Net_Profi.xml"): a file is refused (XmlError, DefOffsetError,
// CompositionError) or reads. What the editor writes from it reads back to the
// same slaves; the offset map holds, at every position, either no byte or a
// byte of a slave within its counts, and nothing at or above the limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::XmlDocument document;
  try {
    document = platform::XmlDocument::Parse(bytes, "DefOffset.xml");
  } catch (const platform::XmlError&) {
    return 0;
  }
  try {
    (void)profibus::ReadSlavesDN(document);
  } catch (const profibus::DefOffsetError&) {
  }
  (void)profibus::ReadArraySizes(document, 10);

  // Slaves 3 (2 in, 1 out), 200 (0 in, 244 out), 9 (244 in, 0 out).
  std::vector<profibus::TSlave_DN> slaves = {profibus::NewSlaveDN(3, 2, 1), profibus::NewSlaveDN(200, 0, 244),
                                             profibus::NewSlaveDN(9, 244, 0)};
  try {
    profibus::ReadDefOffset(document, slaves);
  } catch (const profibus::DefOffsetError&) {
  }
  for (const int variant : {4, 10}) {
    if (const auto failure = profibus::Check_Data(slaves, variant)) {
      (void)profibus::OffsetFailureText(*failure, variant);
    }
  }
  const std::string written = profibus::DefOffsetDocument(slaves).ToString();
  std::vector<profibus::TSlave_DN> again = {profibus::NewSlaveDN(3, 2, 1), profibus::NewSlaveDN(200, 0, 244),
                                            profibus::NewSlaveDN(9, 244, 0)};
  profibus::ReadDefOffset(platform::XmlDocument::Parse(written), again);
  if (again != slaves) std::abort();

  const std::vector<core::Offset_Slave> offset_slaves = {{3, 2, 1}, {200, 0, 244}, {9, 100000, 0}};
  for (const int variant : {4, 5}) {
    std::vector<uint8_t> map;
    try {
      map = core::OffsetMapFrom(document, offset_slaves, variant);
    } catch (const core::CompositionError&) {
      continue;
    }
    if (map.size() != core::kOffsetMapBytes) std::abort();
    const std::size_t limit = static_cast<std::size_t>(profibus::OffsetLimit(variant));
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::size_t p = 0; p < core::kOffsetMapBytes / 4; ++p) {
        const uint8_t id = map[half * 1024 + 2 * p];
        const uint8_t byte = map[half * 1024 + 2 * p + 1];
        if (id == 0xFF && byte == 0xFF) continue;
        if (p >= limit) std::abort();
        bool known = false;
        for (const core::Offset_Slave& slave : offset_slaves) {
          const int64_t count = half == 0 ? slave.Num_Inp : slave.Num_Out;
          known = known || (slave.ID == id && count > 0);
        }
        if (!known) std::abort();
      }
    }
  }
  return 0;
}
