/*
 * Turns the texts of the BACnet master grids into the codes that the OK check and the read grid's
 * hint use. Object types and read properties are trimmed, upper-cased and matched against fixed
 * tables, with numeric proprietary ranges as the fallback. The property code depends on the object
 * code, and the data type check and the hint depend on both. Callers therefore get the object code
 * from Check_Object_Type before passing it on.
 */
#include "gateway/bacnet_master_tables.h"

#include <cstdint>
#include <optional>

#include "platform/int_text.h"
#include "platform/text.h"

namespace gateway {
namespace {

// One named object type: its code, and whether the write table accepts it; the read table accepts
// every entry.
struct NamedCode {
  std::string_view text;  // upper case
  int code;
  bool write_table;
};

// The codes run 1..10 in the order of kReadObjectTypes, and write_table is true for exactly the
// six names in kWriteObjectTypes.
constexpr std::array<NamedCode, 10> kObjectCodes = {{
    {"ACCUMULATOR", 1, false},
    {"MULTI-STATE INPUT", 2, false},
    {"MULTI-STATE OUTPUT", 3, true},
    {"ANALOG INPUT", 4, false},
    {"ANALOG OUTPUT", 5, true},
    {"BINARY INPUT", 6, false},
    {"BINARY OUTPUT", 7, true},
    {"INTEGER VALUE", 8, true},
    {"LARGE ANALOG VALUE", 9, true},
    {"POSITIVE INTEGER VALUE", 10, true},
}};

constexpr int kFirstProprietaryObject = 128;
constexpr int kLastProprietaryObject = 1023;
constexpr int kFirstProprietaryProperty = 512;
constexpr int kLastProprietaryProperty = 4184303;
// Check_Data_Type returns this value when no data type check applies, because the property is not
// the present value.
constexpr int kDataTypeNotNeeded = 1000;

bool IsProprietaryObject(int obj_type) {
  return obj_type >= kFirstProprietaryObject && obj_type <= kLastProprietaryObject;
}

bool IsOneOf(int value, std::initializer_list<int> values) {
  for (const int v : values) {
    if (v == value) return true;
  }
  return false;
}

// Read-table properties and the object types that may have them.
struct ReadProperty {
  std::string_view text;
  int code;
  bool (*allowed_for)(int obj_type);
};

bool AnyObject(int) { return true; }
// Any code other than 2, 3, 6 and 7 passes, including proprietary objects and -1 for an unknown
// type.
bool NotMultiStateOrBinary(int obj) { return !IsOneOf(obj, {2, 3, 6, 7}); }
bool Accumulator(int obj) { return obj == 1; }
bool Binary(int obj) { return obj == 6 || obj == 7; }
bool MultiState(int obj) { return obj == 2 || obj == 3; }

// "Present Value (85)" is not listed here; Check_Property matches it first, for both tables.
constexpr std::array<ReadProperty, 9> kReadPropertyCodes = {{
    {"OBJECT IDENTIFIER (75)", 4, AnyObject},
    {"UNITS (117)", 4, NotMultiStateOrBinary},
    {"SCALE (187)", 1, Accumulator},
    {"PRESCALE (185)", 5, Accumulator},
    {"POLARITY (84)", 1, Binary},
    {"EVENT STATE (36)", 4, AnyObject},
    {"STATUS FLAGS (111)", 1, AnyObject},
    {"OBJECT TYPE (79)", 2, AnyObject},
    {"NUMBER OF STATES (74)", 4, MultiState},
}};

// One dot-separated part of an address: 1 to 3 decimal digits, 0..255.
bool IsOctet(std::string_view part) {
  // An empty part rejects texts such as "1..2.3", and more than 3 digits rejects "0001" even
  // though its value fits.
  if (part.empty() || part.size() > 3) return false;
  int value = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 255;
}

}  // namespace

void BacnetMasterTables::Reset() {
  read.Reset();
  write.Reset();
}

int KeyColumn(int bacnet_type) {
  return bacnet_type == kBacnetIp || bacnet_type == kBacnetMstp ? read_col::kAddress : read_col::kObjectType;
}

bool Check_IP_Address(std::string_view str_ip) {
  // Only the whole text is trimmed, so a space inside a part fails IsOctet.
  std::string_view rest = platform::Trim(str_ip);
  for (int part = 0; part < 3; ++part) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !IsOctet(rest.substr(0, dot))) return false;
    rest.remove_prefix(dot + 1);
  }
  return IsOctet(rest);
}

int Check_Object_Type(std::string_view str, int read_write) {
  const std::string_view text = platform::Trim(str);
  const std::string upper = platform::UpperAscii(text);
  for (const NamedCode& object : kObjectCodes) {
    // A listed name that the write table does not allow returns -1 at once. For example, "Analog
    // Input" in the write table gives -1.
    if (upper == object.text) return read_write == kReadTable || object.write_table ? object.code : -1;
  }
  const std::optional<int32_t> number = platform::ParseIntText(text);
  // Only 128..1023 is accepted as a number, so "5" gives -1 even though 5 is a listed code.
  if (number && IsProprietaryObject(*number)) return *number;
  return -1;
}

int Check_Property(std::string_view str, int read_write, int obj_type) {
  const std::string_view text = platform::Trim(str);
  const std::string upper = platform::UpperAscii(text);
  if (upper == "PRESENT VALUE (85)") return kPresentValue;
  const std::optional<int32_t> number = platform::ParseIntText(text);
  // A proprietary property gets code 200 whatever the object type or table is.
  if (number && *number >= kFirstProprietaryProperty && *number <= kLastProprietaryProperty) {
    return kProprietaryProperty;
  }
  // The write table accepts only the present value and proprietary properties.
  if (read_write != kReadTable) return -1;
  for (const ReadProperty& property : kReadPropertyCodes) {
    // The object filter runs on the code the caller found, so an unknown object (-1) still passes
    // AnyObject properties.
    if (upper == property.text) return property.allowed_for(obj_type) ? property.code : -1;
  }
  return -1;
}

int Check_Data_Type(std::string_view str, int obj_type, int property_val) {
  if (property_val != kPresentValue) return kDataTypeNotNeeded;
  // A proprietary object accepts any data type text, even a blank one.
  if (IsProprietaryObject(obj_type)) return 1;
  const std::string required = platform::UpperAscii(Aspected_Data_Type_Value(obj_type, property_val));
  // Object types with no entry in Aspected_Data_Type_Value require an empty text, so only a blank
  // cell passes for them.
  return platform::UpperAscii(platform::Trim(str)) == required ? 1 : -1;
}

std::string Aspected_Data_Type_Value(int obj_type, int property_val) {
  if (property_val != kPresentValue) return {};
  // Entries exist only for the six write-table object codes 3, 5, 7, 8, 9 and 10.
  switch (obj_type) {
    case 3:
    case 10:
      return "Unsigned Int";
    case 5:
      return "Real";
    case 7:
      return "Enumerated";
    case 8:
      return "Signed Int";
    case 9:
      return "Double";
    default:
      return {};
  }
}

int Check_Num_Byte_Max(std::string_view str) {
  const std::string upper = platform::UpperAscii(platform::Trim(str));
  if (upper == "NULL") return 0;
  if (upper == "BOOLEAN") return 1;
  for (const std::string_view four : {"UNSIGNED INT", "SIGNED INT", "REAL", "ENUMERATED", "DATE", "TIME", "OBJECT ID"}) {
    if (upper == four) return 4;
  }
  if (upper == "DOUBLE") return 8;
  // Any other text, including the string types, blank and unknown texts, allows up to 255 bytes.
  return 255;
}

std::string Str_Hint_Read(int row, int col, std::string_view object_type, std::string_view property) {
  if (row < 1 || col != read_col::kNumByte) return {};
  if (platform::Trim(object_type).empty() || platform::Trim(property).empty()) return {};
  const int obj = Check_Object_Type(object_type, kReadTable);
  const int code = Check_Property(property, kReadTable, obj);
  // Codes 1..49 can only be fixed read properties, whose code is the byte count. Present value
  // (100) and proprietary (200) fall outside this range.
  if (code >= 1 && code <= 49) return std::to_string(code);
  // A proprietary property gives no hint.
  if (code != kPresentValue) return {};
  // The present value's size comes from the object code. Large Analog Value (9) gives "8", while
  // proprietary and unknown objects give no hint.
  if (IsOneOf(obj, {1, 2, 3, 4, 5, 8, 10})) return "4";
  if (IsOneOf(obj, {6, 7})) return "1";
  if (obj == 9) return "8";
  return {};
}

}  // namespace gateway
