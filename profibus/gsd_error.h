// The one error a GSD file is refused with: the file, the line (from 1; 0 when
// the refusal is about the whole file) and what is wrong.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace profibus {

class GsdError : public std::runtime_error {
 public:
  GsdError(std::filesystem::path file, int line, std::string message);

  const std::filesystem::path& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::filesystem::path file_;
  int line_;
  std::string message_;
};

}  // namespace profibus
