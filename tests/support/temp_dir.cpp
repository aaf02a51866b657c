/*
 * Creates a uniquely named folder with mkdtemp and removes it recursively on destruction. Helpers
 * write a file below the folder and read a file back whole or as NUL-separated parts.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
  // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the path of the created
  // folder.
  std::string pattern = (parent / "tesslar-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Adds owner permissions first, so that remove_all can enter folders a test left unreadable;
  // errors go to ec and are ignored.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view bytes) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> ReadArgvDump(const std::filesystem::path& file) {
  const std::string bytes = ReadAll(file);
  std::vector<std::string> parts;
  std::size_t begin = 0;
  // Each NUL ends one part; bytes after the last NUL are dropped, so "a\0b\0c" gives "a" and "b".
  for (std::size_t end; (end = bytes.find('\0', begin)) != std::string::npos; begin = end + 1) {
    parts.push_back(bytes.substr(begin, end - begin));
  }
  return parts;
}

}  // namespace test_support
