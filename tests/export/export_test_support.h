// Shared by the export tests: golden files with this build's identifiers and
// the xmllint check of every GSDML file a test writes.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_ids.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

extern char** environ;

namespace export_test {

inline const std::filesystem::path kFixtures = std::filesystem::path(TESSLAR_FIXTURES) / "export";

inline void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The golden files hold the default identifiers; a build configured with
// others writes those instead.
inline std::string Golden(const std::string& name) {
  std::string text = test_support::ReadAll(kFixtures / name);
  if (name.ends_with(".xml")) {
    ReplaceOnce(text, "VendorID=\"0x7A11\" DeviceID=\"0x0114\"",
                std::string("VendorID=\"") + build_config::kGsdmlVendorId + "\" DeviceID=\"" +
                    build_config::kGsdmlDeviceId + "\"");
  } else {
    ReplaceOnce(text, "Ident_Number = 0x7A04", std::string("Ident_Number = ") + build_config::kGatewayGsdIdentNumber);
  }
  return text;
}

using test_support::SameBytes;

// xmllint --noout on the file: found at configure time, the test fails without it.
inline testing::AssertionResult XmllintAccepts(const std::filesystem::path& file) {
  const std::string xmllint = TESSLAR_XMLLINT;
  if (xmllint.empty() || !std::filesystem::exists(xmllint)) {
    return testing::AssertionFailure() << "xmllint not found (" << xmllint << "): install libxml2-utils";
  }
  std::vector<std::string> args = {xmllint, "--noout", file.string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, xmllint.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return testing::AssertionFailure() << "cannot start " << xmllint;
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return testing::AssertionFailure() << "waitpid failed";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "xmllint refuses " << file << " (status " << status << ")";
}

}  // namespace export_test
