#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/file_fault.h"
#include "support/memory_temp.h"
#include "support/temp_dir.h"

namespace {

using test_support::ReadAll;
using test_support::TempDir;

TEST(Files, AtomicWriteReplacesAndKeepsTheMode) {
  TempDir dir;
  const auto file = dir.path() / "a.xml";
  platform::WriteFileAtomic(file, "first");
  EXPECT_EQ(ReadAll(file), "first");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // not mkstemp's 0600

  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  platform::WriteFileAtomic(file, "second");
  EXPECT_EQ(ReadAll(file), "second");
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary file is left beside it.
  EXPECT_EQ(platform::ListFiles(dir.path()), std::vector<std::string>{"a.xml"});
}

// Whichever step fails, the old file keeps its bytes and mode, and no
// temporary file is left beside it.
TEST(Files, FailedWriteLeavesTheOldFile) {
  for (const char* step : {"create", "write", "flush", "close", "replace"}) {
    SCOPED_TRACE(step);
    TempDir dir;
    const auto file = dir.path() / "keep.xml";
    platform::WriteFileAtomic(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    test_support::ScopedFileFault fault(step, file, ENOSPC);
    try {
      platform::WriteFileAtomic(file, "new and longer");
      ADD_FAILURE() << "no error";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.step(), step);
      EXPECT_EQ(error.error_number(), ENOSPC);
      EXPECT_EQ(error.path(), file);
    }
    EXPECT_EQ(fault.hits(), 1);
    EXPECT_EQ(ReadAll(file), "old");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(platform::ListFiles(dir.path()), std::vector<std::string>{"keep.xml"});
  }
}

// A folder that keeps no Unix modes (FAT, FUSE mounts) refuses the mode
// change: the file is written with the mode the folder gives. Any other
// failure of the change fails the write.
TEST(Files, ModeChangeRefusedByTheFolderLetsTheWriteGoOn) {
  struct Case {
    int error_number;
    bool written;
  };
  for (const Case& c : {Case{EPERM, true}, Case{ENOSYS, true}, Case{EOPNOTSUPP, true},  // ENOTSUP too: the same number
                        Case{EIO, false}, Case{EINVAL, false}}) {
    SCOPED_TRACE(std::strerror(c.error_number));
    TempDir dir;
    const auto file = dir.Write("keep.xml", "old");
    test_support::ScopedFileFault fault("set the mode of", file, c.error_number);
    try {
      platform::WriteFileAtomic(file, "new");
      EXPECT_TRUE(c.written);
    } catch (const platform::FileError& error) {
      EXPECT_FALSE(c.written) << error.what();
      EXPECT_EQ(error.step(), "set the mode of");
    }
    EXPECT_EQ(fault.hits(), 1);
    EXPECT_EQ(ReadAll(file), c.written ? "new" : "old");
    EXPECT_EQ(platform::ListFiles(dir.path()), std::vector<std::string>{"keep.xml"});
  }
}

// A temporary file that cannot be removed after a failed write is named.
TEST(Files, FailedWriteNamesATemporaryFileLeftOver) {
  for (const char* step : {"write", "replace"}) {
    SCOPED_TRACE(step);
    TempDir dir;
    const auto file = dir.Write("keep.xml", "old");
    const test_support::ScopedFileFault fault({{step, file}, {"remove temporary", file}});
    try {
      platform::WriteFileAtomic(file, "new");
      ADD_FAILURE() << "no error";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.step(), step);
      ASSERT_EQ(error.left_over().size(), 1u);
      const std::filesystem::path& left = error.left_over()[0].path;
      EXPECT_EQ(error.left_over()[0].holds, platform::LeftOverFile::Holds::kTemporary);
      EXPECT_EQ(ReadAll(left), std::string_view(step) == "replace" ? "new" : "");
      EXPECT_EQ(error.what(), "Cannot " + std::string(step) + " \"" + file.string() +
                                  "\": Input/output error; left over: \"" + left.string() +
                                  "\" (a temporary file for \"" + file.string() + "\")");
      EXPECT_EQ(platform::ListFiles(dir.path()), (std::vector<std::string>{"keep.xml", left.filename().string()}));
    }
    EXPECT_EQ(ReadAll(file), "old");
  }
}

// The files of one write go out together: whichever rename fails, each
// target is back as it was (the very file, or absent if it was), and no
// temporary or kept-aside file is left.
TEST(Files, FailedRenameOfAFileSetPutsTheOldSetBack) {
  const std::array<std::string, 2> names = {"bank.bin", "bank2.bin"};
  for (int old_mask = 0; old_mask < 4; ++old_mask) {
    for (const std::string& failing : names) {
      SCOPED_TRACE(failing + " fails, old files mask " + std::to_string(old_mask));
      TempDir dir;
      std::vector<std::string> before;
      std::array<ino_t, 2> inodes{};
      for (std::size_t i = 0; i < names.size(); ++i) {
        if ((old_mask & (1 << i)) == 0) continue;
        const auto path = dir.Write(names[i], "old " + names[i]);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        inodes[i] = st.st_ino;
        before.push_back(names[i]);
      }
      const std::array<platform::FileBytes, 2> files = {
          platform::FileBytes{dir.path() / names[0], "new first"},
          platform::FileBytes{dir.path() / names[1], "new second"}};
      // The rename over an old file, or the one that fills a free name.
      const bool failing_there = std::find(before.begin(), before.end(), failing) != before.end();
      test_support::ScopedFileFault fault(failing_there ? "replace" : "fill", dir.path() / failing);
      try {
        platform::WriteFilesAtomic(files);
        ADD_FAILURE() << "no error";
      } catch (const platform::FileError& error) {
        EXPECT_EQ(error.path(), dir.path() / failing);
        EXPECT_EQ(error.step(), failing_there ? "replace" : "fill");
      }
      EXPECT_EQ(fault.hits(), 1);
      EXPECT_EQ(platform::ListFiles(dir.path()), before);
      for (std::size_t i = 0; i < names.size(); ++i) {
        if ((old_mask & (1 << i)) == 0) continue;
        EXPECT_EQ(ReadAll(dir.path() / names[i]), "old " + names[i]);
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / names[i]).c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, inodes[i]) << names[i];
      }
    }
  }
  // Without a fault both are replaced and nothing kept aside stays.
  TempDir dir;
  dir.Write(names[0], "old");
  dir.Write(names[1], "old");
  const std::array<platform::FileBytes, 2> files = {platform::FileBytes{dir.path() / names[0], "new first"},
                                                    platform::FileBytes{dir.path() / names[1], "new second"}};
  platform::WriteFilesAtomic(files);
  EXPECT_EQ(ReadAll(dir.path() / names[0]), "new first");
  EXPECT_EQ(ReadAll(dir.path() / names[1]), "new second");
  EXPECT_EQ(platform::ListFiles(dir.path()), (std::vector<std::string>{names[0], names[1]}));
}

// Every name in a folder, with the bytes of the files.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
    contents[entry.path().filename().string()] =
        entry.is_regular_file() ? platform::ReadFileBytes(entry.path()) : "(no file)";
  }
  return contents;
}

// The calls a folder refuses, with the error its file system gives (0: it
// takes the call): the rename that must not replace, a hard link, the mode
// change.
struct FolderKind {
  const char* name;
  int no_replace_rename;
  int link;
  int mode;
};
void PrintTo(const FolderKind& kind, std::ostream* os) { *os << kind.name; }

class PairWriteFaults : public testing::TestWithParam<FolderKind> {};

// Every fault point of a pair write fails in turn, and with each every later
// one in turn (the clean-up after a failure included), with EIO or with ENOENT
// (at "examine": a look that finds no file where one is); each target absent,
// there, or made by another program just before the write fills it. The
// folder then holds the old pair or the new pair and no other name, or the
// write failed naming every file it left, for what it holds (and it holds
// that), and the step that failed: an old
// file (one made meanwhile too) is at its target or at a named file, a target
// that was not there is there only when named, and the new pair stands when
// the error says so; where a target is not as it was after a failure (new,
// missing, an empty file), the error says what each holds and where its old
// file is kept. A fault in a clean-up alone does not undo a write.
TEST_P(PairWriteFaults, EachFaultPointLeavesOneWholePair) {
  const FolderKind& kind = GetParam();
  using Contents = std::map<std::string, std::string>;
  const std::array<std::string, 2> names = {"bank.bin", "bank2.bin"};
  const Contents new_pair = {{names[0], "new image"}, {names[1], "new map"}};
  using Holds = platform::PartWrittenFileError::Holds;
  using LeftOver = platform::LeftOverFile::Holds;
  using Targets = std::vector<platform::PartWrittenFileError::Target>;
  std::set<LeftOver> left_seen;  // what the files left over held
  const auto at = [](const Contents& contents, const std::string& name) {
    return contents.count(name) == 1 ? contents.at(name) : "(no file)";
  };
  const auto check = [&](const TempDir& dir, const Contents& old_pair, const platform::FileError* failure, bool written,
                         const Targets* part_written) {
    const Contents after = FolderContents(dir.path());
    if (failure == nullptr) {
      EXPECT_EQ(after, new_pair);
      return;
    }
    const std::string message = failure->what();
    std::set<std::string> named;
    for (const auto& [file, holds, target] : failure->left_over()) {
      const std::string name = file.filename().string();
      const std::string target_name = target.filename().string();
      SCOPED_TRACE(name + " left for " + target_name + ": " + message);
      EXPECT_EQ(target.parent_path(), dir.path());
      ASSERT_EQ(new_pair.count(target_name), 1u);
      const std::string& new_bytes = new_pair.at(target_name);
      // Named for what it holds, and it holds that.
      const std::string quoted_target = "\"" + target.string() + "\"";
      const std::string what = holds == LeftOver::kTemporary    ? "a temporary file for " + quoted_target
                               : holds == LeftOver::kOldFile    ? "the old file of " + quoted_target
                               : holds == LeftOver::kSecondName ? "a second name of " + quoted_target
                               : holds == LeftOver::kNewFile    ? "a new file where none was"
                               : file == target                 ? "an empty file where none was"
                                                                : "an empty file";
      EXPECT_NE(message.find("\"" + file.string() + "\" (" + what + ")"), std::string::npos);
      ASSERT_EQ(after.count(name), 1u) << "it is not there";
      const std::string& bytes = after.at(name);
      switch (holds) {
        case LeftOver::kTemporary:
          EXPECT_EQ(new_bytes.substr(0, bytes.size()), bytes);
          EXPECT_NE(file, target);
          break;
        case LeftOver::kOldFile:
          EXPECT_EQ(bytes, at(old_pair, target_name));
          EXPECT_NE(file, target);
          break;
        case LeftOver::kSecondName: {
          struct stat left {}, at_target {};
          ASSERT_EQ(::stat(file.c_str(), &left), 0);
          ASSERT_EQ(::stat(target.c_str(), &at_target), 0);
          EXPECT_EQ(left.st_ino, at_target.st_ino);
          EXPECT_NE(file, target);
          break;
        }
        case LeftOver::kEmpty:
          EXPECT_EQ(bytes, "");
          EXPECT_TRUE(file != target || old_pair.count(target_name) == 0);
          break;
        case LeftOver::kNewFile:
          EXPECT_EQ(bytes, new_bytes);
          EXPECT_EQ(file, target);
          EXPECT_EQ(old_pair.count(target_name), 0u);
          break;
      }
      left_seen.insert(holds);
      named.insert(name);
    }
    // A failure that leaves any target not as it was says what each holds.
    bool changed = false;
    for (const std::string& name : names) changed = changed || at(after, name) != at(old_pair, name);
    if (!written) {
      EXPECT_EQ(part_written != nullptr, changed) << message;
    }
    if (part_written != nullptr) {
      ASSERT_EQ(part_written->size(), names.size()) << message;
      for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [path, holds, kept] = (*part_written)[i];
        SCOPED_TRACE(names[i] + ": " + message);
        EXPECT_EQ(path, dir.path() / names[i]);
        const std::string now = at(after, names[i]);
        const std::string old = at(old_pair, names[i]);
        const bool moved = holds == Holds::kMissing || (holds == Holds::kNew && old_pair.count(names[i]) == 1);
        if (moved) {
          EXPECT_EQ(kept.parent_path(), dir.path());
          EXPECT_EQ(at(after, kept.filename().string()), old);
          EXPECT_EQ(named.count(kept.filename().string()), 1u);
        } else {
          EXPECT_TRUE(kept.empty());
        }
        switch (holds) {
          case Holds::kAsBefore:
            EXPECT_EQ(now, old);
            break;
          case Holds::kNew:
            EXPECT_EQ(now, new_pair.at(names[i]));
            break;
          case Holds::kMissing:
            EXPECT_EQ(now, "(no file)");
            EXPECT_NE(old, "(no file)");
            break;
          case Holds::kEmpty:
            EXPECT_EQ(now, "");
            EXPECT_EQ(old, "(no file)");
            break;
        }
      }
    }
    EXPECT_TRUE(failure->path().parent_path() == dir.path()) << message;
    if (named.empty()) {
      EXPECT_FALSE(written);
      EXPECT_EQ(after, old_pair) << message;
      return;
    }
    for (const auto& [name, bytes] : after) {
      const bool target = new_pair.count(name) == 1;
      EXPECT_TRUE(target || named.count(name) == 1) << name << " is not named: " << message;
      if (target && !written && old_pair.count(name) == 0) {
        EXPECT_TRUE(named.count(name) == 1) << name << " was not there before: " << message;
      }
    }
    if (written) {
      for (const auto& [name, bytes] : new_pair) EXPECT_EQ(at(after, name), bytes);
      return;
    }
    for (const auto& [name, bytes] : old_pair) {
      bool kept = at(after, name) == bytes;
      for (const std::string& other : named) kept = kept || after.at(other) == bytes;
      EXPECT_TRUE(kept) << "the old " << name << " is lost: " << message;
    }
  };

  enum Start { kAbsent, kThere, kMadeMeanwhile };
  const std::array<const char*, 3> start_names = {"absent", "there", "made meanwhile"};
  const std::filesystem::path memory = test_support::MemoryTempParent();  // thousands of writes, each flushed
  std::set<std::string> struck_steps;
  std::set<Holds> seen;  // what targets were left holding
  std::vector<test_support::ScopedFileFault::Refusal> refused;
  const std::pair<const char*, int> calls[] = {
      {"fill", kind.no_replace_rename}, {"link", kind.link}, {"link new", kind.link}, {"set the mode of", kind.mode}};
  for (const auto& [step, error] : calls) {
    if (error != 0) refused.push_back({step, error});
  }
  for (const int error_number : {EIO, ENOENT}) {
    for (int start = 0; start < 9; ++start) {
      const std::array<Start, 2> starts = {Start(start % 3), Start(start / 3)};
      // first: the fault point that fails the write; then: how many points after it a second one fails, 0 for none.
      for (int first = 1;; ++first) {
        bool first_reached = false;
        for (int then = 0;; ++then) {
          SCOPED_TRACE(testing::Message() << std::strerror(error_number) << ", " << names[0] << " "
                                          << start_names[starts[0]] << ", " << names[1] << " " << start_names[starts[1]]
                                          << ", fault points " << first << " and " << then << " after it");
          TempDir dir(memory);
          Contents old_pair;
          for (std::size_t i = 0; i < names.size(); ++i) {
            if (starts[i] != kThere) continue;
            old_pair[names[i]] = "old " + names[i];
            dir.Write(names[i], old_pair[names[i]]);
          }
          std::vector<platform::FileBytes> files;
          for (const auto& [name, bytes] : new_pair) files.push_back({dir.path() / name, bytes});
          std::vector<int> ordinals = {first};
          if (then > 0) ordinals.push_back(first + then);
          std::optional<platform::FileError> failure;
          std::optional<Targets> part_written;
          bool written = false;
          auto fault = test_support::ScopedFileFault::AtPoints(ordinals, refused, error_number);
          for (std::size_t i = 0; i < names.size(); ++i) {
            if (starts[i] != kMadeMeanwhile) continue;
            fault.OnFirst("fill", dir.path() / names[i], [&, i] {
              old_pair[names[i]] = "made meanwhile " + names[i];
              dir.Write(names[i], old_pair[names[i]]);
            });
          }
          try {
            platform::WriteFilesAtomic(files);
          } catch (const platform::LeftOverFileError& error) {
            failure = error;
            written = true;
          } catch (const platform::PartWrittenFileError& error) {
            failure = error;
            part_written = error.targets();
          } catch (const platform::FileError& error) {
            failure = error;
          }
          std::string struck;
          std::set<std::string> failed;  // as the error names them
          bool only_clean_up = true;
          for (const auto& [step, target] : fault.struck()) {
            struck += " " + step + " " + target.filename().string() + ";";
            struck_steps.insert(step);
            failed.insert(step == "link new" ? "link" : step);
            only_clean_up = only_clean_up && step.rfind("remove ", 0) == 0;
          }
          SCOPED_TRACE("struck:" + struck);
          if (fault.hits() < static_cast<int>(ordinals.size())) {
            // The write reached no such point: every point before it ran as it should.
            if (then == 0) {
              EXPECT_FALSE(failure.has_value()) << failure->what();
              check(dir, old_pair, nullptr, false, nullptr);
            }
            break;
          }
          first_reached = true;
          check(dir, old_pair, failure ? &*failure : nullptr, written, part_written ? &*part_written : nullptr);
          if (failure && !written) {
            EXPECT_EQ(failed.count(failure->step()), 1u) << failure->what();
            EXPECT_FALSE(only_clean_up) << "undone for a clean-up: " << failure->what();
          }
          for (const auto& target : part_written.value_or(Targets{})) seen.insert(target.holds);
          if (HasFailure()) return;  // one run's trace is enough
        }
        if (!first_reached) break;
      }
    }
  }
  // Each path of the write was taken, and each call of it failed.
  std::set<std::string> steps = {"examine",     "create",          "write",           "flush",   "close",
                                 "reserve",     "remove reserved", "move aside",      "replace", "put back",
                                 "remove kept", "remove new",      "remove temporary"};
  if (kind.mode == 0) steps.insert("set the mode of");
  if (kind.link == 0) steps.insert("link");
  if (kind.no_replace_rename == 0) steps.insert("fill");
  if (kind.no_replace_rename != 0) steps.insert(kind.link == 0 ? "link new" : "claim");
  for (const std::string& step : steps) EXPECT_EQ(struck_steps.count(step), 1u) << step << " never failed";
  // A target left new; missing where its old file was moved aside (no links);
  // an empty file where the name was claimed.
  std::set<Holds> holds = {Holds::kAsBefore, Holds::kNew};
  if (kind.link != 0) holds.insert(Holds::kMissing);
  if (kind.link != 0 && kind.no_replace_rename != 0) holds.insert(Holds::kEmpty);
  EXPECT_EQ(seen, holds);
  // Files left over of every kind; a second name only where links are taken.
  std::set<LeftOver> left_over = {LeftOver::kTemporary, LeftOver::kOldFile, LeftOver::kEmpty, LeftOver::kNewFile};
  if (kind.link == 0) left_over.insert(LeftOver::kSecondName);
  EXPECT_EQ(left_seen, left_over);
}

// Each call taken or refused, each refusal with an error a real file system
// gives it.
INSTANTIATE_TEST_SUITE_P(Files, PairWriteFaults,
                         testing::Values(FolderKind{"EveryCall", 0, 0, 0},
                                         FolderKind{"FuseFat", EINVAL, EPERM, ENOSYS},
                                         FolderKind{"KernelVfat", 0, EPERM, EPERM},
                                         FolderKind{"OlderKernel", ENOSYS, 0, 0},
                                         FolderKind{"NoLinks", 0, EOPNOTSUPP, 0},
                                         FolderKind{"FuseWithoutModes", EINVAL, 0, EOPNOTSUPP},
                                         FolderKind{"OlderKernelWithoutLinks", ENOSYS, EOPNOTSUPP, 0},
                                         FolderKind{"ModesRefused", 0, 0, EPERM}),
                         [](const testing::TestParamInfo<FolderKind>& info) { return info.param.name; });

TEST(Files, FailedRenameRemovesTheTemporaryFile) {
  TempDir dir;
  // The target is a folder: rename fails after the data was written.
  std::filesystem::create_directories(dir.path() / "target" / "inner");
  try {
    platform::WriteFileAtomic(dir.path() / "target", "data");
    FAIL() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.step(), "replace");
    EXPECT_EQ(error.path(), dir.path() / "target");
  }
  EXPECT_TRUE(platform::ListFiles(dir.path()).empty());
}

TEST(Files, ReadIsBounded) {
  TempDir dir;
  const auto file = dir.Write("big.bin", std::string(100, 'x'));
  EXPECT_EQ(platform::ReadFileBytes(file, 100).size(), 100u);
  EXPECT_THROW(platform::ReadFileBytes(file, 99), platform::FileError);
  EXPECT_THROW(platform::ReadFileBytes(dir.path() / "none"), platform::FileError);
}

// Without a size to go by (a pipe, a kernel file) the read goes on to the
// end, past its first buffer, and only what it reads counts against the bound.
TEST(Files, ReadTakesAllOfAFileOfUnknownSize) {
  TempDir dir;
  const auto pipe = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>('a' + i % 26);
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);  // waits for the reader
    for (std::size_t done = 0; fd >= 0 && done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 7000));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  const std::string read = platform::ReadFileBytes(pipe);
  writer.join();
  EXPECT_EQ(read, bytes);
  EXPECT_NE(platform::ReadFileBytes("/proc/self/status").find("\nPid:"), std::string::npos);
  // A sysfs file gives its size as 4096, more than the bound, and holds a few bytes.
  const std::filesystem::path online = "/sys/devices/system/cpu/online";
  if (std::filesystem::exists(online)) EXPECT_FALSE(platform::ReadFileBytes(online, 64).empty());
}

// Only a regular file is read; anything else at the path is nothing, at once.
TEST(Files, RegularFileReadSkipsWhatIsNotARegularFile) {
  TempDir dir;
  const auto file = dir.Write("a.gsd", "0123456789");
  std::filesystem::create_symlink(file, dir.path() / "link.gsd");
  EXPECT_EQ(platform::ReadRegularFileBytes(file), "0123456789");
  EXPECT_EQ(platform::ReadRegularFileBytes(dir.path() / "link.gsd"), "0123456789");
  EXPECT_EQ(platform::ReadRegularFileBytes(file, 10), "0123456789");
  try {
    platform::ReadRegularFileBytes(file, 9);
    FAIL() << "read past the bound";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.error_number(), EFBIG);
    EXPECT_EQ(error.step(), "read");
  }
  const auto pipe = dir.path() / "pipe.gsd";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // no writer: opening must not wait for one
  for (const std::filesystem::path& path :
       {dir.path() / "none.gsd", dir.path(), pipe, std::filesystem::path("/dev/null"), std::filesystem::path()}) {
    EXPECT_EQ(platform::ReadRegularFileBytes(path), std::nullopt) << path;
  }
}

TEST(Files, CopyReplacesTheTarget) {
  TempDir dir;
  const auto source = dir.Write("src.gsd", "GSD");
  const auto target = dir.Write("dst.gsd", "older and longer");
  platform::CopyFileSafe(source, target);
  EXPECT_EQ(ReadAll(target), "GSD");
  EXPECT_THROW(platform::CopyFileSafe(dir.path() / "none", target), platform::FileError);
  EXPECT_EQ(ReadAll(target), "GSD");
}

TEST(Files, PlainFileNames) {
  for (const char* good : {"Demo", "Plant 3", "a.b", "N\xC2\xB0 1", "..x", "x."}) {
    EXPECT_TRUE(platform::IsPlainFileName(good)) << good;
  }
  for (const char* bad : {"", ".", "..", " Demo", "Demo ", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b",
                          "a>b", "a|b", "a\tb", "a\x7f"}) {
    EXPECT_FALSE(platform::IsPlainFileName(bad)) << bad;
  }
}

TEST(Files, ListingsAreSortedAndTyped) {
  TempDir dir;
  for (const char* name : {"beta", "Alpha", "gamma"}) std::filesystem::create_directory(dir.path() / name);
  dir.Write("file.txt", "x");
  dir.Write("Another.TXT", "x");
  std::filesystem::create_symlink(dir.path() / "file.txt", dir.path() / "link.txt");
  EXPECT_EQ(platform::ListSubfolders(dir.path()), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(platform::ListFiles(dir.path()), (std::vector<std::string>{"Another.TXT", "file.txt", "link.txt"}));
  EXPECT_TRUE(platform::ListFiles(dir.path() / "missing").empty());
}

// Only a path where nothing is counts as missing; every other trouble is left
// for the reader to report.
TEST(Files, MissingOnlyWhereNothingIs) {
  TempDir dir;
  const std::filesystem::path file = dir.Write("file.xml", "<a/>");
  std::filesystem::create_directory(dir.path() / "folder");
  std::filesystem::create_symlink(dir.path() / "gone.xml", dir.path() / "dangling.xml");
  struct Case {
    std::filesystem::path path;
    bool missing;
  };
  std::vector<Case> cases = {
      {dir.path() / "nothing.xml", true},
      {dir.path() / "no_folder" / "file.xml", true},
      {dir.path() / "dangling.xml", true},
      {file, false},
      {dir.path() / "folder", false},
      {file / "child.xml", false},  // ENOTDIR: a file where a folder should be
  };
  // Root passes every permission check, so this row only counts for others.
  const std::filesystem::path closed = dir.path() / "closed";
  std::filesystem::create_directory(closed);
  dir.Write("closed/file.xml", "<a/>");
  if (::geteuid() != 0) cases.push_back({closed / "file.xml", false});
  ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
  for (const Case& c : cases) EXPECT_EQ(platform::IsMissing(c.path), c.missing) << c.path;
  ::chmod(closed.c_str(), 0755);
}

TEST(Files, FindIgnoresCaseAfterTheExactName) {
  TempDir dir;
  dir.Write("Deutsch.LNG", "x");
  dir.Write("en.lng", "exact");
  dir.Write("EN.lng", "upper");
  EXPECT_EQ(platform::FindFileNoCase(dir.path(), "deutsch.lng"), dir.path() / "Deutsch.LNG");
  EXPECT_EQ(platform::FindFileNoCase(dir.path(), "EN.lng"), dir.path() / "EN.lng");
  EXPECT_EQ(platform::FindFileNoCase(dir.path(), "en.lng"), dir.path() / "en.lng");
  EXPECT_EQ(platform::FindFileNoCase(dir.path(), "../en.lng"), std::nullopt);
  EXPECT_EQ(platform::FindFileNoCase(dir.path(), "missing.lng"), std::nullopt);
}

}  // namespace
