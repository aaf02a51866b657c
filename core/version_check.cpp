/*
 * Builds the version query address and decides from the answer text whether a newer version
 * exists, by turning both version texts into four-digit numbers.
 */
#include "core/version_check.h"

#include "build_config.h"
#include "core/variants.h"
#include "platform/int_text.h"
#include "platform/text.h"

namespace core {

VersionCheckConfig g_version_check_config{build_config::kVersionServiceBase};

std::string VersionQueryUrl(int variant) {
  return g_version_check_config.service_base + "/home/download/GetversionSW.asp?nomesw=" +
         std::string(Variant(variant).product_code);
}

int Conv_Version(std::string_view ver_str) {
  const std::size_t blank = ver_str.find(' ');
  const std::string_view t = platform::Trim(blank == std::string_view::npos ? ver_str : ver_str.substr(blank + 1));
  if (t.size() < 5) return -1;
  // Drops the character at index 1: "Ver. 1.501" gives "1.501", then the digits "1501", then the
  // value 1501.
  const std::string digits{t[0], t[2], t[3], t[4]};
  return platform::ParseDecimalText(digits).value_or(-1);
}

bool IsNewerVersion(std::string_view answer, std::string_view current_version) {
  const std::string upper = platform::UpperAscii(platform::Trim(answer));
  if (upper.empty() || upper == "VER. 0.000") return false;
  const int current = Conv_Version(current_version);
  const int latest = Conv_Version(platform::Trim(answer));
  // A text that cannot be read, on either side, means no update. Current "1.400" against "Ver.
  // 1.501" gives 1400 < 1501, so the result is true.
  return current != -1 && latest != -1 && current < latest;
}

}  // namespace core
