// Reading a file through its descriptor, for the worker's block files and
// the read-back comparison.
#pragma once

#include <cstddef>
#include <optional>

namespace can_updater {

// Up to count bytes into buffer, fewer only at the end of the file; none on a
// read error (an interrupted read is retried).
std::optional<std::size_t> ReadUpTo(int fd, void* buffer, std::size_t count);

}  // namespace can_updater
