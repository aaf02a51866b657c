// SHA-256 of a byte string, as lower-case hex: guards committed tables.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

std::string Sha256Hex(std::string_view bytes);

}  // namespace test_support
