/*
 * Starts programs with posix_spawn and waits for them to end. SpawnProgram builds the argument
 * list from the program path and the arguments and spawns the child in a new session with an empty
 * signal mask and every signal at its default, returning the process id or an error number.
 * WaitForExit polls with WNOHANG every step until the child is reaped or the limit passes, then
 * hands the rest of the wait to a detached thread.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// ended: reaped now, or no longer ours to wait for.
bool Reaped(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done == 0) return false;
    // Any error but EINTR, such as ECHILD for a process that is not our child or is already
    // reaped, counts as ended.
    if (errno != EINTR) return true;
  }
}

class SpawnAttributes {
 public:
  SpawnAttributes() {
    ok_ = ::posix_spawnattr_init(&attr_) == 0;
    if (!ok_) return;
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    // The full default set undoes any signal handling the parent set up; SETSID puts the child in
    // its own session and process group, away from signals sent to ours.
    ok_ = ::posix_spawnattr_setsigmask(&attr_, &none) == 0 && ::posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
          ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  bool ok() const { return ok_; }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_{};
  bool ok_ = false;
};

}  // namespace

SpawnResult SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
  const std::string path = program.string();
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  // argv[0] is the program path; the strings stay alive through the call and posix_spawn does not
  // change them.
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const SpawnAttributes attributes;
  // Failed attribute setup is reported as ENOMEM with pid -1.
  if (!attributes.ok()) return {-1, ENOMEM};
  SpawnResult result;
  // No PATH search and no file actions: the child inherits every descriptor not marked
  // close-on-exec, and this environment.
  const int error = ::posix_spawn(&result.pid, path.c_str(), nullptr, attributes.get(), argv.data(), environ);
  if (error != 0) return {-1, error};
  return result;
}

bool WaitForExit(pid_t pid, std::chrono::milliseconds limit, std::chrono::milliseconds step) {
  const Clock::time_point start = Clock::now();
  while (!Reaped(pid)) {
    if (Clock::now() - start >= limit) {
      // The updater goes on by itself; this waiter only keeps it from staying a zombie.
      std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return false;
    }
    std::this_thread::sleep_for(step);
  }
  return true;
}

std::string ErrorText(int error_number) { return std::strerror(error_number); }

}  // namespace platform
