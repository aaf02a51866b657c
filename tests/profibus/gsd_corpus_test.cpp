// Reads every file of the folder named by TESSLAR_GSD_CORPUS and prints one
// tab-separated line per file: name, ok or error, ident number, GSD revision,
// module count, Max_Module and, for an error, its message. A file may be
// refused with the parser's own error; a crash, a hang or any other exception
// fails the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <string>
#include <thread>

#include "platform/files.h"
#include "profibus/gsd_model.h"

namespace {

using profibus::GsdError;
using profibus::TGSD_File;

constexpr auto kPerFileLimit = std::chrono::seconds(60);

std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

struct Outcome {
  TGSD_File gsd;
  std::string error;       // the parser's refusal
  std::string unexpected;  // anything else thrown
};

Outcome Parse(const std::filesystem::path& file) {
  Outcome outcome;
  outcome.gsd.NameFile_GSD = file;
  try {
    outcome.gsd.Decode_File();
  } catch (const GsdError& error) {
    outcome.error = error.what();
  } catch (const std::exception& error) {
    outcome.unexpected = error.what();
  } catch (...) {
    outcome.unexpected = "an exception that is no std::exception";
  }
  return outcome;
}

TEST(GsdCorpus, EveryFileParsesOrIsRefusedWithAReason) {
  const char* folder = std::getenv("TESSLAR_GSD_CORPUS");
  if (folder == nullptr || *folder == '\0') {
    GTEST_SKIP() << "TESSLAR_GSD_CORPUS is not set: no corpus folder to read";
  }
  const std::vector<std::string> names = platform::ListFiles(folder);
  ASSERT_FALSE(names.empty()) << "no files in " << folder;

  for (const std::string& name : names) {
    const std::filesystem::path file = std::filesystem::path(folder) / name;
    std::packaged_task<Outcome()> task([file] { return Parse(file); });
    std::future<Outcome> result = task.get_future();
    std::thread worker(std::move(task));
    if (result.wait_for(kPerFileLimit) != std::future_status::ready) {
      // The worker cannot be stopped; report and leave at once.
      std::printf("%s\thang\n", name.c_str());
      std::fflush(stdout);
      ADD_FAILURE() << name << " hangs the parser";
      std::_Exit(1);
    }
    worker.join();
    const Outcome outcome = result.get();
    EXPECT_TRUE(outcome.unexpected.empty()) << name << ": " << outcome.unexpected;
    const TGSD_File& gsd = outcome.gsd;
    const bool ok = outcome.error.empty() && outcome.unexpected.empty();
    std::string line = name + "\t" + (ok ? "ok" : "error") + "\t" + Hex4(gsd.Ident_Number) + "\t" +
                       std::to_string(gsd.GSD_Revision) + "\t" + std::to_string(gsd.Modules_List.size()) + "\t" +
                       std::to_string(gsd.Max_Module);
    if (!ok) {
      const std::string& message = outcome.error.empty() ? outcome.unexpected : outcome.error;
      EXPECT_FALSE(message.empty()) << name << " refused without a reason";
      line += "\t" + message;
    }
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
}

}  // namespace
