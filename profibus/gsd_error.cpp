/*
 * Builds the what() text of a GsdError from the file, the line and the message, while keeping the
 * three parts separately for callers.
 */
#include "profibus/gsd_error.h"

#include <utility>

namespace profibus {
namespace {

// "file", line n: message
std::string Describe(const std::filesystem::path& file, int line, const std::string& message) {
  std::string text = "\"" + file.string() + "\"";
  if (line > 0) text += ", line " + std::to_string(line);
  return text + ": " + message;
}

}  // namespace

// The base is initialised first, so Describe reads file before it is moved into file_.
GsdError::GsdError(std::filesystem::path file, int line, std::string message)
    : std::runtime_error(Describe(file, line, message)),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

}  // namespace profibus
