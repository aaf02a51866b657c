// Bounds for indexes and lengths that come from outside: a grid row, a length
// stored in a file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The element at index, or nullptr when index is outside the list.
template <typename T>
const T* At(const std::vector<T>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

// A stored length held to 0..limit, the room it is copied into.
inline std::size_t Bounded(int32_t length, std::size_t limit) {
  return static_cast<std::size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(limit)));
}

}  // namespace platform
