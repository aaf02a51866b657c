// The XML document every project file goes through. Rules of the house:
// anything before the first element is skipped and that element is the root;
// a single value is the first child element of its name; a list is the child
// elements by position, whatever their names; element text is taken raw.
// Documents are written whole, UTF-8, without declaration or indentation,
// attributes in the order they were set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/files.h"

namespace platform {

class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(pugi::xml_node node) : node_(node) {}

  explicit operator bool() const { return static_cast<bool>(node_); }
  std::string Name() const { return node_.name(); }

  // First child element of that name; a null node when there is none.
  XmlNode Child(std::string_view name) const;
  // Follows Child() along the names; null as soon as one is missing.
  XmlNode Path(std::initializer_list<std::string_view> names) const;
  // Child elements in document order.
  std::vector<XmlNode> Children() const;
  // The first child element, and the next element after this one: a walk over
  // Children() without the list. Null when there is none.
  XmlNode FirstChildElement() const;
  XmlNode NextElement() const;
  // Text of the element as stored (not trimmed); empty for a null node.
  std::string Text() const;
  // Text of the first child element of that name, or nothing when it is missing.
  std::optional<std::string> ChildText(std::string_view name) const;
  std::optional<std::string> Attribute(std::string_view name) const;
  // Attribute() of each of these distinct names (at most kMaxAttributeNames),
  // in one pass, into values (at least as many as names): bit k of the result
  // tells that names[k] is there, a missing one reads empty. The views live as
  // long as the document.
  std::uint64_t Attributes(std::span<const std::string_view> names, std::span<std::string_view> values) const;
  static constexpr std::size_t kMaxAttributeNames = 64;

  XmlNode AppendChild(std::string_view name);
  // Appends a copy of node (of any document) with all it holds, as it stands.
  XmlNode AppendCopy(const XmlNode& node);
  // Appends a child element holding the text.
  XmlNode AppendTextChild(std::string_view name, std::string_view text);
  void SetText(std::string_view text);
  // Appended after the attributes already set.
  void SetAttribute(std::string_view name, std::string_view value);

  pugi::xml_node raw() const { return node_; }

 private:
  pugi::xml_node node_;
};

class XmlDocument {
 public:
  XmlDocument() = default;

  // Throws XmlError naming the file, the byte and the parser's message; a file
  // that cannot be read throws FileError.
  static XmlDocument LoadFile(const std::filesystem::path& path);
  // `source` names the input in error messages.
  static XmlDocument Parse(std::string_view bytes, std::string_view source = "XML");

  // The first element of the document; null when it has none.
  XmlNode Root() const;

  // Clears the document and adds its root element.
  XmlNode CreateRoot(std::string_view name);
  // A comment at document level, after what is there.
  void AppendComment(std::string_view text);

  std::string ToString() const;
  // Atomic write; throws FileError.
  void SaveFile(const std::filesystem::path& path) const;

 private:
  std::shared_ptr<pugi::xml_document> doc_ = std::make_shared<pugi::xml_document>();
};

// XmlDocument::LoadFile for a reader that stops with an error of its own:
// XmlError and FileError come out as Error with the same message.
template <class Error>
XmlDocument LoadFileAs(const std::filesystem::path& path) {
  try {
    return XmlDocument::LoadFile(path);
  } catch (const XmlError& error) {
    throw Error(error.what());
  } catch (const FileError& error) {
    throw Error(error.what());
  }
}

}  // namespace platform
