/*
 * Counts a module's input and output bytes from its DP identifier bytes, reads and writes typed
 * parameters in user-parameter byte arrays, and implements TGSD_File's lookups and module moves.
 * ReadPrmValue and WritePrmValue both go through Place. A parameter therefore either reads and
 * writes at the same bytes and bits, or is refused by both. The lookups by reference scan their
 * lists in order; Get_PrmText takes the last match, the others the first.
 */
#include "profibus/gsd_model.h"

#include <algorithm>
#include <utility>

namespace profibus {
namespace {

// (low bits + 1) bytes, or words when bit 6 is set.
int32_t IdentifierLength(uint8_t byte, uint8_t low_mask) {
  // For example 0x23 with mask 0x0F gives 4 bytes, and 0x63 gives 8, since bit 6 makes them 4
  // words.
  const int32_t length = (byte & low_mask) + 1;
  return (byte & 0x40) != 0 ? 2 * length : length;
}

// Where a parameter's bits lie inside its first byte.
struct BitField {
  unsigned shift = 0;
  uint32_t mask = 0;  // before the shift
};

// The byte offset of a parameter that lies wholly inside the array, and its
// bit field for the bit types; nothing for what the encoding does not cover.
std::optional<std::pair<std::size_t, BitField>> Place(const TExt_User_Prm_Data_Ref& ref, const TExtUserPrmData& def) {
  const int32_t width = PrmTypeByteCount(def.Data_Type_Value);
  // Width 0 marks an unknown type, which is never placed.
  if (width == 0) return std::nullopt;
  const int64_t start = ref.Byte_Start;
  // For example with 4 bytes, start 241 ends exactly at offset 244 and is accepted, while start
  // 242 is refused.
  if (start < 0 || start + width > static_cast<int64_t>(kPrmBytes)) return std::nullopt;
  // The default field (shift 0, mask 0xFF) leaves the whole first byte to the byte and word types.
  BitField field{0, 0xFFu};
  if (def.Data_Type_Value == kTypeBit || def.Data_Type_Value == kTypeBitArea) {
    const int first = def.StartBit;
    // A bit area from bit 2 to bit 5 gives 4 bits, so shift 2 and mask 0x0F; a StopBit below the
    // StartBit gives fewer than 1 bit and is refused.
    const int bits = def.Data_Type_Value == kTypeBit ? 1 : def.StopBit - first + 1;
    if (first > 7 || bits < 1 || bits > 8) return std::nullopt;
    field.shift = static_cast<unsigned>(first);
    field.mask = (1u << bits) - 1u;
  }
  return std::make_pair(static_cast<std::size_t>(start), field);
}

}  // namespace

ByteInOut CalcByteInOut(std::span<const uint8_t> config) {
  ByteInOut sum;
  const std::size_t n = config.size();
  std::size_t k = 0;
  while (k < n) {
    const uint8_t id = config[k++];
    // Bit 4 counts the length as input and bit 5 as output, so 0x31 adds 2 bytes each way.
    if ((id & 0x30) != 0) {  // general identifier: one byte
      const int32_t length = IdentifierLength(id, 0x0F);
      if ((id & 0x10) != 0) sum.in += length;
      if ((id & 0x20) != 0) sum.out += length;
      continue;
    }
    // Special identifier: length bytes by bits 6-7 (none, input, output, or
    // output then input), then (low 4 bits) maker bytes that count nothing.
    const int kind = id >> 6;
    // Kind 0 has no length byte, kinds 1 and 2 have one, kind 3 has two.
    const std::size_t wanted = kind == 3 ? 2 : (kind == 0 ? 0 : 1);
    // A configuration that ends early yields fewer length bytes than the kind wants.
    const std::size_t present = std::min(wanted, n - k);
    // With both bytes present the first length is output and the second input, each with the 0x3F
    // length mask.
    if (present == 2) {
      sum.out += IdentifierLength(config[k], 0x3F);
      sum.in += IdentifierLength(config[k + 1], 0x3F);
    } else if (present == 1) {  // kind 3 cut short counts its one length both ways
      const int32_t length = IdentifierLength(config[k], 0x3F);
      // Kind 1 counts input and kind 2 output; a cut-short kind 3 has both bits set.
      if ((kind & 1) != 0) sum.in += length;
      if ((kind & 2) != 0) sum.out += length;
    }
    // Skips the length bytes and the maker bytes; a skip past the end simply ends the loop.
    k += present + (id & 0x0F);
  }
  return sum;
}

int32_t PrmTypeByteCount(int32_t data_type) {
  switch (data_type) {
    case kTypeBit:
    case kTypeBitArea:
    case kTypeSigned8:
    case kTypeUnsigned8:
      return 1;
    case kTypeSigned16:
    case kTypeUnsigned16:
      return 2;
    case kTypeSigned32:
    case kTypeUnsigned32:
      return 4;
    default:
      return 0;
  }
}

int64_t ReadPrmValue(const PrmBytes& bytes, const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD) {
  const auto place = Place(EUPDR, EUPD);
  if (!place) return 0;
  const auto [b, field] = *place;
  switch (PrmTypeByteCount(EUPD.Data_Type_Value)) {
    case 1:
      // A one-byte type yields its bit field; byte types take the whole byte.
      return (bytes[b] >> field.shift) & field.mask;
    case 2:
      // Big-endian: the bytes 12 34 read 0x1234.
      return (bytes[b] << 8) | bytes[b + 1];
    default: {
      uint32_t value = 0;
      // Unsigned: the bytes FF FF FF FF read 4294967295, not -1.
      for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | bytes[b + i];
      return value;
    }
  }
}

bool WritePrmValue(PrmBytes& bytes, const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD, int64_t value) {
  const auto place = Place(EUPDR, EUPD);
  if (!place) return false;
  const auto [b, field] = *place;
  // The value's two's-complement bits are used, so -1 written to an Unsigned16 stores FF FF.
  const auto pattern = static_cast<uint64_t>(value);
  const int32_t width = PrmTypeByteCount(EUPD.Data_Type_Value);
  if (width == 1) {
    // Clears only the field's bits; with shift 2 and mask 0x0F, bits 2-5 are replaced and the rest
    // are kept.
    const uint32_t kept = bytes[b] & ~(field.mask << field.shift);
    bytes[b] = static_cast<uint8_t>(kept | ((pattern & field.mask) << field.shift));
    return true;
  }
  for (int32_t i = 0; i < width; ++i) {
    // Most significant byte first: 0x1234 over 2 bytes stores 12 then 34.
    bytes[b + i] = static_cast<uint8_t>(pattern >> (8 * (width - 1 - i)));
  }
  return true;
}

// For example a Signed16 0xFFFE gives -2, and a Signed8 128 gives -128.
int64_t SignedPrmValue(int32_t data_type, int64_t value) {
  const auto pattern = static_cast<uint64_t>(value);
  switch (data_type) {
    case kTypeSigned8:
      return static_cast<int8_t>(static_cast<uint8_t>(pattern));
    case kTypeSigned16:
      return static_cast<int16_t>(static_cast<uint16_t>(pattern));
    case kTypeSigned32:
      return static_cast<int32_t>(static_cast<uint32_t>(pattern));
    default:
      return value;
  }
}

int32_t TGSD_File::Byte_In_Used() const {
  int32_t sum = 0;
  // Each module recomputes its count from its identifier bytes on every call.
  for (const TModule& module : Selected_Modules) sum += module.Byte_In();
  return sum;
}

int32_t TGSD_File::Byte_Out_Used() const {
  int32_t sum = 0;
  for (const TModule& module : Selected_Modules) sum += module.Byte_Out();
  return sum;
}

int32_t TGSD_File::Get_Index_from_RefNum(int32_t RefNum) const {
  for (std::size_t i = 0; i < Modules_List.size(); ++i) {
    if (Modules_List[i].Module_Reference == RefNum) return static_cast<int32_t>(i);
  }
  return -1;
}

std::optional<TModule> TGSD_File::Copy_Module(int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Modules_List.size()) return std::nullopt;
  return Modules_List[static_cast<std::size_t>(index)];
}

const TExtUserPrmData* TGSD_File::Get_ExtUserPrmData(int32_t Ref_Num) const {
  for (const TExtUserPrmData& definition : ExtUserPrmData_List) {
    if (definition.Reference_Number == Ref_Num) return &definition;
  }
  return nullptr;
}

std::string TGSD_File::Get_PrmText(int32_t Ref_Num, int64_t Value) const {
  const std::string* found = nullptr;
  for (const TPrmText& list : PrmList_List) {
    // Every list with that number is searched, so a later list or entry overrides an earlier one;
    // without a match the result is an empty string.
    if (list.Reference_Number != Ref_Num) continue;
    for (const TPrmText_Value& entry : list.ListPrmTextValue) {
      if (entry.Prm_Data_Value == Value) found = &entry.Prm_Data_Text;
    }
  }
  return found != nullptr ? *found : std::string();
}

int64_t TGSD_File::Get_Value_Prm_Modify(const TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                                        const TExtUserPrmData& EUPD) const {
  // Reads the module's own editable bytes, not the device-level array.
  return ReadPrmValue(Module.Ext_User_Prm_Data_Modify, EUPDR, EUPD);
}

bool TGSD_File::Set_Value_Prm_Modify(int64_t New_Val, TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                                     const TExtUserPrmData& EUPD) {
  return WritePrmValue(Module.Ext_User_Prm_Data_Modify, EUPDR, EUPD, New_Val);
}

int64_t TGSD_File::Get_Value_User_Prm_Modify(const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD) const {
  // Reads the device-level editable bytes.
  return ReadPrmValue(Arr_Ext_Prm_Data_Modify, EUPDR, EUPD);
}

bool TGSD_File::Set_Value_User_Prm_Modify(int64_t New_Val, const TExt_User_Prm_Data_Ref& EUPDR,
                                          const TExtUserPrmData& EUPD) {
  return WritePrmValue(Arr_Ext_Prm_Data_Modify, EUPDR, EUPD, New_Val);
}

void TGSD_File::Move_Module(int32_t Position, int32_t NewPosition) {
  const auto count = static_cast<int64_t>(Selected_Modules.size());
  if (Position < 0 || NewPosition < 0 || Position >= count || NewPosition >= count) return;
  const auto first = Selected_Modules.begin();
  if (Position < NewPosition) {
    // Moving forward, from 1 to 3 in A B C D E, gives A C D B E.
    std::rotate(first + Position, first + Position + 1, first + NewPosition + 1);
  } else if (Position > NewPosition) {
    // Moving back, from 3 to 1 in A B C D E, gives A D B C E; equal positions leave the list
    // unchanged.
    std::rotate(first + NewPosition, first + Position, first + Position + 1);
  }
}

}  // namespace profibus
