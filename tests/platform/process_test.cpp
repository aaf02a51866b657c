/*
 * Tests SpawnProgram, WaitForExit and ErrorText. SpawnProgram runs the given path directly with
 * the arguments unchanged. It does no shell parsing and no PATH search. A start failure is
 * returned at once as pid -1 with its errno. WaitForExit polls at the given interval and returns
 * true once the child has ended and been reaped. At the limit it returns false, and the child,
 * which runs in its own session, is still reaped after it ends. ProcState checks both points
 * through /proc.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Field 3 (state) and 6 (session) of /proc/<pid>/stat; empty once reaped.
std::string ProcState(pid_t pid, pid_t* session = nullptr) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // An unreadable stat file means the pid no longer exists; a zombie would still have one.
  if (!std::getline(stat, line)) return {};
  // The command name in parentheses may hold spaces or ')', so parsing starts after the last ')'
  // and skips ") ".
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string state;
  pid_t parent = 0, group = 0, sid = 0;
  fields >> state >> parent >> group >> sid;
  if (session != nullptr) *session = sid;
  return state;
}

TEST(SpawnProgram, EachArgumentArrivesAsItIsWithoutAShell) {
  test_support::TempDir dir;
  const std::filesystem::path dump = dir.path() / "argv";
  ::setenv("ARGV_DUMP_FILE", dump.c_str(), 1);
  // Spaces, quotes, backslashes, command substitution, a glob, an empty string, non-ASCII text and
  // shell operators must all arrive as written. A shell would have created x.
  const std::vector<std::string> args = {"a b", "\"quoted\"", "C:\\x\\", "$(touch " + (dir.path() / "x").string() + ")",
                                         "*",   "",           "é;|&",    "/bin/"};
  const platform::SpawnResult spawned = platform::SpawnProgram(TESSLAR_ARGV_DUMP, args);
  ASSERT_GT(spawned.pid, 0) << platform::ErrorText(spawned.error_number);
  ASSERT_TRUE(platform::WaitForExit(spawned.pid, 10s, 10ms));
  std::vector<std::string> expected = {TESSLAR_ARGV_DUMP};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(test_support::ReadArgvDump(dump), expected);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

TEST(SpawnProgram, ReportsWhyAProgramDoesNotStart) {
  test_support::TempDir dir;
  const std::filesystem::path plain = dir.Write("plain", "#!/bin/sh\nexit 0\n");
  const std::filesystem::path garbage = dir.Write("garbage", "echo this is no program\n");
  ::chmod(garbage.c_str(), 0755);
  struct Case {
    std::filesystem::path program;
    int error;
    const char* text;
  };
  const Case cases[] = {
      {dir.path() / "missing", ENOENT, "No such file or directory"},
      {plain, EACCES, "Permission denied"},            // not executable
      {garbage, ENOEXEC, "Exec format error"},         // no shell tries it as a script
      {"sleep", ENOENT, "No such file or directory"},  // no PATH search
  };
  for (const Case& c : cases) {
    const Clock::time_point start = Clock::now();
    const platform::SpawnResult spawned = platform::SpawnProgram(c.program, {});
    // The failure must be reported at once, not after waiting on the child.
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(spawned.pid, -1) << c.program;
    EXPECT_EQ(spawned.error_number, c.error) << c.program;
    EXPECT_EQ(platform::ErrorText(spawned.error_number), c.text) << c.program;
  }
}

TEST(WaitForExit, ReturnsSoonAfterTheChildEnds) {
  const platform::SpawnResult spawned = platform::SpawnProgram("/bin/sleep", {"0.2"});
  ASSERT_GT(spawned.pid, 0);
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(platform::WaitForExit(spawned.pid, 10s, 10ms));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 150ms);
  EXPECT_LT(took, 600ms);
  EXPECT_EQ(ProcState(spawned.pid), "");  // reaped
}

TEST(WaitForExit, GivesUpAtTheLimitAndReapsTheChildLater) {
  const platform::SpawnResult spawned = platform::SpawnProgram("/bin/sleep", {"30"});
  ASSERT_GT(spawned.pid, 0);
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(platform::WaitForExit(spawned.pid, 300ms, 10ms));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 800ms);

  pid_t session = 0;
  EXPECT_NE(ProcState(spawned.pid, &session), "");  // still running
  EXPECT_EQ(session, spawned.pid);                  // in a session of its own
  ASSERT_EQ(::kill(spawned.pid, SIGTERM), 0);
  std::string state = "?";
  // The test allows up to 200 × 10 ms = 2 s for the entry to vanish. It never waits on the pid
  // itself, and an unreaped child would linger as a zombie, so an empty state shows the child was
  // reaped elsewhere.
  for (int i = 0; i < 200 && !state.empty(); ++i) {
    std::this_thread::sleep_for(10ms);
    state = ProcState(spawned.pid);
  }
  EXPECT_EQ(state, "") << "left as state " << state;
}

}  // namespace
