/*
 * Checks ReadUpTo, which reads from a descriptor into a buffer until the count is reached or the
 * end comes. It returns the number of bytes read, or no value when a read fails.
 */
#include "can_updater/file_read.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Each piece is written as a separate packet, count is what ReadUpTo is asked for, and got is what
// must land in the buffer.
struct ReadCase {
  const char* name;
  std::vector<std::string> pieces;  // what each read() delivers, then the end
  std::size_t count;
  std::string got;
};

const ReadCase kReadCases[] = {
    {"Whole", {"abcdef"}, 6, "abcdef"},
    {"PartOf", {"abcdef"}, 4, "abcd"},
    {"ShortAtTheEnd", {"abc"}, 8, "abc"},
    {"PiecesJoined", {"ab", "cde", "f"}, 6, "abcdef"},
    {"PiecesUpToTheEnd", {"ab", "c"}, 6, "abc"},
    {"Empty", {}, 4, ""},
    {"NothingAsked", {"abc"}, 0, ""},
};

class CanReadUpTo : public testing::TestWithParam<ReadCase> {};

// A packet socket hands out one piece per read(), as a slow file would.
TEST_P(CanReadUpTo, CollectsPiecesUntilCountOrTheEnd) {
  const ReadCase& c = GetParam();
  int fds[2];
  // SOCK_SEQPACKET keeps packet boundaries, so each read() returns at most one piece. Closing the
  // writing end makes the read after the last piece report the end.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
  for (const std::string& piece : c.pieces) {
    ASSERT_EQ(::write(fds[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
  }
  ::close(fds[1]);
  // Sixteen '#' marks show whether anything is written past the returned count.
  std::string buffer(16, '#');
  const std::optional<std::size_t> got = can_updater::ReadUpTo(fds[0], buffer.data(), c.count);
  ::close(fds[0]);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(buffer.substr(0, *got), c.got);
  EXPECT_EQ(buffer.substr(*got), std::string(16 - *got, '#'));  // nothing written past what was read
}

INSTANTIATE_TEST_SUITE_P(Table, CanReadUpTo, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading a directory descriptor fails with EISDIR, and descriptor -1 fails too; both give nullopt
// instead of a count.
TEST(CanReadUpToErrors, AReadErrorGivesNoCount) {
  test_support::TempDir dir;
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  char buffer[8];
  EXPECT_EQ(can_updater::ReadUpTo(folder, buffer, sizeof buffer), std::nullopt);  // EISDIR
  ::close(folder);
  EXPECT_EQ(can_updater::ReadUpTo(-1, buffer, sizeof buffer), std::nullopt);
}

}  // namespace
