// Comparing a written file with its read-back.
#pragma once

#include <filesystem>

namespace can_updater {

// True when FWrite holds Firm_File's bytes at the same positions (it may be
// longer: the read-back of the padding block). Compared in 200-byte chunks;
// a read-back that cannot be opened or is shorter differs. FWrite is
// deleted in both outcomes; Firm_File is never changed.
bool Confronta_File(const std::filesystem::path& Firm_File, const std::filesystem::path& FWrite);

}  // namespace can_updater
