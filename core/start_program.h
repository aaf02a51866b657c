// The process starter of the update dialogs: starts an updater program with
// its arguments and waits a bounded time for it to end. It learns nothing from
// the updater but whether it has ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace core {

struct StartWait {
  std::chrono::milliseconds limit{150000};
  std::chrono::milliseconds step{10};
};

struct StartResult {
  bool started = false;
  pid_t pid = -1;      // the updater, when it started; reaped by us, not by the caller
  bool ended = false;  // it ended within the wait
  int error_number = 0;
  std::string error_text;  // the system's text, when it did not start
};

// Blocks the calling thread. tipo 0 shows the program normally, any other
// value hidden; a Linux program has no start-up show state, so it is ignored.
StartResult StartProgram(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter, int tipo = 0,
                         StartWait wait = {});

}  // namespace core
