#include "platform/xml.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <sstream>

#include "platform/file_place.h"
#include "platform/files.h"

namespace platform {
namespace {

// Comments and declarations are read but never counted as elements; the
// element text is kept as stored, blanks included.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                   pugi::parse_pi | pugi::parse_doctype;

// The node itself when it is an element, else the next element after it.
XmlNode ElementFrom(pugi::xml_node node) {
  while (node && node.type() != pugi::node_element) node = node.next_sibling();
  return XmlNode(node);
}

}  // namespace

XmlNode XmlNode::Child(std::string_view name) const {
  if (name.find('\0') != std::string_view::npos) return XmlNode();  // no node's name holds one
  // pugixml walks the nodes of a name itself, much faster than asking each
  // node for its name; a processing instruction of the name is passed over.
  const std::string key(name);
  for (pugi::xml_node child = node_.child(key.c_str()); child; child = child.next_sibling(key.c_str())) {
    if (child.type() == pugi::node_element) return XmlNode(child);
  }
  return XmlNode();
}

XmlNode XmlNode::Path(std::initializer_list<std::string_view> names) const {
  XmlNode node = *this;
  for (const std::string_view name : names) {
    if (!node) break;
    node = node.Child(name);
  }
  return node;
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> children;
  for (XmlNode child = FirstChildElement(); child; child = child.NextElement()) children.push_back(child);
  return children;
}

XmlNode XmlNode::FirstChildElement() const { return ElementFrom(node_.first_child()); }

XmlNode XmlNode::NextElement() const { return ElementFrom(node_.next_sibling()); }

std::string XmlNode::Text() const {
  std::string text;
  for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

std::optional<std::string> XmlNode::ChildText(std::string_view name) const {
  const XmlNode child = Child(name);
  if (!child) return std::nullopt;
  return child.Text();
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
  for (pugi::xml_attribute attr = node_.first_attribute(); attr; attr = attr.next_attribute()) {
    if (std::string_view(attr.name()) == name) return std::string(attr.value());
  }
  return std::nullopt;
}

std::uint64_t XmlNode::Attributes(std::span<const std::string_view> names, std::span<std::string_view> values) const {
  // A caller's table, never a file's: more names than the mask or the values hold is a fault here.
  assert(names.size() <= values.size() && names.size() <= kMaxAttributeNames);
  const std::size_t count = std::min({names.size(), values.size(), kMaxAttributeNames});
  std::uint64_t found = 0;
  if (count == 0) return found;
  // Files keep the names' order: while they do, each attribute is the next name.
  pugi::xml_attribute attr = node_.first_attribute();
  std::size_t next = 0;
  for (; attr && next < count && names[next] == std::string_view(attr.name()); attr = attr.next_attribute()) {
    values[next] = attr.value();
    found |= std::uint64_t{1} << next;
    ++next;
  }
  // Past that, the name after the last one found is tried first.
  for (; attr; attr = attr.next_attribute()) {
    const std::string_view name(attr.name());
    for (std::size_t step = 0, k = next; step < count; ++step, ++k) {
      if (k == count) k = 0;
      if (names[k] != name) continue;
      const std::uint64_t bit = std::uint64_t{1} << k;
      if (!(found & bit)) {
        found |= bit;
        values[k] = attr.value();
      }
      next = k + 1;
      break;
    }
  }
  const std::uint64_t all = ~std::uint64_t{0} >> (kMaxAttributeNames - count);
  for (std::uint64_t missing = all & ~found; missing; missing &= missing - 1) values[std::countr_zero(missing)] = {};
  return found;
}

XmlNode XmlNode::AppendChild(std::string_view name) {
  return XmlNode(node_.append_child(std::string(name).c_str()));
}

XmlNode XmlNode::AppendCopy(const XmlNode& node) { return XmlNode(node_.append_copy(node.node_)); }

XmlNode XmlNode::AppendTextChild(std::string_view name, std::string_view text) {
  XmlNode child = AppendChild(name);
  child.SetText(text);
  return child;
}

void XmlNode::SetText(std::string_view text) {
  while (pugi::xml_node child = node_.first_child()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) break;
    node_.remove_child(child);
  }
  if (!text.empty()) node_.prepend_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value) {
  node_.append_attribute(std::string(name).c_str()).set_value(std::string(value).c_str());
}

XmlDocument XmlDocument::LoadFile(const std::filesystem::path& path) {
  const std::string bytes = ReadFileBytes(path);
  return Parse(bytes, path.string());
}

XmlDocument XmlDocument::Parse(std::string_view bytes, std::string_view source) {
  XmlDocument document;
  const pugi::xml_parse_result result =
      document.doc_->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (!result) {
    throw XmlError(FilePlace(std::filesystem::path(source))
                       .At("byte " + std::to_string(result.offset))
                       .Problem(result.description()));
  }
  return document;
}

XmlNode XmlDocument::Root() const { return XmlNode(doc_->document_element()); }

XmlNode XmlDocument::CreateRoot(std::string_view name) {
  doc_->reset();
  return XmlNode(doc_->append_child(std::string(name).c_str()));
}

void XmlDocument::AppendComment(std::string_view text) {
  doc_->append_child(pugi::node_comment).set_value(std::string(text).c_str());
}

std::string XmlDocument::ToString() const {
  std::ostringstream out;
  doc_->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

void XmlDocument::SaveFile(const std::filesystem::path& path) const { WriteFileAtomic(path, ToString()); }

}  // namespace platform
