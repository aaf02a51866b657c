// Fixture projects of the image composer copied into a temporary folder, the
// XML edits the tests make on them, and a byte comparison that names the
// first differing offset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "image/device_image.h"
#include "platform/xml.h"
#include "support/temp_dir.h"

namespace store_test {

namespace fs = std::filesystem;

inline fs::path FixtureProject(std::string_view name) { return fs::path(TESSLAR_FIXTURES) / "store" / name; }

// The project without its expected images, with an empty "bin" folder.
inline fs::path CopyProject(std::string_view name, const test_support::TempDir& dir) {
  const fs::path target = dir.path() / "project";
  fs::copy(FixtureProject(name), target, fs::copy_options::recursive);
  fs::remove_all(target / "expected");
  fs::create_directories(target / "bin");
  return target;
}

inline std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = test_support::ReadAll(file);
  return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::string Hex(uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

// Equal bytes, or the first offset where they differ.
inline testing::AssertionResult SameBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& expected) {
  const std::size_t common = std::min(got.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (got[i] != expected[i]) {
      return testing::AssertionFailure() << "first difference at offset " << i << ": " << Hex(got[i]) << " instead of "
                                         << Hex(expected[i]);
    }
  }
  if (got.size() != expected.size()) {
    return testing::AssertionFailure() << "first difference at offset " << common << ": " << got.size()
                                       << " bytes instead of " << expected.size();
  }
  return testing::AssertionSuccess();
}

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (const int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t count) {
  if (offset + count > bytes.size()) return {};
  return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                              bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Loads an XML file, lets the edit change it and writes it back.
inline void EditXml(const fs::path& file, const std::function<void(platform::XmlNode root)>& edit) {
  platform::XmlDocument document = platform::XmlDocument::LoadFile(file);
  edit(document.Root());
  document.SaveFile(file);
}

inline void RemoveChild(platform::XmlNode parent, const char* name) { parent.raw().remove_child(name); }

inline void SetChildText(platform::XmlNode parent, const char* name, std::string_view text) {
  platform::XmlNode child = parent.Child(name);
  if (!child) child = parent.AppendChild(name);
  child.SetText(text);
}

// The list element's children replaced by one child per text.
inline void SetList(platform::XmlNode parent, const char* name, const char* item,
                    const std::vector<std::string>& texts) {
  RemoveChild(parent, name);
  platform::XmlNode list = parent.AppendChild(name);
  for (const std::string& text : texts) list.AppendTextChild(item, text);
}

inline platform::XmlNode NthDevice(platform::XmlNode root, std::size_t index) { return root.Children().at(index); }

inline core::ConfigStore StoreFor(const fs::path& project, int variant) {
  core::StoreContext context;
  context.variant = variant;
  context.project_dir = project;
  return core::ConfigStore(context);
}

}  // namespace store_test
