// Starting an outside program with an argument vector and waiting a bounded
// time for it to end. No shell, no PATH search.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct SpawnResult {
  pid_t pid = -1;        // the child, when it started
  int error_number = 0;  // why it did not (ENOENT, EACCES, ENOEXEC ...)
};

// argv[0] is the program's path, then args one element each, the caller's
// environment. The child runs in a session of its own, so closing the
// terminal does not hang it up, with no signal blocked or ignored.
SpawnResult SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

// Polls the child every `step` until it ends (true) or `limit` has passed
// (false). A child still running then is reaped in the background once it
// ends; its pid stays the caller's to signal, never to wait for.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit, std::chrono::milliseconds step);

// The system's text for an error number.
std::string ErrorText(int error_number);

}  // namespace platform
