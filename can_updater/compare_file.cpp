/*
 * Compares a written file against its read-back chunk by chunk, reading both through descriptors,
 * and removes the read-back afterwards whatever the result.
 */
#include "can_updater/compare_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "can_updater/file_read.h"

namespace can_updater {
namespace {

constexpr std::size_t kChunk = 200;

bool Compare(int first, int second) {
  struct stat st {};
  if (::fstat(first, &st) != 0) return false;
  // The written file's length bounds the loop, so extra bytes at the end of the read-back are
  // never read.
  const auto length = static_cast<std::size_t>(st.st_size);
  std::array<char, kChunk> a;
  std::array<char, kChunk> b;
  for (std::size_t done = 0; done < length;) {
    const std::size_t want = std::min(kChunk, length - done);
    const std::optional<std::size_t> got_a = ReadUpTo(first, a.data(), want);
    if (!got_a || *got_a == 0) return false;  // a read error, or the written file changed under us
    // The read-back must yield exactly as many bytes as the written file just did; fewer means it
    // is shorter.
    if (ReadUpTo(second, b.data(), *got_a) != got_a) return false;
    if (std::memcmp(a.data(), b.data(), *got_a) != 0) return false;
    done += *got_a;
  }
  return true;
}

}  // namespace

bool Confronta_File(const std::filesystem::path& Firm_File, const std::filesystem::path& FWrite) {
  const int first = ::open(Firm_File.c_str(), O_RDONLY | O_CLOEXEC);
  // Unlike the written file, the read-back is not opened through a symbolic link.
  const int second = ::open(FWrite.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  const bool equal = first >= 0 && second >= 0 && Compare(first, second);
  if (first >= 0) ::close(first);
  if (second >= 0) ::close(second);
  ::unlink(FWrite.c_str());
  return equal;
}

}  // namespace can_updater
