/*
 * Reads and writes the offsets file: a Define_Offset root with one Nodo_DNET element per slave,
 * each with ByteIN and ByteOUT lists of row elements carrying Offset and Mnemonic attributes.
 * Elements are matched to slaves by position, and slaves change only after the whole document has
 * been read, so a missing list throws before any slave changes. DefOffsetFollower keeps the file's
 * raw bytes from Load and, through Removed, which loaded slave stands at each position; Rewritten
 * then yields a file holding each kept slave's element in the new order, or nothing when the
 * stored file can stay.
 */
#include "profibus/def_offset_file.h"

#include <algorithm>

#include "platform/file_place.h"
#include "platform/files.h"

namespace profibus {
namespace {

namespace fs = std::filesystem;
using platform::XmlDocument;
using platform::XmlNode;

constexpr int32_t kDeviceNetLimit = 455;
constexpr int32_t kEtherNetIpLimit = 500;

// At most count rows are read and extra rows are ignored; the error place is one-based, so index 0
// is reported as "Nodo_DNET 1".
std::vector<DefOffsetRow> ReadRows(const XmlNode& node, std::size_t index, const char* list, int64_t count) {
  const XmlNode rows = node.Child(list);
  if (!rows) {
    throw DefOffsetError(
        platform::FilePlace(kDefOffsetFileName).At("Nodo_DNET " + std::to_string(index + 1)).Element(list).Missing());
  }
  std::vector<DefOffsetRow> result;
  for (const XmlNode& row : rows.Children()) {
    if (static_cast<int64_t>(result.size()) >= count) break;
    // A row lacking an attribute reads it as empty text.
    result.push_back({row.Attribute("Offset").value_or(""), row.Attribute("Mnemonic").value_or("")});
  }
  return result;
}

void Apply(const std::vector<DefOffsetRow>& rows, std::vector<std::string>& offsets,
           std::vector<std::string>& mnemonics) {
  // The shortest of the three bounds the copy, so entries past the file's rows keep what they
  // held, e.g. kOffsetNone from NewSlaveDN.
  const std::size_t n = std::min({rows.size(), offsets.size(), mnemonics.size()});
  for (std::size_t i = 0; i < n; ++i) {
    offsets[i] = rows[i].Offset;
    mnemonics[i] = rows[i].Mnemonic;
  }
}

void AppendRows(XmlNode parent, const char* list, const std::vector<std::string>& offsets,
                const std::vector<std::string>& mnemonics) {
  XmlNode rows = parent.AppendChild(list);
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    XmlNode row = rows.AppendChild("row");
    row.SetAttribute("Offset", offsets[i]);
    // Every offset gets a row; a shorter mnemonic list writes empty mnemonics for the rest.
    row.SetAttribute("Mnemonic", i < mnemonics.size() ? mnemonics[i] : std::string());
  }
}

}  // namespace

bool HasDefOffset(int variant) { return variant == 4 || variant == 5 || variant == 10; }

// Variants 5 and 10 get 455 positions; every other variant, 4 included, gets 500.
int32_t OffsetLimit(int variant) { return variant == 5 || variant == 10 ? kDeviceNetLimit : kEtherNetIpLimit; }

TSlave_DN NewSlaveDN(uint8_t id, uint16_t byte_in, uint16_t byte_out) {
  TSlave_DN slave;
  slave.ID = id;
  slave.ByteIN = byte_in;
  slave.ByteOUT = byte_out;
  // Each byte starts without a position and with an empty mnemonic.
  slave.SL_ByteIN.assign(byte_in, kOffsetNone);
  slave.SL_ByteIN_M.assign(byte_in, "");
  slave.SL_ByteOUT.assign(byte_out, kOffsetNone);
  slave.SL_ByteOUT_M.assign(byte_out, "");
  return slave;
}

std::vector<DefOffsetNode> ReadDefOffsetNodes(const XmlDocument& document, std::span<const DefOffsetCounts> counts) {
  std::vector<DefOffsetNode> nodes;
  const std::vector<XmlNode> elements = document.Root().Children();
  // Elements beyond the slaves are ignored, and slaves beyond the elements get no node and stay as
  // they are.
  for (std::size_t k = 0; k < elements.size() && k < counts.size(); ++k) {
    DefOffsetNode node;
    node.ByteIN = ReadRows(elements[k], k, "ByteIN", counts[k].in);
    node.ByteOUT = ReadRows(elements[k], k, "ByteOUT", counts[k].out);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

void ReadDefOffset(const XmlDocument& document, std::vector<TSlave_DN>& slaves) {
  std::vector<DefOffsetCounts> counts;
  counts.reserve(slaves.size());
  for (const TSlave_DN& slave : slaves) counts.push_back({slave.ByteIN, slave.ByteOUT});
  const std::vector<DefOffsetNode> nodes = ReadDefOffsetNodes(document, counts);  // throws before any change
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    Apply(nodes[k].ByteIN, slaves[k].SL_ByteIN, slaves[k].SL_ByteIN_M);
    Apply(nodes[k].ByteOUT, slaves[k].SL_ByteOUT, slaves[k].SL_ByteOUT_M);
  }
}

void LoadDefOffset(const fs::path& file, std::vector<TSlave_DN>& slaves) {
  // A missing file leaves the slaves untouched.
  if (platform::IsMissing(file)) return;
  ReadDefOffset(platform::LoadFileAs<DefOffsetError>(file), slaves);
}

XmlDocument DefOffsetDocument(const std::vector<TSlave_DN>& slaves) {
  XmlDocument document;
  XmlNode root = document.CreateRoot("Define_Offset");
  for (const TSlave_DN& slave : slaves) {
    XmlNode node = root.AppendChild("Nodo_DNET");
    AppendRows(node, "ByteIN", slave.SL_ByteIN, slave.SL_ByteIN_M);
    AppendRows(node, "ByteOUT", slave.SL_ByteOUT, slave.SL_ByteOUT_M);
  }
  return document;
}

void SaveDefOffset(const fs::path& file, const std::vector<TSlave_DN>& slaves) {
  DefOffsetDocument(slaves).SaveFile(file);
}

namespace {

// The file for the slaves saved, or nothing when it can stay. origins as the
// follower keeps them: the positions of the loaded slaves still there, in
// their order, then -1 for each added. An element is a slave's when both
// exist at its position at load, so the slaves keeping one come first and
// theirs are written in their order; the others have none, as before.
std::optional<XmlDocument> DefOffsetForSlaves(const XmlDocument& stored, std::span<const int64_t> origins,
                                              std::size_t loaded) {
  const std::vector<XmlNode> nodes = stored.Root().Children();
  // Only elements with a slave at load are owned, e.g. 5 elements and 3 loaded slaves give owned =
  // 3.
  const std::size_t owned = std::min(nodes.size(), loaded);
  std::vector<std::size_t> kept;
  for (const int64_t origin : origins) {
    // Added slaves (negative origin) and origins past owned have no element to carry.
    if (origin >= 0 && static_cast<std::size_t>(origin) < owned) kept.push_back(static_cast<std::size_t>(origin));
  }
  // Each element still at its own position, and no added slave at one beyond
  // the loaded slaves' where an element is no slave's.
  bool stays = kept.size() == owned && (nodes.size() <= loaded || origins.size() <= loaded);
  // The kept elements must also stand in their original order 0, 1, 2 and so on.
  for (std::size_t p = 0; p < kept.size() && stays; ++p) stays = kept[p] == p;
  if (stays) return std::nullopt;
  XmlDocument document;
  XmlNode root = document.CreateRoot("Define_Offset");
  // Elements of removed slaves, and those beyond the loaded slaves, are dropped from the new file.
  for (const std::size_t k : kept) root.AppendCopy(nodes[k]);
  return document;
}

}  // namespace

void DefOffsetFollower::Load(const fs::path& file, std::size_t slaves) {
  file_ = file;
  stored_.reset();
  read_error_.clear();
  try {
    // The bytes are kept unparsed; a read failure is stored and only matters to Rewritten.
    if (!platform::IsMissing(file)) stored_ = platform::ReadFileBytes(file);
  } catch (const platform::FileError& error) {
    read_error_ = error.what();
  }
  loaded_ = slaves;
  origins_.resize(slaves);
  // At load every slave stands at its own position.
  for (std::size_t k = 0; k < slaves; ++k) origins_[k] = static_cast<int64_t>(k);
}

void DefOffsetFollower::Removed(std::size_t index) {
  // An index past the list is ignored.
  if (index < origins_.size()) origins_.erase(origins_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::string> DefOffsetFollower::Rewritten() const {
  bool moved = origins_.size() != loaded_;
  for (std::size_t p = 0; p < origins_.size() && !moved; ++p) moved = origins_[p] != static_cast<int64_t>(p);
  // Nothing to rewrite when no slave moved, or when there was no file and no read error.
  if (!moved || (!stored_ && read_error_.empty())) return std::nullopt;
  // With slaves only added, each loaded slave keeps its position: a file that
  // cannot be taken apart misleads no slave and is left as it is.
  const auto kept = std::count_if(origins_.begin(), origins_.end(), [](int64_t origin) { return origin >= 0; });
  // True when fewer loaded slaves remain than were loaded, i.e. some were removed.
  const bool removed = static_cast<std::size_t>(kept) < loaded_;
  if (!stored_) {
    if (!removed) return std::nullopt;
    // An unreadable file throws only once a slave was removed, since its elements would then line
    // up with the wrong slaves.
    throw DefOffsetError(read_error_);
  }
  try {
    const std::optional<XmlDocument> document =
        DefOffsetForSlaves(XmlDocument::Parse(*stored_, file_.string()), origins_, loaded_);
    return document ? std::optional(document->ToString()) : std::nullopt;
  } catch (const platform::XmlError& error) {
    // A file that does not parse is likewise left alone unless a slave was removed.
    if (!removed) return std::nullopt;
    throw DefOffsetError(error.what());
  }
}

}  // namespace profibus
