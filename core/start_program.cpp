/*
 * Starts an updater program, then blocks until it ends or the wait limit passes. It reports the
 * system's error text when the start fails.
 */
#include "core/start_program.h"

#include "platform/process.h"

namespace core {

StartResult StartProgram(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter, int tipo,
                         StartWait wait) {
  (void)tipo;
  StartResult result;
  const platform::SpawnResult spawned = platform::SpawnProgram(NomeSW, Parameter);
  if (spawned.pid < 0) {
    result.error_number = spawned.error_number;
    result.error_text = platform::ErrorText(spawned.error_number);
    return result;
  }
  result.started = true;
  result.pid = spawned.pid;
  // With the default wait the limit is 150 s in 10 ms steps; ended stays false when the limit
  // passes first.
  result.ended = platform::WaitForExit(spawned.pid, wait.limit, wait.step);
  return result;
}

}  // namespace core
