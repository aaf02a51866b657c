/*
 * Tests StartProgram, which launches a program with an argument vector and waits up to a bound for
 * it to end. It reports whether the program started, its pid, whether it ended, and the system's
 * error text. The first test builds a real Ethernet updater launch and runs the argument-dump
 * program in its place, then reads the written vector back from the file named in ARGV_DUMP_FILE.
 */
#include "core/start_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "core/updater_launch.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The Ethernet updater's vector, as the updater program receives it, for a
// configuration whose name would break a hand-quoted command line.
TEST(StartProgram, TheUpdaterReceivesTheArgumentVectorUnchanged) {
  test_support::TempDir app;
  const std::filesystem::path dump = app.path() / "argv";
  ::setenv("ARGV_DUMP_FILE", dump.c_str(), 1);
  // The project path holds quotes, a non-ASCII letter, "$(x)" and a trailing backslash, so any
  // re-quoting or shell step would change the arguments that arrive.
  const std::filesystem::path project = app.path() / "PROJECTS" / "Plant \"A\" é $(x) \\";
  core::UpdateLaunch launch = core::EthernetUpdateLaunch(*core::EthernetUpdaterFor(1), "192.168.2.205", {}, app.path(),
                                                         app.path() / "MASTER", project);
  const core::StartResult result = core::StartProgram(TESSLAR_ARGV_DUMP, launch.args, 0, {5s, 10ms});
  ASSERT_TRUE(result.started) << result.error_text;
  EXPECT_GT(result.pid, 0);
  EXPECT_TRUE(result.ended);
  // The dump includes the program path as argv[0], so that path is put in front before the
  // comparison.
  launch.args.insert(launch.args.begin(), TESSLAR_ARGV_DUMP);
  EXPECT_EQ(test_support::ReadArgvDump(dump), launch.args);
  EXPECT_EQ(launch.args.back(), (project / "bin" / "bank.bin").string());
}

TEST(StartProgram, MissingUpdaterGivesTheSystemsText) {
  test_support::TempDir app;
  const core::StartResult result = core::StartProgram(app.path() / "TCP_48110_Update", {"x"});
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.pid, -1);
  // A missing program is reported as not started, with pid -1 and the system's text for a missing
  // file.
  EXPECT_EQ(result.error_text, "No such file or directory");
}

TEST(StartProgram, StopsWaitingAtItsBound) {
  const auto start = std::chrono::steady_clock::now();
  // The sleep of 5 s outlasts the 200 ms bound, so the result has ended false and the call returns
  // well under 1 s. The child is then killed so it does not outlive the test.
  const core::StartResult result = core::StartProgram("/bin/sleep", {"5"}, 0, {200ms, 10ms});
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.ended);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  ::kill(result.pid, SIGKILL);
}

}  // namespace
