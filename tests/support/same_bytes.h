// Two texts byte for byte, with the first difference shown in its context.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace test_support {

inline testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
  if (expected == actual) return testing::AssertionSuccess();
  // at stops at the first differing byte, or at the shorter length when one text is a prefix of
  // the other.
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // Shows up to 80 bytes starting 40 before the difference: at 100 shows bytes 60-139, at 10 shows
  // 0-79.
  const auto around = [at](const std::string& s) { return s.substr(at < 40 ? 0 : at - 40, 80); };
  return testing::AssertionFailure() << "first difference at byte " << at << " (sizes " << expected.size() << ", "
                                     << actual.size() << ")\nexpected: ..." << around(expected)
                                     << "...\nactual:   ..." << around(actual) << "...";
}

}  // namespace test_support
