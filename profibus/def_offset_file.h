// "DefOffset.xml": for each slave of "Net_Profi.xml", by position, where each
// of its input and output bytes sits in the gateway-side arrays of variants 4,
// 5 and 10 (EtherNet/IP, DeviceNet), with a mnemonic per byte. The offsets
// editor reads and writes it; the image composer reads it through the same
// reader for the offset map.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/xml.h"

namespace profibus {

inline constexpr const char* kDefOffsetFileName = "DefOffset.xml";
inline constexpr const char* kOffsetNone = "None";

// Whether the variant keeps "DefOffset.xml": 4, 5 and 10.
bool HasDefOffset(int variant);

// Positions 0..limit-1 of the gateway-side arrays can carry a slave byte:
// 455 in variants 5 and 10, 500 in the others (variant 4).
int32_t OffsetLimit(int variant);

// A load of the editor's files that stopped: the file, the place and why.
// what() is the text the user sees.
class DefOffsetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One slave in the offsets editor: its address and byte counts, and per byte
// its position ("None" or decimal) and mnemonic. The four lists have ByteIN,
// ByteIN, ByteOUT and ByteOUT entries.
struct TSlave_DN {
  uint8_t ID = 0;
  uint16_t ByteIN = 0;
  uint16_t ByteOUT = 0;
  std::vector<std::string> SL_ByteIN;
  std::vector<std::string> SL_ByteIN_M;
  std::vector<std::string> SL_ByteOUT;
  std::vector<std::string> SL_ByteOUT_M;

  bool operator==(const TSlave_DN&) const = default;
};

// A slave with every byte "None" and no mnemonic.
TSlave_DN NewSlaveDN(uint8_t id, uint16_t byte_in, uint16_t byte_out);

// One `row`: its two attributes as stored, a missing one empty.
struct DefOffsetRow {
  std::string Offset;
  std::string Mnemonic;
};

// The rows of one `Nodo_DNET` that a slave's byte counts reach.
struct DefOffsetNode {
  std::vector<DefOffsetRow> ByteIN;
  std::vector<DefOffsetRow> ByteOUT;
};

// How many rows of each list a slave takes; negative counts take none.
struct DefOffsetCounts {
  int64_t in = 0;
  int64_t out = 0;
};

// The k-th `Nodo_DNET` (by position, whatever its name) for each k below
// counts.size(), its `ByteIN` and `ByteOUT` rows cut at the counts. Elements
// beyond the slaves are not read. A `Nodo_DNET` of a slave without `ByteIN` or
// `ByteOUT` throws DefOffsetError naming the file and the element.
std::vector<DefOffsetNode> ReadDefOffsetNodes(const platform::XmlDocument& document,
                                              std::span<const DefOffsetCounts> counts);

// Load_Offset_Slave_DN on a document: the stored rows into the slaves' lists;
// bytes without a row keep what they hold. Throws DefOffsetError; the slaves
// are unchanged then.
void ReadDefOffset(const platform::XmlDocument& document, std::vector<TSlave_DN>& slaves);
// The same from the file; a missing file changes nothing. A file that does not
// parse throws DefOffsetError with the reader's message.
void LoadDefOffset(const std::filesystem::path& file, std::vector<TSlave_DN>& slaves);

// Save_Offset_Slave_DN: root `Define_Offset`, one `Nodo_DNET` per slave.
platform::XmlDocument DefOffsetDocument(const std::vector<TSlave_DN>& slaves);
// Written whole and atomically; throws platform::FileError, the old file kept.
void SaveDefOffset(const std::filesystem::path& file, const std::vector<TSlave_DN>& slaves);

// Keeps "DefOffset.xml" with the slaves of the network editor, whose
// `Nodo_DNET` elements are matched to the slaves by position: told the slaves
// loaded, each added (at the end) and each removed, it gives at OK the file
// the network's save writes with "Net_Profi.xml".
class DefOffsetFollower {
 public:
  // The file as the network loads (read now, taken apart only when needed;
  // a missing file is none) and the slaves loaded, each at its own position.
  void Load(const std::filesystem::path& file, std::size_t slaves);
  void Added() { origins_.push_back(-1); }
  void Removed(std::size_t index);
  // The file's new text for the slaves as they stand, or nothing when it
  // stays as it is: no file, none loaded (a variant without it), or each slave
  // still at its own element, or slaves only added to a file that cannot be
  // read or is not well-formed. Throws DefOffsetError when slaves were removed
  // and the file cannot be read or is not well-formed.
  std::optional<std::string> Rewritten() const;

 private:
  std::filesystem::path file_;
  std::optional<std::string> stored_;  // the bytes found at Load
  std::string read_error_;             // why they could not be read
  std::size_t loaded_ = 0;
  std::vector<int64_t> origins_;  // per slave, its position at Load, -1 when added
};

}  // namespace profibus
