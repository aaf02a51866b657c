// The BACnet object table of variant 7 ("bank2.bin") from
// "BACnet_SetAccess.xml", and its nine counts for the header. Until it is
// built the table image stays empty, and no "bank2.bin" is written.
#include "core/store/device_image.h"

namespace core {

void ConfigStore::ClearBacnetTables() { g_bacnet_counts.fill(0); }

void ConfigStore::LoadBacnetObjects() {}

void ConfigStore::PackBacnetTables() {}

}  // namespace core
