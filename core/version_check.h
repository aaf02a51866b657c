// The version check: the query address, the answer's version and the rule
// that decides whether it names a newer version.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Where the check asks and how long it waits; tests point it at a local server.
struct VersionCheckConfig {
  std::string service_base;     // the version service's base address
  int first_check_ms = 60'000;  // first tick of the main window's timer
  int period_ms = 7'200'000;    // then every two hours
  int timeout_ms = 15'000;      // whole query, answer included
  int max_body_bytes = 4096;    // a longer answer is no answer
};

extern VersionCheckConfig g_version_check_config;

// "<base>/home/download/GetversionSW.asp?nomesw=<product code>"
std::string VersionQueryUrl(int variant);

// The version text as a number: characters 1, 3, 4 and 5 of the part after the
// first blank (trimmed), read as a decimal integer; -1 when it is none.
int Conv_Version(std::string_view ver_str);

// True when the answer names a version newer than current_version. An empty
// answer (also what a failed query gives) or "VER. 0.000" is never newer.
bool IsNewerVersion(std::string_view answer, std::string_view current_version);

}  // namespace core
