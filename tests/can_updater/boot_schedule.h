// Boot entry's and go-to-application's pauses between the window thread's
// writes, as the protocol gives them.
#pragma once

#include <initializer_list>
#include <vector>

namespace can_test {

// The time from one write to the next, in ms, and how many sleeps end there:
// a pause ends at a deadline taken at its start, so on a clock whose sleeps
// end late it runs long by one overshoot per deadline.
struct Gap {
  int ms;
  int sleeps;
};

inline std::vector<Gap> Joined(std::initializer_list<std::vector<Gap>> parts) {
  std::vector<Gap> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline const std::vector<Gap> kSetUpLineGaps = {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}};
inline const std::vector<Gap> kQueryGaps = {{10, 1}, {20, 2}};  // frame 0, frame 1, closing frame

// Lines; after the last one three wakes and the boot request; then 10 +
// 1,000 ms, the 1 Mbit/s line, 100 + 3,000 ms, the query.
inline const std::vector<Gap> kGivenRateGaps =
    Joined({kSetUpLineGaps, {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {1010, 2}, {3100, 2}}, kQueryGaps});

// Lines; the rate line of 20 kbit/s, 100 ms, wakes and boot request; 10 ms
// and ten pumped 50 ms slices; the 1 Mbit/s line, 100 ms and sixty slices;
// the query.
inline const std::vector<Gap> kSearchGaps =
    Joined({kSetUpLineGaps, {{10, 1}, {100, 1}, {10, 1}, {10, 1}, {10, 1}, {510, 2}, {3100, 2}}, kQueryGaps});

// The 1 Mbit/s line, 100 ms, the go command in two frames and the closing frame.
inline const std::vector<Gap> kGoToAppGaps = {{100, 1}, {10, 1}, {20, 2}};

}  // namespace can_test
