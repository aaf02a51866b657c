#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/file_fault.h"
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
      test_support::ScopedFileFault fault("replace", dir.path() / failing);
      try {
        platform::WriteFilesAtomic(files);
        ADD_FAILURE() << "no error";
      } catch (const platform::FileError& error) {
        EXPECT_EQ(error.path(), dir.path() / failing);
        EXPECT_EQ(error.step(), "replace");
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
