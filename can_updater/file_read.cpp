/*
 * Reads a fixed amount from a descriptor, looping over partial reads until it reaches the count,
 * the end of the file or an error.
 */
#include "can_updater/file_read.h"

#include <unistd.h>

#include <cerrno>

namespace can_updater {

std::optional<std::size_t> ReadUpTo(int fd, void* buffer, std::size_t count) {
  char* const bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace can_updater
