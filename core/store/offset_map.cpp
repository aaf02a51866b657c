// BuildOffsetMap: "bank2.bin" of variants 4, 5 and 10 from "DefOffset.xml"
// and g_offset_slaves. Until it is built g_offset_map stays empty, and no
// "bank2.bin" is written.
#include "core/store/device_image.h"

namespace core {

void ConfigStore::BuildOffsetMap() {}

}  // namespace core
