// Makes one step of the atomic writes fail for one target while it lives, as
// the system would (a full disk, an I/O error), whoever runs the test.
#pragma once

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace test_support {

class ScopedFileFault {
 public:
  // step as in platform::FileError: "create", "write", "flush", "close", "replace".
  ScopedFileFault(std::string step, std::filesystem::path target, int error_number = EIO)
      : hits_(std::make_shared<int>(0)) {
    platform::SetFileFaultForTests(
        [step = std::move(step), target = std::move(target), error_number, hits = hits_](
            std::string_view at, const std::filesystem::path& file) {
          if (at != step || file != target) return 0;
          ++*hits;
          return error_number;
        });
  }
  ~ScopedFileFault() { platform::SetFileFaultForTests(nullptr); }
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;

  // How often the fault struck: a test that expects one sees that it was reached.
  int hits() const { return *hits_; }

 private:
  std::shared_ptr<int> hits_;
};

}  // namespace test_support
