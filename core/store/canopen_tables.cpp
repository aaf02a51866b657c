// The six CANopen tables of variant 8 ("bank2.bin") from the PDO and SDO
// access files, and their counts for the header. Until they are built the
// table image stays empty, and no "bank2.bin" is written.
#include "core/store/device_image.h"

namespace core {

void ConfigStore::LoadProfiDevList() {}

void ConfigStore::ClearCanopenTables() { g_canopen_counts.fill(0); }

void ConfigStore::LoadCanopenAccess() {}

void ConfigStore::PackCanopenTables() {}

}  // namespace core
