// Where tests and fuzz targets that write many small files make their
// folders: /dev/shm where there is one (a flush there costs no disk time),
// else the temporary folder.
#pragma once

#include <filesystem>
#include <system_error>

namespace test_support {

inline std::filesystem::path MemoryTempParent() {
  std::error_code ec;
  return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
}

}  // namespace test_support
